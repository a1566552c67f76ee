/*
 * Builds and runs the scene shared by the UI tests, and clears the static engine state around each
 * of them. A test calls BuildScene after SetUp, then moves time on with Frame or Seconds and looks
 * objects up through panelRoot and button, which need canvas_ to be set. BuildScene starts the
 * services first, then makes the data managers and levels, the camera and the panel roots, and
 * finally GameMgr and UIMgr, since UIMgr builds its panels from the finished canvas. The managers
 * receive raw pointers to data that the fixture's members own, so that data has to outlive the
 * world.
 */
#include "game/ui/GameUiFixture.h"

#include "common/ReferenceCollector.h"
#include "core/AudioMgr.h"
#include "core/LevelMgr.h"
#include "core/SettingMgr.h"
#include "engine/platform/Input.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/platform/Vibration.h"
#include "engine/platform/Window.h"
#include "engine/reflect/Class.h"
#include "engine/render/Camera.h"
#include "engine/runtime/Loop.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"
#include "engine/time/Timers.h"
#include "engine/time/Tween.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UI.h"
#include "sdk/ViRaziBehaviour.h"

namespace game_ui_test {

TIPTOE_REFLECT(ActiveProbe, engine::Behaviour) {}

engine::Json LevelJson(const std::string& name) {
  using engine::Json;
  // Makes an object with a single PropBase component; children are added by the caller, as for
  // Sleeper below.
  auto prop = [](const char* n, float value) {
    return Json{{"name", n}, {"components", Json::array({Json{{"type", "PropBase"}, {"Value", value}}})}};
  };
  Json shelf = {{"name", "Shelf"}, {"active", false}, {"children", Json::array({prop("Vase", 0.5f)})}};
  Json room = {{"name", "Room"}, {"children", Json::array({prop("Cup", 0.3f), prop("Pillow", 0), shelf})}};
  Json leg = {{"name", "HandleLeg"}, {"components", Json::array({Json{{"type", "Drag"}}})}};
  Json head = {
      {"name", "HandleHead"}, {"active", false}, {"components", Json::array({Json{{"type", "Drag"}}})}};
  Json sleeper = prop("Sleeper", 0.2f);
  // Hips comes before HandleHead, so a walk in hierarchy order meets HandleLeg first. HandleHead
  // is one level higher, so a breadth-first search meets it first.
  sleeper["children"] = Json::array({Json{{"name", "Hips"}, {"children", Json::array({leg})}}, head});
  return Json{{"name", name}, {"children", Json::array({room, sleeper})}};
}

void GameUiTest::SetUp() {
  AdsTest::SetUp();
  // The hooks are cleared before the input hook is added, so input is updated once a frame however
  // many tests ran before.
  engine::Loop::RemoveAllHooks();
  engine::Loop::AddHook(engine::Loop::Stage::Input, &engine::Input::Update);
  engine::Input::Reset();
  engine::Timers::CancelAll();
  engine::Tween::KillAll();
  engine::Screen::SetVirtualSize(540, 960);
  engine::Vibration::ResetCount();
  engine::PlayerPrefs::Close();
  // The store is closed first and then opened on this fixture's own folder. GoogleTest makes a new
  // fixture for each test, so the folder is not shared between tests.
  ASSERT_TRUE(engine::PlayerPrefs::Open(folder_.path()));
  GameMgr::developerFlag = false;
  ActiveProbe::log.clear();
}

void GameUiTest::TearDown() {
  engine::Timers::CancelAll();
  engine::Tween::KillAll();
  // Timers and tweens go before the world, as their callbacks may refer to its objects. The
  // settings and levels are still alive here, because members are destroyed after TearDown.
  engine::World::Reset();
  engine::Input::Reset();
  engine::Loop::RemoveAllHooks();
  engine::PlayerPrefs::Close();
  GameMgr::developerFlag = false;
  AdsTest::TearDown();
}

void GameUiTest::StartServices() {
  // The name is an address: the host's video answers are sent to "ViRazi" and find their object by
  // it.
  engine::GameObject& receiver = engine::GameObject::Create("ViRazi");
  receiver.AddComponent<ViRaziBehaviour>();
  engine::World::Get().DontDestroyOnLoad(receiver);
  StartLikeTheLaunchScene();
}

engine::GameObject& GameUiTest::BuildPanelRoots(
    const std::function<void(const std::string& name, engine::GameObject& root)>& author,
    const std::set<std::string>& missing) {
  canvas_ = &engine::UI::CreateCanvas("Canvas");
  for (const std::string& name : kPanelNames) {
    // A root left out here is also not passed to author, so the callback can assume that its panel
    // exists.
    if (missing.count(name)) continue;
    engine::GameObject& root = engine::UI::CreateElement(name, canvas_->transform());
    // The collector must be there before author runs, because KeyedObject uses it without a null
    // check.
    root.AddComponent<Common::ReferenceCollector>();
    author(name, root);
  }
  return *canvas_;
}

void GameUiTest::BuildScene(const SceneOptions& options) {
  using engine::GameObject;
  StartServices();

  settings_ = std::make_unique<SettingData>();
  info_ = std::make_unique<InfoData>();
  info_->QuitInfo = "退出游戏？";
  auto& setting_mgr = GameObject::Create("SettingMgr").AddComponent<SettingMgr>();
  setting_mgr.Data = settings_.get();
  setting_mgr.info = info_.get();

  auto& level_mgr = GameObject::Create("LevelMgr").AddComponent<LevelMgr>();
  // Level 1 is named Level01, is unlocked and has one end step; levels 2 and 3 are locked and have
  // none. Each has two start steps.
  for (int i = 1; i <= 3; ++i) {
    const std::string name = "Level0" + std::to_string(i);
    prefabs_.push_back(engine::Prefab::FromJson(LevelJson(name), name + ".json"));
    auto lead = std::make_unique<LeadData>();
    lead->GameStart.resize(2);
    lead->GameOver.resize(i == 1 ? 1 : 0);  // only level 1 has end-of-level steps
    auto level = std::make_unique<LevelData>();
    level->set_name(name);
    level->Index = i;
    level->Info = "hint " + std::to_string(i);
    level->IsLock = i != 1;
    // The raw pointers taken here stay valid when the owners are moved into their vectors, as
    // moving a unique_ptr does not move the object it owns.
    level->Prefab = prefabs_.back().get();
    level->leadData = lead.get();
    level_mgr.levelDatas.emplace_back(level.get());
    levels_.push_back(std::move(level));
    leads_.push_back(std::move(lead));
  }
  GameObject::Create("AudioMgr").AddComponent<AudioMgr>();

  if (options.camera) {
    GameObject& camera = GameObject::Create("Main Camera");
    camera.set_tag("MainCamera");
    camera.AddComponent<engine::Camera>();
    // The effect hangs below the camera, so a scene without a camera has no effect either and
    // effect_ stays null.
    if (options.effect) {
      GameObject& holder = GameObject::Create("Effects");
      holder.transform().SetParent(&camera.transform());
      effect_ = &GameObject::Create("FX_shengli1");
      effect_->transform().SetParent(&holder.transform());
      effect_->AddComponent<ActiveProbe>();
      effect_->SetActive(false);
    }
  }

  auto add_button = [](GameObject& panel, const std::string& key) {
    GameObject& b = KeyedObject(panel, key);
    b.AddComponent<engine::Image>();
    b.AddComponent<CommonButton>();
  };
  BuildPanelRoots(
      [&](const std::string& name, GameObject& panel) {
        // Each root gets a probe, so showing and hiding any panel by activation is written to one
        // shared log in order.
        panel.AddComponent<ActiveProbe>();
        if (options.withGroup.count(name)) panel.AddComponent<engine::CanvasGroup>();
        if (name == "GameOverPanel") {
          for (const char* key : {"ReStartBtn", "ResurgenBtn", "TrunBtn"})
            add_button(panel, key);
        } else if (name == "GameVictoryPanel") {
          add_button(panel, "NextBtn");
        } else if (name == "LoadingPanel") {
          add_button(panel, "StartBtn");
          add_button(panel, "Quit");
        } else if (name == "WindowPanel") {
          for (const char* key : {"Confirm", "Cancel", "X"})
            add_button(panel, key);
          Keyed<engine::Text>(panel, "Info");
          KeyedObject(panel, "Video");
        } else if (name == "StartPanel") {
          add_button(panel, "StartBtn");
          Keyed<engine::Text>(panel, "Level");
          Keyed<engine::Text>(panel, "Info");
        }
      },
      options.missing);

  // Authored fields are in place before the creation step, as a loaded scene has them.
  GameObject& game_holder = GameObject::Create("GameMgr");
  game_holder.SetActive(false);
  game_holder.AddComponent<GameMgr>().isOpenSetting = options.isOpenSetting;
  game_holder.SetActive(true);
  GameObject& ui_holder = GameObject::Create("UIMgr");
  ui_holder.SetActive(false);
  ui_holder.AddComponent<UIMgr>().canvas = canvas_->GetComponent<engine::Canvas>();
  ui_holder.SetActive(true);  // Awake: the panels are built now
  // Building the scene has itself shown and hidden objects and called the host. Clearing both
  // records leaves a test with just what it causes.
  ActiveProbe::log.clear();
  host().ClearCalls();
}

void GameUiTest::Frame(int count) {
  // Each frame advances by the same fixed step, so timing in the tests does not depend on the
  // speed of the machine.
  for (int i = 0; i < count; ++i)
    engine::Loop::RunFrame(engine::Time::kFixedFrameDelta);
}

void GameUiTest::Seconds(double seconds) {
  // Adding 0.5 rounds to the nearest frame. The cast alone would turn a quotient of 29.999 into 29
  // frames.
  Frame(static_cast<int>(seconds / engine::Time::kFixedFrameDelta + 0.5));
}

engine::GameObject* GameUiTest::panelRoot(const std::string& name) const {
  engine::Transform* t = canvas_->transform().Find(name);
  // A root that was listed as missing gives null here, and button passes that null on.
  return t ? &t->gameObject() : nullptr;
}

CommonButton* GameUiTest::button(const std::string& panel, const std::string& key) const {
  engine::GameObject* root = panelRoot(panel);
  return root ? root->GetComponent<Common::ReferenceCollector>()->Get<CommonButton>(key) : nullptr;
}

}  // namespace game_ui_test
