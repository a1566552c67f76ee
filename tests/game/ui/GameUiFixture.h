// Test support for the panel framework and the game state machine: a fixture that starts like the game
// scene — the publishing services initialised against a recording host, the setting, level, audio and
// state managers, a main camera with the victory effect, and a canvas with the ten panel roots built in
// code — and runs frames through the real loop.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/GameMgr.h"
#include "core/InfoData.h"
#include "core/LeadData.h"
#include "core/LevelData.h"
#include "core/SettingData.h"
#include "engine/assets/Prefab.h"
#include "engine/platform/PlatformTestSupport.h"
#include "engine/reflect/Class.h"
#include "engine/scene/GameObject.h"
#include "game/sdk/AdsTestSupport.h"
#include "ui/CommonButton.h"
#include "ui/UIMgr.h"

namespace game_ui_test {

// Records "<object>.Enable" / "<object>.Disable" as its object is shown and hidden.
class ActiveProbe : public engine::Behaviour {
  TIPTOE_CLASS(ActiveProbe)
 public:
  static inline std::vector<std::string> log;
  void OnEnable() override { log.push_back(gameObject().name() + ".Enable"); }
  void OnDisable() override { log.push_back(gameObject().name() + ".Disable"); }
};

// The ten canvas children, in the manager's build order.
inline const std::vector<std::string> kPanelNames = {
    "GamePanel",   "GameOverPanel", "GameVictoryPanel", "StartPanel",   "SettingPanel",
    "EditorPanel", "LevelPanel",    "WindowPanel",      "LoadingPanel", "LeadPanel"};

struct SceneOptions {
  bool isOpenSetting = false;
  // Panel roots that get a canvas group; the others are shown and hidden by activation.
  std::set<std::string> withGroup;
  // Panel roots the canvas lacks.
  std::set<std::string> missing;
  bool camera = true;
  bool effect = true;
};

// A level template: props (some without noise, one under an inactive shelf) and two handles at
// different depths, so breadth-first and hierarchy order differ.
//   Level/Room/{Cup 0.3, Pillow 0, Shelf (inactive)/Vase 0.5}
//   Level/Sleeper 0.2/{Hips/HandleLeg (Drag), HandleHead (Drag, inactive)}
engine::Json LevelJson(const std::string& name);

class GameUiTest : public ads_test::AdsTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Builds the scene; UIMgr is initialised, GameMgr has not had its first frame yet.
  void BuildScene(const SceneOptions& options = {});

  static void Frame(int count = 1);
  static void Seconds(double seconds);

  static GameMgr& game() { return GameMgr::Instance(); }
  static UIMgr& ui() { return UIMgr::Instance(); }
  int level() const { return settings_->Level; }
  engine::GameObject* panelRoot(const std::string& name) const;
  // The keyed button of a panel root.
  CommonButton* button(const std::string& panel, const std::string& key) const;
  // Reward the pending video as the host would.
  static bool RewardVideo();
  static bool FailVideo();

  std::unique_ptr<SettingData> settings_;
  std::unique_ptr<InfoData> info_;
  std::vector<std::unique_ptr<LevelData>> levels_;
  std::vector<std::unique_ptr<engine::Prefab>> prefabs_;
  std::vector<std::unique_ptr<LeadData>> leads_;
  engine::GameObject* canvas_ = nullptr;
  engine::GameObject* effect_ = nullptr;

 private:
  engine::platform_test::TempFolder folder_;
};

}  // namespace game_ui_test
