/*
 * Puts one front over the build flags, the host, the platform adapter and the profile, and turns
 * plain placeholder objects into store buttons. InitPlatform comes first: it sets
 * IS_ANDROID_NATIVE, which sends the age query to the adapter instead of the profile, and game
 * events to ZkUtil instead of the adapter. The buttons share one path: Refused rejects a null
 * placeholder, a flag or platform test decides, and Dress adds the picture and click action. Click
 * actions capture no `this` and fetch the adapter when they run.
 */
#include "sdk/BaseViRazi.h"

#include <utility>

#include "engine/assets/Assets.h"
#include "engine/assets/Prefab.h"
#include "engine/base/Log.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/reflect/Class.h"
#include "engine/render/Sprite.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "sdk/BaseZkConstant.h"
#include "sdk/MiniGameManager.h"
#include "sdk/ViRazi.h"
#include "sdk/ViRaziUtil.h"
#include "sdk/ZkAdParams.h"
#include "sdk/ZkEnum.h"
#include "sdk/ZkUtil.h"
#include "sdk/Zk_authorize.h"

using engine::Debug;

TIPTOE_REFLECT(BaseViRazi, void) {
  t.field("_initEnd", &BaseViRazi::_initEnd);
  t.readonly("Ad", [](const BaseViRazi& v) { return engine::Ref<MiniGameBase>(&v.Ad()); });
  // Callers by name have no callback to give, so such entries pass empty ones; InitPlatform and
  // hasDesktop test theirs before running it.
  t.method("InitPlatform", [](BaseViRazi& v) { v.InitPlatform({}); });
  t.method("InitGame", [](BaseViRazi& v) { v.InitGame({}); });
  t.method("GetGameAge", &BaseViRazi::GetGameAge);
  t.method("GameEvent", &BaseViRazi::GameEvent);
  t.method("GameEventLevelStart", &BaseViRazi::GameEventLevelStart);
  t.method("GameEventLevelEnd", &BaseViRazi::GameEventLevelEnd);
  t.method("GetJkShowTime", &BaseViRazi::GetJkShowTime);
  t.method("canShowUser", &BaseViRazi::canShowUser);
  t.method("NeedShowAuthorize", &BaseViRazi::NeedShowAuthorize);
  t.method("ShowAuthorize", [](BaseViRazi& v) { v.ShowAuthorize({}, {}); });
  t.method("gGB", &BaseViRazi::gGB);
  t.method("gGN", &BaseViRazi::gGN);
  t.method("ShowGameAge", &BaseViRazi::ShowGameAge);
  t.method("ShowCancelAccountBtn", &BaseViRazi::ShowCancelAccountBtn);
  t.method("ShowMoreGameBtn", &BaseViRazi::ShowMoreGameBtn);
  t.method("ShowPrivacyBtn", &BaseViRazi::ShowPrivacyBtn);
  t.method("ShowAddDesktopBtn", &BaseViRazi::ShowAddDesktopBtn);
  t.method("ShowShareBtn", &BaseViRazi::ShowShareBtn);
  t.method("ShowSubmsgBtn", &BaseViRazi::ShowSubmsgBtn);
  t.method("NeedShowBtnAuthorize", &BaseViRazi::NeedShowBtnAuthorize);
  t.method("needAddDesktopBtn", &BaseViRazi::needAddDesktopBtn);
  t.method("NeedShowBtnAddDesktop", &BaseViRazi::NeedShowBtnAddDesktop);
  t.method("hasDesktop", [](BaseViRazi& v) { v.hasDesktop({}); });
}

namespace {

// IS_ANDROID_NATIVE is not among these flags, so InitPlatform alone does not make a build count as
// a store build; GetJkShowTime and NeedShowAuthorize depend on this.
bool IsStoreBuild() {
  return BaseZkConstant::IS_OPPO_GAME || BaseZkConstant::IS_VIVO_GAME || BaseZkConstant::IS_HUAWEI_GAME ||
         BaseZkConstant::IS_QQ_GAME || BaseZkConstant::IS_MI_GAME;
}

// The adapter, looked up when used: click actions and late answers outlive the call that set them up.
MiniGameBase& Adapter() {
  // gameEnter has to be set before the first use, since it is dereferenced without a test.
  return *MiniGameManager::Instance().gameEnter;
}

// Gives the placeholder its picture and, when `onClick` is given, makes it a button running it. Dressing
// the same placeholder again replaces the click action rather than adding a second one. A picture that
// does not load leaves the placeholder as it was: an empty image would show as a blank box.
void Dress(engine::GameObject& btn, const std::string& picture, std::function<void()> onClick = {}) {
  auto* sprite = engine::Resources::Load<engine::Sprite>(picture);
  if (!sprite) {
    Debug::LogError(picture + ": no such picture; \"" + btn.name() + "\" stays empty");
    return;
  }
  auto* image = btn.GetComponent<engine::Image>();
  if (!image) image = &btn.AddComponent<engine::Image>();
  image->sprite = sprite;
  // Only a button takes presses; the age icon must not swallow a touch meant for what lies beneath.
  image->raycastTarget = static_cast<bool>(onClick);
  if (!onClick) return;
  auto* button = btn.GetComponent<engine::Button>();
  if (!button) button = &btn.AddComponent<engine::Button>();
  button->targetGraphic = image;
  button->onClick.RemoveAllListeners();
  button->onClick.AddListener(std::move(onClick));
}

bool Refused(const engine::GameObject* btn, const char* operation) {
  if (btn) return false;
  Debug::LogError(std::string(operation) + ": no placeholder given");
  return true;
}

}  // namespace

