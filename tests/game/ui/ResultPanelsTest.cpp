// The result, start and loading panels driven through their buttons: when the game-over panel offers
// the skip, what restart, revive, skip and next lead to (with the video rewarded or not), the start
// panel's labels and its tutorial, and the title screen's buttons.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/LevelMgr.h"
#include "engine/platform/Application.h"
#include "engine/ui/Text.h"
#include "game/ui/GameUiFixture.h"

namespace {

using game_ui_test::GameUiTest;

// Presses the buttons a player would and reads the outcome from the open panels, the current level
// and the loss count. SetUp builds a fresh scene; Play takes it from the start panel into a level,
// LoseAndWait adds a loss, and a test then presses a button on the panel that follows. Where a
// video stands in between, Video() delivers its result after the press. Recorded host calls are
// cleared before a press whose request is checked, so that the first call left is that request.
class ResultPanelsTest : public GameUiTest {
 protected:
  void SetUp() override {
    GameUiTest::SetUp();
    BuildScene();
    Frame();
  }
  // The start panel's start button, as a player reaches play.
  void Play() {
    // Entering Start first makes this usable while a result panel is still open, and the next loss
    // then counts as the first of a new attempt.
    game().ChangeGameState(GameState::Start);
    button("StartPanel", "StartBtn")->Press();
  }
  void LoseAndWait() {
    game().ChangeGameState(GameState::Lose);
    // Tests read or press the game-over panel as soon as this returns, so the loss needs this time
    // to reach the screen.
    Seconds(1.1);
  }
  // Reads the button's own active flag, which says nothing about the panel around it; whether the
  // panel is open has to be checked separately.
  bool SkipShown() const { return button("GameOverPanel", "TrunBtn")->gameObject().activeSelf(); }
  std::string Label(const char* key) const {
    return panelRoot("StartPanel")->GetComponent<Common::ReferenceCollector>()->Get<engine::Text>(key)->text;
  }
};

TEST_F(ResultPanelsTest, TheSkipIsOfferedFromTheSecondLossOfAnAttemptOn) {
  struct Case {
    std::vector<GameState> between;  // after the first loss, before the last
    bool shown;
  };
  // One loss hides the skip. ReStart keeps the count, so the loss after it is the second and shows
  // the skip. Going through Start and Gaming begins a new attempt, so the second loss there counts
  // as a first again.
  const Case cases[] = {
      {{}, false}, {{GameState::ReStart}, true}, {{GameState::Start, GameState::Gaming}, false}};
  for (const Case& c : cases) {
    Play();
    LoseAndWait();
    for (GameState s : c.between) {
      game().ChangeGameState(s);
    }
    // The first case must stay at a single loss, so nothing more is played when the list is empty.
    if (!c.between.empty()) LoseAndWait();
    EXPECT_TRUE(ui().GameOverPanel->isOpen);
    EXPECT_EQ(SkipShown(), c.shown) << c.between.size();
  }
}

TEST_F(ResultPanelsTest, ReviveAfterARewardedVideoPlaysOnAtOnceAndAFailedVideoChangesNothing) {
  Play();
  // Set before the loss so that the last check can tell a continued level from one set up afresh.
  game().SetHideName("Cup");
  LoseAndWait();
  host().ClearCalls();
  button("GameOverPanel", "ResurgenBtn")->Press();
  ASSERT_FALSE(Calls().empty());
  EXPECT_EQ(Calls().front().args, (std::vector<std::string>{"reward_relive"}));
  // After a failed video the panel is still open and the level still over, so the same button can
  // be pressed again below.
  Video(false);
  EXPECT_TRUE(ui().GameOverPanel->isOpen);
  EXPECT_TRUE(game().IsGameOver);

  button("GameOverPanel", "ResurgenBtn")->Press();
  Video(true);
  EXPECT_FALSE(ui().GameOverPanel->isOpen);
  EXPECT_TRUE(ui().GamePanel->isOpen);
  EXPECT_FALSE(game().IsGameOver);
  // Reviving continues the attempt: the loss already counted is neither cleared nor counted twice.
  EXPECT_EQ(game().LoseTime, 1);
  EXPECT_EQ(game().hideName, "Cup");
}

TEST_F(ResultPanelsTest, RestartAndSkipLeadToAStartPanelWithTheCountCleared) {
  Play();
  LoseAndWait();
  button("GameOverPanel", "ReStartBtn")->Press();
  EXPECT_TRUE(ui().StartPanel->isOpen);
  EXPECT_EQ(level(), 1);
  EXPECT_EQ(game().LoseTime, 0);

  Play();
  LoseAndWait();
  // Changing the state directly keeps the loss count, whereas the restart button above ended with
  // it at 0. The skip needs a second loss, so the button would not do here.
  game().ChangeGameState(GameState::ReStart);
  LoseAndWait();
  ASSERT_TRUE(SkipShown());
  host().ClearCalls();
  button("GameOverPanel", "TrunBtn")->Press();
  ASSERT_FALSE(Calls().empty());
  EXPECT_EQ(Calls().front().args, (std::vector<std::string>{"reward_jumpLvOnGameOver"}));
  EXPECT_EQ(level(), 1) << "nothing before the reward";
  Video(true);
  EXPECT_EQ(level(), 2);
  // levels_ counts from 0, so index 1 is level 2, which the skip unlocks as well as making it
  // current.
  EXPECT_FALSE(levels_[1]->IsLock);
  EXPECT_TRUE(ui().StartPanel->isOpen);
  EXPECT_EQ(Label("Level"), "Level 2");
  EXPECT_EQ(Label("Info"), "hint 2");
}

TEST_F(ResultPanelsTest, NextStartsTheLevelTheWinMadeCurrentAndAfterTheLastLevelTheFirst) {
  // The values are the level after each press of next: the win on 1 leads to 2, the win on 2 to 3,
  // and the win on 3, the last, back to 1.
  for (int expected : {2, 3, 1}) {
    Play();
    game().ChangeGameState(GameState::Win);
    Seconds(1.1);
    ASSERT_TRUE(ui().GameVictoryPanel->isOpen);
    button("GameVictoryPanel", "NextBtn")->Press();
    EXPECT_TRUE(ui().StartPanel->isOpen);
    EXPECT_FALSE(ui().GameVictoryPanel->isOpen);
    EXPECT_EQ(level(), expected);
    EXPECT_EQ(Label("Level"), "Level " + std::to_string(expected));
  }
}

TEST_F(ResultPanelsTest, StartPlaysAndOpensTheOpeningTutorialOnlyWhenTheLevelHasOne) {
  Play();
  EXPECT_FALSE(game().IsGameOver);
  EXPECT_TRUE(ui().GamePanel->isOpen);
  EXPECT_TRUE(ui().LeadPanel->isOpen) << "opened after the game panel closed the others";

  // The tutorial is still open from the first Play, so the final check shows both that starting
  // again closes it and that nothing reopens it.
  levels_[0]->leadData = nullptr;
  Play();
  EXPECT_FALSE(game().IsGameOver);
  EXPECT_FALSE(ui().LeadPanel->isOpen);
}

TEST_F(ResultPanelsTest, TheTitleScreenGoesToTheLevelListOrQuitsOnlyAfterAConfirmation) {
  ASSERT_TRUE(ui().LoadingPanel->isOpen);
  // The quit request is static state, so it is cleared before the test and again after the
  // confirmation; otherwise it would carry over into other checks.
  engine::Application::ResetQuit();
  auto* window = panelRoot("WindowPanel")->GetComponent<Common::ReferenceCollector>();
  for (const char* close : {"Cancel", "X"}) {
    SCOPED_TRACE(close);
    button("LoadingPanel", "Quit")->Press();
    EXPECT_TRUE(ui().WindowPanel->isOpen);
    EXPECT_EQ(window->Get<engine::Text>("Info")->text, "退出游戏？");
    EXPECT_FALSE(window->Get("Video")->activeSelf()) << "quitting costs no video";
    button("WindowPanel", close)->Press();
    EXPECT_FALSE(ui().WindowPanel->isOpen);
    EXPECT_TRUE(ui().LoadingPanel->isOpen);
    EXPECT_FALSE(engine::Application::quitRequested());
  }
  button("LoadingPanel", "Quit")->Press();
  button("WindowPanel", "Confirm")->Press();
  EXPECT_TRUE(engine::Application::quitRequested());
  engine::Application::ResetQuit();

  button("LoadingPanel", "StartBtn")->Press();
  EXPECT_TRUE(ui().LevelPanel->isOpen);
  EXPECT_FALSE(ui().LoadingPanel->isOpen);
  EXPECT_FALSE(ui().WindowPanel->isOpen);
}

}  // namespace
