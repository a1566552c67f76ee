// The game scene as the game starts it: loaded through the scene manager from the real assets folder,
// after the launch scene's work, with the panel manager building all ten panels on the authored canvas.
// Any key or panel root the canvas lacks shows up as a log line here.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "core/GameMgr.h"
#include "core/NativeMgr.h"
#include "engine/assets/SceneManager.h"
#include "engine/base/Log.h"
#include "engine/platform/Input.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/platform/Window.h"
#include "engine/runtime/Loop.h"
#include "engine/time/Timers.h"
#include "engine/time/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "engine/ui/UI.h"
#include "game/sdk/AdsTestSupport.h"
#include "sdk/ViRaziBehaviour.h"
#include "ui/UIMgr.h"

namespace {

class GameSceneTest : public ads_test::AdsTest {
 protected:
  void SetUp() override {
    AdsTest::SetUp();
    engine::Loop::RemoveAllHooks();
    engine::Input::Reset();
    engine::UI::Reset();
    engine::Timers::CancelAll();
    engine::Tween::KillAll();
    engine::Screen::SetVirtualSize(540, 960);
    engine::PlayerPrefs::Close();
    ASSERT_TRUE(engine::PlayerPrefs::Open(folder_.path()));
    GameMgr::developerFlag = false;
  }
  void TearDown() override {
    engine::Timers::CancelAll();
    engine::Tween::KillAll();
    engine::World::Reset();
    engine::Loop::RemoveAllHooks();
    engine::UI::Reset();
    engine::PlayerPrefs::Close();
    GameMgr::developerFlag = false;
    AdsTest::TearDown();
  }

  // What the launch scene leaves behind, then the game scene and its first frames.
  void StartGame() {
    engine::GameObject& receiver = engine::GameObject::Create("ViRazi");
    receiver.AddComponent<ViRaziBehaviour>();
    engine::World::Get().DontDestroyOnLoad(receiver);
    StartLikeTheLaunchScene();
    // The title's overlay asks for the age rating, which every host reports.
    host().SetReturn("getGameAge", "12");
    engine::SceneManager::LoadScene("Game");
    for (int i = 0; i < 3; ++i)
      engine::Loop::RunFrame(engine::Time::kFixedFrameDelta);
  }

  // Every panel of the manager with its canvas child's name.
  static std::vector<std::pair<std::string, UIPanelBase*>> Built() {
    UIMgr& ui = UIMgr::Instance();
    return {{"GamePanel", ui.GamePanel.get()},
            {"GameOverPanel", ui.GameOverPanel.get()},
            {"GameVictoryPanel", ui.GameVictoryPanel.get()},
            {"StartPanel", ui.StartPanel.get()},
            {"SettingPanel", ui.SettingPanel.get()},
            {"EditorPanel", ui.EditorPanel.get()},
            {"LevelPanel", ui.LevelPanel.get()},
            {"WindowPanel", ui.WindowPanel.get()},
            {"LoadingPanel", ui.LoadingPanel.get()},
            {"LeadPanel", ui.LeadPanel.get()}};
  }

  std::vector<std::string> Complaints() const {
    std::vector<std::string> out = Errors();
    for (auto kind : {engine::LogType::Warning, engine::LogType::Exception}) {
      for (const std::string& line : Lines(kind))
        out.push_back(line);
    }
    return out;
  }

  engine::platform_test::TempFolder folder_;
};

TEST_F(GameSceneTest, ThePanelManagerBuildsEveryPanelOnTheAuthoredCanvasAndTheTitleShows) {
  StartGame();
  EXPECT_EQ(Complaints(), std::vector<std::string>{}) << "a panel root or key is missing, or a panel failed";

  UIMgr& ui = UIMgr::Instance();
  ASSERT_TRUE(ui.canvas);
  for (const auto& [name, panel] : Built()) {
    SCOPED_TRACE(name);
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(panel->transform);
    EXPECT_EQ(panel->transform->name(), name);
    EXPECT_EQ(panel->transform->parent(), &ui.canvas->transform());
    // The title is the one screen up; the others are hidden but stay active (closing only hides).
    const bool shown = name == "LoadingPanel";
    EXPECT_EQ(panel->isOpen, shown);
    auto* group = panel->transform->gameObject().GetComponent<engine::CanvasGroup>();
    ASSERT_NE(group, nullptr);
    EXPECT_FLOAT_EQ(group->alpha(), shown ? 1.0f : 0.0f);
    EXPECT_EQ(group->blocksRaycasts, shown);
    EXPECT_TRUE(panel->transform->gameObject().activeInHierarchy());
  }
}

TEST_F(GameSceneTest, DeveloperModeShowsBothDeveloperPanelsOverTheTitle) {
  GameMgr::developerFlag = true;
  StartGame();
  EXPECT_EQ(Complaints(), std::vector<std::string>{});
  UIMgr& ui = UIMgr::Instance();
  EXPECT_TRUE(ui.EditorPanel->isOpen);
  EXPECT_TRUE(ui.LoadingPanel->isOpen);
  // The first screen switch (to the title) closed the setting panel again; the editor panel reopens it.
  EXPECT_FALSE(ui.SettingPanel->isOpen);
}

// The console lies on the editor panel, so it shows only in developer mode; its button hides and shows it.
TEST_F(GameSceneTest, TheDeveloperConsoleShowsLogLinesAndItsButtonHidesIt) {
  GameMgr::developerFlag = true;
  StartGame();
  NativeMgr& console = NativeMgr::Instance();
  ASSERT_TRUE(console.log);
  ASSERT_TRUE(console.btn);
  engine::Transform* panel = console.log->transform().parent()->parent();
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->parent(), UIMgr::Instance().EditorPanel->transform.get())
      << "else it shows in every build";
  EXPECT_TRUE(panel->gameObject().activeInHierarchy());

  engine::Debug::Log("控制台测试");
  EXPECT_NE(console.log->text.find("<color=#FFFFFF>控制台测试</color>"), std::string::npos);
  console.btn->Press();
  EXPECT_FALSE(panel->gameObject().activeSelf());
  EXPECT_TRUE(console.btn->gameObject().activeInHierarchy()) << "the button must stay to bring it back";
  console.btn->Press();
  EXPECT_TRUE(panel->gameObject().activeSelf());
}

}  // namespace