void BaseViRazi::InitPlatform(Callback initCallback) {
  if (_initEnd) {
    if (initCallback) initCallback();
    Debug::Log("已经初始化过了");
    return;
  }
  // Set before the callback runs, so a callback that calls InitPlatform again takes the branch
  // above and does not repeat the setup.
  _initEnd = true;
  BaseZkConstant::IS_ANDROID_NATIVE = true;
  Debug::Log("不用初始化标签");
  if (initCallback) initCallback();
}

void BaseViRazi::InitGame(Callback initCallback) {
  InitPlatform([initCallback = std::move(initCallback)] {
    if (initCallback) initCallback();
  });
}

MiniGameBase& BaseViRazi::Ad() const {
  return Adapter();
}

int BaseViRazi::GetGameAge() {
  if (BaseZkConstant::IS_ANDROID_NATIVE) return Ad().GetGameAge();
  return ZkAdParams::getAdParams().age;
}

void BaseViRazi::GameEvent(const std::string& eventName) {
  Debug::Log("event：" + eventName);
  if (BaseZkConstant::IS_ANDROID_NATIVE) {
    ZkUtil::Instance().CallMethod("gameEvent", eventName);
  } else {
    Ad().GameEvent(eventName);
  }
}

void BaseViRazi::GameEventLevelStart(const std::string& lvName) {
  Debug::Log("关卡开始：" + lvName);
  if (BaseZkConstant::IS_ANDROID_NATIVE) {
    ZkUtil::Instance().CallMethod("gameEventLevelStart", lvName);
  } else {
    Ad().GameEventLevelStart(lvName);
  }
}

void BaseViRazi::GameEventLevelEnd(const std::string& lvName, bool isVictory) {
  // Both routes below take the result as text, so its spelling is fixed once here.
  const std::string victory = isVictory ? "True" : "False";
  Debug::Log("关卡结束：" + lvName + ":" + victory);
  if (BaseZkConstant::IS_ANDROID_NATIVE) {
    ZkUtil::Instance().CallMethod("gameEventLevelEnd", lvName, victory);
  } else {
    Ad().GameEventLevelEnd(lvName, victory);
  }
}

float BaseViRazi::GetJkShowTime() {
  return IsStoreBuild() ? 3.0f : 0.001f;
}

bool BaseViRazi::canShowUser() {
  return BaseZkConstant::IS_QQ_GAME;
}

bool BaseViRazi::NeedShowAuthorize() {
  if (!IsStoreBuild()) return false;
  // Any non-empty stored text counts as consent; a missing key reads as the empty default, and the
  // dialog is needed again.
  return engine::PlayerPrefs::GetString(BaseZkConstant::KEY_PRIVACY_AGREE, "").empty();
}

// Returns without waiting for an answer: the callbacks are only stored on the dialog's
// Zk_authorize. If the prefab or that component is not found, neither callback runs, so a caller
// must not rely on getting one.
void BaseViRazi::ShowAuthorize(Callback on_agree, Callback on_refuse) {
  const auto* prefab = engine::Resources::Load<engine::Prefab>("zk/prefab/authorize");
  if (!prefab) {
    Debug::Log("加载授权失败");
    return;
  }
  engine::GameObject& dialog = engine::Instantiate(*prefab);
  auto* authorize = dialog.GetComponent<Zk_authorize>();
  if (!authorize) {
    Debug::LogError("zk/prefab/authorize has no Zk_authorize on its root");
    return;
  }
  authorize->onAgreeAction = std::move(on_agree);
  authorize->onRefuseAction = std::move(on_refuse);
}

bool BaseViRazi::gGB(const std::string& key) {
  return ViRaziUtil::Instance().gGB(key);
}

int BaseViRazi::gGN(const std::string& key, int defaultValue) {
  return ViRaziUtil::Instance().gGN(key, defaultValue);
}

