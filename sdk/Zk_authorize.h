// Zk_authorize: the consent dialog, on the root of the template "zk/prefab/authorize". ShowAuthorize of
// ViRazi instantiates it and hands it the two callbacks (either may be absent).
//
// Two pages: "First" asks for consent (agree, refuse, the links to the user agreement and the privacy
// policy); "Confirm" appears when the player refuses and asks again. Agree runs onAgreeAction, then
// stores "1" under BaseZkConstant::KEY_PRIVACY_AGREE, then hides the dialog. Refuse on the second page
// asks the adapter to end the application (which adapters only log) and runs onRefuseAction; the page
// stays, with agree still offered. Opened again once consent is stored (any non-empty text counts), the
// dialog offers neither: only the close button, which removes it, and a line saying consent was given.
// The user-agreement link shows only where canShowUser says so (the QQ store).
//
// The set-up runs in Awake, so it is done when Instantiate returns and before the callbacks are set.
// Template parts: "First/Main" with the buttons FalseBtn, TrueBtn, UserBtn, PrivacyBtn, CloseBtn, the
// text "tips" and the object "and"; "Confirm/Main" with FalseBtn and TrueBtn. A missing part is logged.
#pragma once

#include <functional>

#include "engine/reflect/Declare.h"
#include "engine/scene/Component.h"
#include "engine/ui/Button.h"

class Zk_authorize : public engine::Behaviour {
  TIPTOE_CLASS(Zk_authorize)

  using Callback = std::function<void()>;

  // "First/Main": the consent page's panel; "Confirm/Main": the panel asking the player to reconsider.
  engine::Ref<engine::GameObject> Main;
  engine::Ref<engine::GameObject> Confrim;
  engine::Ref<engine::Button> FalseBtn;
  engine::Ref<engine::Button> TrueBtn;
  Callback onAgreeAction;
  Callback onRefuseAction;
  // The page roots.
  engine::Ref<engine::GameObject> First;
  engine::Ref<engine::GameObject> Confirm;

  void Awake() override;

  void show(Callback onAgree, Callback onRefuse);

  // What the buttons do.
  void Agree();
  void Refuse();
  void ShowConfirmPage();
};
