/*
 * Runs the consent dialog: Awake finds the parts, wires the buttons and chooses what to offer from
 * the stored consent, and show later supplies the callbacks. The buttons read those callbacks only
 * when clicked, which is why wiring can come first. Agreeing from either page ends in Agree, while
 * refusing on the first page only leads to the second, where Refuse is wired.
 */
#include "sdk/Zk_authorize.h"

#include <utility>

#include "engine/base/Log.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/reflect/Class.h"
#include "engine/scene/World.h"
#include "engine/ui/Text.h"
#include "sdk/BaseZkConstant.h"
#include "sdk/MiniGameBase.h"
#include "sdk/ViRazi.h"
#include "sdk/ZkPrivacyWindow.h"

TIPTOE_REFLECT(Zk_authorize, engine::Behaviour) {
  t.field("Main", &Zk_authorize::Main);
  t.field("Confrim", &Zk_authorize::Confrim);
  t.field("FalseBtn", &Zk_authorize::FalseBtn);
  t.field("TrueBtn", &Zk_authorize::TrueBtn);
  t.field("onAgreeAction", &Zk_authorize::onAgreeAction);
  t.field("onRefuseAction", &Zk_authorize::onRefuseAction);
  t.field("First", &Zk_authorize::First);
  t.field("Confirm", &Zk_authorize::Confirm);
  // The reflected form takes no arguments and sets two empty callbacks, replacing any set before.
  t.method("show", [](Zk_authorize& a) { a.show({}, {}); });
  t.method("Agree", &Zk_authorize::Agree);
  t.method("Refuse", &Zk_authorize::Refuse);
  t.method("ShowConfirmPage", &Zk_authorize::ShowConfirmPage);
}

namespace {

constexpr const char* kAuthorizeOwner = "Zk_authorize";

void SetActive(engine::GameObject* object, bool active) {
  if (object) object->SetActive(active);
}

// A part of a page that may itself be missing (already logged).
template <class T>
T* Find(engine::GameObject* page, const char* path) {
  return page ? FindPart<T>(page->transform(), path, kAuthorizeOwner) : nullptr;
}

}  // namespace

void Zk_authorize::Awake() {
  const engine::Transform& root = transform();
  First = FindPart(root, "First", kAuthorizeOwner);
  Confirm = FindPart(root, "Confirm", kAuthorizeOwner);
  Main = FindPart(root, "First/Main", kAuthorizeOwner);
  Confrim = FindPart(root, "Confirm/Main", kAuthorizeOwner);
  // The page state is set here, so it does not depend on how the template was saved.
  SetActive(First.get(), true);
  SetActive(Confirm.get(), false);

  FalseBtn = Find<engine::Button>(Main.get(), "FalseBtn");
  TrueBtn = Find<engine::Button>(Main.get(), "TrueBtn");
  Listen(Find<engine::Button>(Main.get(), "UserBtn"), [] { ViRazi::Instance().Ad().ShowPrivacy("user"); });
  Listen(Find<engine::Button>(Main.get(), "PrivacyBtn"),
         [] { ViRazi::Instance().Ad().ShowPrivacy("privacy"); });
  Listen(TrueBtn.get(), [this] { Agree(); });
  Listen(Find<engine::Button>(Confrim.get(), "TrueBtn"), [this] { Agree(); });
  Listen(FalseBtn.get(), [this] { ShowConfirmPage(); });
  Listen(Find<engine::Button>(Confrim.get(), "FalseBtn"), [this] { Refuse(); });
  // The confirm page is already wired by now; what follows concerns only the first page's panel.
  if (!Main) return;

  const engine::Transform& main = Main->transform();
  const bool user_link = ViRazi::Instance().canShowUser();
  // A plain Find, because a missing "UserBtn" was already logged when its click was wired above.
  if (engine::Transform* link = main.Find("UserBtn")) link->gameObject().SetActive(user_link);
  // The joining word goes with the user link, so the privacy link does not stand beside a dangling
  // "and".
  SetActive(FindPart(main, "and", kAuthorizeOwner), user_link);

  auto* close = FindPart<engine::Button>(main, "CloseBtn", kAuthorizeOwner);
  const bool agreed = !engine::PlayerPrefs::GetString(BaseZkConstant::KEY_PRIVACY_AGREE, "").empty();
  SetActive(close ? &close->gameObject() : nullptr, agreed);
  // Close and the two answer buttons are opposites: with "1" stored, close shows and both answers
  // hide; with nothing stored, the reverse.
  SetActive(FalseBtn ? &FalseBtn->gameObject() : nullptr, !agreed);
  SetActive(TrueBtn ? &TrueBtn->gameObject() : nullptr, !agreed);
  if (!agreed) return;
  if (auto* tips = FindPart<engine::Text>(main, "tips", kAuthorizeOwner))
    tips->text = "您已同意上述协议和政策中的全部内容";
  // Reached only with consent stored, so the close button has no action from here while the dialog
  // is still asking.
  if (close) close->onClick.AddListener([this] { engine::World::Destroy(&gameObject()); });
}

void Zk_authorize::show(Callback onAgree, Callback onRefuse) {
  onAgreeAction = std::move(onAgree);
  onRefuseAction = std::move(onRefuse);
}

void Zk_authorize::Agree() {
  // The callback usually loads the game scene, which destroys this dialog: it runs on a copy, and the
  // dialog is hidden only if it is still there.
  engine::Ref<engine::GameObject> self(&gameObject());
  // An empty callback tests false and is skipped, but the consent is still stored below.
  if (Callback agree = onAgreeAction) agree();
  // Written after the callback, so code running inside it does not yet find this consent stored.
  // The call uses no member, as the dialog may be gone by now.
  engine::PlayerPrefs::SetString(BaseZkConstant::KEY_PRIVACY_AGREE, "1");
  if (self) self->SetActive(false);
}

void Zk_authorize::Refuse() {
  // The callback below still runs whenever this call returns.
  ViRazi::Instance().Ad().ExitApplication();
  if (Callback refuse = onRefuseAction) refuse();
}

void Zk_authorize::ShowConfirmPage() {
  SetActive(First.get(), false);
  SetActive(Confirm.get(), true);
}