void BaseViRazi::ShowGameAge(engine::GameObject* btn) {
  if (Refused(btn, "ShowGameAge")) return;
  const int age = GetGameAge();
  // An age of 12 loads zk/texture/icon12; 0 or less, as after a host answer that is not a number,
  // leaves the placeholder undressed.
  if (age > 0) Dress(*btn, "zk/texture/icon" + std::to_string(age));
}

void BaseViRazi::ShowCancelAccountBtn(engine::GameObject* btn) {
  if (Refused(btn, "ShowCancelAccountBtn")) return;
  if (!BaseZkConstant::IS_HUAWEI_GAME) return;
  Dress(*btn, "zk/texture/btn_zhuxiao", [] { Debug::Log("注释账号了"); });
}

void BaseViRazi::ShowMoreGameBtn(engine::GameObject* btn) {
  if (Refused(btn, "ShowMoreGameBtn")) return;
  // Asks the host through the adapter and ignores IS_OPPO_GAME, so the button follows the store
  // the host reports.
  if (Ad().GetNativePlatform() != ZkEnum::PLATFORM::OPPO) {
    Debug::Log("不是安卓oppo  apk或者qq不显示更多游戏");
    return;
  }
  Dress(*btn, "zk/texture/gengduo", [] { Adapter().ShowGamePortal(); });
}

void BaseViRazi::ShowPrivacyBtn(engine::GameObject* btn) {
  if (Refused(btn, "ShowPrivacyBtn")) return;
  // InitPlatform sets IS_ANDROID_NATIVE, which is enough for this test to pass on a build with no
  // store flag.
  if (!NeedShowBtnAuthorize()) {
    Debug::Log("不需要显示隐私按钮");
    return;
  }
  Dress(*btn, "zk/texture/btn_yinsixieyi", [] {
    // The flag is read at click time, not when the button is dressed. QQ builds open the in-game
    // dialog, with callbacks that do nothing because no step waits on the choice here; the others
    // hand over to the host's page.
    if (BaseZkConstant::IS_QQ_GAME) {
      ViRazi::Instance().ShowAuthorize([] {}, [] {});
    } else {
      Adapter().ShowPrivacy("privacy");
    }
  });
}

void BaseViRazi::ShowAddDesktopBtn(engine::GameObject* btn) {
  if (Refused(btn, "ShowAddDesktopBtn")) return;
  if (!needAddDesktopBtn()) {
    Debug::Log("不需要显示添加桌面按钮");
    return;
  }
  // Weak: the answer may come after the panel carrying the placeholder is gone.
  const engine::Ref<engine::GameObject> placeholder(btn);
  // With only IS_QQ_GAME set, needAddDesktopBtn passes but hasDesktop answers true at once, so the
  // placeholder stays undressed; the button needs the OPPO or VIVO flag and an answer of false.
  hasDesktop([placeholder](bool onDesktop) {
    if (onDesktop) return;
    engine::GameObject* target = placeholder.get();
    if (!target) {
      Debug::LogWarning("add-to-desktop: the answer came after its placeholder was destroyed; ignored");
      return;
    }
    Dress(*target, "zk/texture/btn_zhuomian", [placeholder] {
      Adapter().AddDesktop(
          [placeholder] {
            // Looked up again, since the placeholder can be destroyed between the click and the
            // adapter's answer.
            if (engine::GameObject* added = placeholder.get()) added->SetActive(false);
          },
          [] { Adapter().CreateToast("添加失败"); });
    });
  });
}

void BaseViRazi::ShowShareBtn(engine::GameObject*) {}

void BaseViRazi::ShowSubmsgBtn(engine::GameObject*) {}

bool BaseViRazi::NeedShowBtnAuthorize() {
  return IsStoreBuild() || BaseZkConstant::IS_ANDROID_NATIVE || BaseZkConstant::IS_ANDROID_H5;
}

bool BaseViRazi::needAddDesktopBtn() {
  return BaseZkConstant::IS_OPPO_GAME || BaseZkConstant::IS_VIVO_GAME || BaseZkConstant::IS_QQ_GAME;
}

bool BaseViRazi::NeedShowBtnAddDesktop() {
  return needAddDesktopBtn();
}

void BaseViRazi::hasDesktop(std::function<void(bool)> callback) {
  // Wraps the callback so that an empty one does nothing, and is copied into each of the three
  // outcomes below, so whichever comes runs the same callback.
  auto answer = [callback = std::move(callback)](bool onDesktop) {
    if (callback) callback(onDesktop);
  };
  // On this path the answer is given before hasDesktop returns, so a caller must have its state
  // ready before calling.
  if (!BaseZkConstant::IS_VIVO_GAME && !BaseZkConstant::IS_OPPO_GAME) {
    answer(true);
    return;
  }
  // Only the first outcome reports false. The second and third both report true, so
  // ShowAddDesktopBtn offers its button on the first alone.
  Adapter().HasAddDesktop([answer] { answer(false); }, [answer] { answer(true); },
                          [answer] { answer(true); });
}
