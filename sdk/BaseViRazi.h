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
// splash time and whether consent must be asked. The SDK overlay buttons' questions belong here too and
// join this class with the overlay.
//
// Operations taking callbacks are registered for the automation driver without them.
#pragma once

#include <functional>
#include <string>

#include "engine/reflect/Class.h"
#include "engine/scene/Object.h"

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
};
