/*
 * Asks the ViRazi facade to dress the placeholders of a panel. Start pairs five of the fields with
 * the facade method for each and calls them in table order, passing the placeholder object; the
 * other two fields are registered but never used here.
 */
#include "sdk/ZkBtns.h"

#include "engine/base/Log.h"
#include "engine/reflect/Class.h"
#include "sdk/ViRazi.h"

TIPTOE_REFLECT(ZkBtns, engine::Behaviour) {
  t.field("btnAge", &ZkBtns::btnAge);
  t.field("btnMoreGame", &ZkBtns::btnMoreGame);
  t.field("btnCancelAccount", &ZkBtns::btnCancelAccount);
  t.field("btnShare", &ZkBtns::btnShare);
  t.field("btnAddDesktop", &ZkBtns::btnAddDesktop);
  t.field("btnPrivacy", &ZkBtns::btnPrivacy);
  t.field("btnSubmsg", &ZkBtns::btnSubmsg);
}

void ZkBtns::Start() {
  engine::Debug::Log("uuuuuuuuuuuuuuuuuuuuuuuuuu111111111111111111111");
  using Show = void (BaseViRazi::*)(engine::GameObject*);
  // One row of the table. The placeholder is a reference to this component's own field, so rows
  // must not outlive the component.
  struct Control {
    const char* field;
    const engine::Ref<engine::GameObject>& placeholder;
    Show show;
  };
  // The order the controls are asked in; the host sees its questions in this order.
  const Control controls[] = {
      {"btnAge", btnAge, &BaseViRazi::ShowGameAge},
      {"btnCancelAccount", btnCancelAccount, &BaseViRazi::ShowCancelAccountBtn},
      {"btnMoreGame", btnMoreGame, &BaseViRazi::ShowMoreGameBtn},
      {"btnPrivacy", btnPrivacy, &BaseViRazi::ShowPrivacyBtn},
      {"btnAddDesktop", btnAddDesktop, &BaseViRazi::ShowAddDesktopBtn},
  };
  BaseViRazi& facade = ViRazi::Instance();
  for (const Control& c : controls) {
    // Skips just this row: with btnAge unset, the remaining four controls are still requested.
    if (!c.placeholder) {
      engine::Debug::LogError("ZkBtns on \"" + gameObject().name() + "\": " + c.field +
                              " is not set; its control is skipped");
      continue;
    }
    (facade.*c.show)(c.placeholder.get());
  }
}
