// The fixture of the tests of the game's UI in its scene: a game scene started the way the game starts
// it — the publishing services initialised against a recording host, the managers with their authored
// fields, and a canvas with the ten panel roots (built in code, each suite giving what its panels hold,
// or the authored canvas) — running frames through the real loop. The building blocks (StartServices,
// Manager, BuildPanelRoots, Keyed) serve every suite; BuildScene is the panel framework's and state
// machine's scene: three levels, a main camera with the victory effect, and the buttons of the result,
// start, loading and window panels.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "common/ReferenceCollector.h"
#include "core/GameMgr.h"
#include "core/InfoData.h"
#include "core/LeadData.h"
#include "core/LevelData.h"
#include "core/SettingData.h"
#include "engine/assets/Prefab.h"
#include "engine/platform/PlatformTestSupport.h"
#include "engine/reflect/Declare.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/UI.h"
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

  // The host's receiver "ViRazi" (kept across scene loads), then the publishing services as the launch
  // scene leaves them.
  void StartServices();
  // A manager on its own object, its authored fields set before its creation step, as a loaded scene
  // has them.
  template <class M, class F>
  static M& Manager(const std::string& name, F author) {
    engine::GameObject& holder = engine::GameObject::Create(name);
    holder.SetActive(false);
    M& manager = holder.AddComponent<M>();
    author(manager);
    holder.SetActive(true);
    return manager;
  }
  // The canvas "Canvas" with the ten panel roots in the manager's build order (all but `missing`), each
  // with its reference collector; `author` gives a root what the suite's panel holds.
  engine::GameObject& BuildPanelRoots(
      const std::function<void(const std::string& name, engine::GameObject& root)>& author,
      const std::set<std::string>& missing = {});
  // A child of a panel root registered under `key` in the root's reference collector.
  static engine::GameObject& KeyedObject(engine::GameObject& root, const std::string& key) {
    engine::GameObject& child = engine::UI::CreateElement(key, root.transform());
    root.GetComponent<Common::ReferenceCollector>()->Add(key, &child);
    return child;
  }
  template <class C>
  static C& Keyed(engine::GameObject& root, const std::string& key) {
    return KeyedObject(root, key).AddComponent<C>();
  }

  static void Frame(int count = 1);
  static void Seconds(double seconds);

  static GameMgr& game() { return GameMgr::Instance(); }
  static UIMgr& ui() { return UIMgr::Instance(); }
  int level() const { return settings_->Level; }
  engine::GameObject* panelRoot(const std::string& name) const;
  // The keyed button of a panel root.
  CommonButton* button(const std::string& panel, const std::string& key) const;
  // The host's answer to the pending rewarded video: rewarded, or closed early.
  static void Video(bool rewarded) {
    ASSERT_TRUE(engine::World::Get().SendMessage("ViRazi", "onVideoEnd", rewarded ? "1" : "3"));
  }

  std::unique_ptr<SettingData> settings_;
  std::unique_ptr<InfoData> info_;
  std::vector<std::unique_ptr<LevelData>> levels_;
  std::vector<std::unique_ptr<engine::Prefab>> prefabs_;
  std::vector<std::unique_ptr<LeadData>> leads_;
  engine::GameObject* canvas_ = nullptr;
  engine::GameObject* effect_ = nullptr;
  engine::platform_test::TempFolder folder_;
};

}  // namespace game_ui_test
