// BaseViRazi: the publishing-services facade the game talks to (through ViRazi::Instance()): start-up,
// the adapter accessor Ad(), the age rating, analytics, the launch and consent questions and the label
// switches.
//
//   ViRazi::Instance().InitPlatform([] { ... });
//   ViRazi::Instance().GameEventLevelEnd("3", true);   // host "gameEventLevelEnd" with "3", "True"
//   ViRazi::Instance().Ad().ShowBannerAD();
//
// Analytics go to the host (through ZkUtil) once IS_ANDROID_NATIVE is set, which InitPlatform does;
// before that they go to the adapter, which only logs them. The store flags of BaseZkConstant decide the
// splash time and whether consent must be asked.
//
// The overlay buttons (ZkBtns hands over one empty placeholder per control): each Show… operation decides
// from the store flags and the adapter whether its control appears, and if so dresses the placeholder
// with the control's picture (an Image) and, for a button, a Button running the click action. A refused
// control leaves its placeholder empty. The add-to-desktop button is asynchronous: it appears when the
// adapter answers whether the game is on the desktop already, which may be long after ZkBtns set up, and
// an answer that comes after the placeholder was destroyed is dropped.
//
// Operations taking callbacks are registered for the automation driver without them.
#pragma once

#include <functional>
#include <string>

#include "engine/base/Object.h"
#include "engine/reflect/Declare.h"

namespace engine {
class GameObject;
}

class MiniGameBase;

class BaseViRazi : public engine::Object {
  TIPTOE_CLASS(BaseViRazi)

  using Callback = std::function<void()>;

  // Set once InitPlatform has run.
  bool _initEnd = false;

  // First call: marks the platform initialised (and native Android), then runs initCallback. Later
  // calls only run initCallback and say so. No label configuration is fetched here.
  void InitPlatform(Callback initCallback);
  void InitGame(Callback initCallback);

  // The platform adapter: MiniGameManager::Instance().gameEnter.
  MiniGameBase& Ad() const;

  // The host's age rating on native Android, else the build profile's.
  int GetGameAge();

  void GameEvent(const std::string& eventName);
  void GameEventLevelStart(const std::string& lvName);
  void GameEventLevelEnd(const std::string& lvName, bool isVictory);

  // Seconds the compliance splash stays: 3 for a store build, else 0.001.
  float GetJkShowTime();
  // Whether the consent dialogs offer the user agreement (the QQ store).
  bool canShowUser();
  // A store build whose player has not yet agreed to the privacy policy.
  bool NeedShowAuthorize();
  // Opens the consent dialog from "zk/prefab/authorize" with these callbacks. Without the template:
  // "加载授权失败" in the log and neither callback will ever run.
  void ShowAuthorize(Callback on_agree, Callback on_refuse);

  // The label switches (ViRaziUtil).
  bool gGB(const std::string& key);
  int gGN(const std::string& key, int defaultValue);

  // The overlay buttons. Each takes its placeholder; a null one is refused with an error line.
  //
  // The age-rating icon "zk/texture/icon<age>" when GetGameAge() > 0 (no button).
  void ShowGameAge(engine::GameObject* btn);
  // Huawei builds: a button that only logs "注释账号了".
  void ShowCancelAccountBtn(engine::GameObject* btn);
  // When the host reports the platform "oppo": a button opening the store's game portal.
  void ShowMoreGameBtn(engine::GameObject* btn);
  // When NeedShowBtnAuthorize(): a button opening the consent dialog (QQ) or the host's privacy page.
  void ShowPrivacyBtn(engine::GameObject* btn);
  // When needAddDesktopBtn() and hasDesktop() answers false: a button asking the adapter to add the game
  // to the desktop; success hides the placeholder, failure toasts "添加失败".
  void ShowAddDesktopBtn(engine::GameObject* btn);
  // No store of this game has these two; their placeholders always stay empty.
  void ShowShareBtn(engine::GameObject* btn);
  void ShowSubmsgBtn(engine::GameObject* btn);

  // Any store flag, native Android or Android H5: after InitPlatform, always true.
  bool NeedShowBtnAuthorize();
  // The oppo, vivo and QQ stores. NeedShowBtnAddDesktop is the same question under its other name.
  bool needAddDesktopBtn();
  bool NeedShowBtnAddDesktop();
  // Answers `callback` with whether the game is on the desktop already. Only the vivo and oppo stores ask
  // the adapter (which may answer later); everywhere else, and when the adapter cannot tell, the answer
  // is true, so no add-to-desktop button is offered.
  void hasDesktop(std::function<void(bool)> callback);
};
