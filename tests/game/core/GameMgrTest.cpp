// The game state machine against a scene built like the game's: what each state leaves behind, the
// attempt's counters, the revive, the delayed result panels and what a reset cancels, the victory
// effect, the level instance's handles and props, the vibration latch and the developer key.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "common/TransformHelper.h"
#include "core/EventMgr.h"
#include "core/LevelMgr.h"
#include "core/OnEndTirggerEvent.h"
#include "engine/platform/Input.h"
#include "engine/platform/Vibration.h"
#include "engine/scene/Transform.h"
#include "game/ui/GameUiFixture.h"
#include "play/Drag.h"
#include "play/PropBase.h"

namespace {

using game_ui_test::ActiveProbe;
using game_ui_test::GameUiTest;
using Names = std::vector<std::string>;

// Each test begins with the scene built and one frame already run, so GameMgr's own first-frame
// work is over before a test starts to drive the states by hand.
class GameMgrTest : public GameUiTest {
 protected:
  void SetUp() override {
    GameUiTest::SetUp();
    BuildScene({});
    Frame();  // GameMgr's first frame: the title screen
  }

  // Looks the child up through game().LevelPrefab on each call, because a ReStart replaces the
  // level instance and an object kept from before it would dangle. Gives null when there is no
  // level or no such name; the tests dereference the result directly, so they must ask for names
  // the level holds.
  static engine::GameObject* LevelChild(const std::string& name) {
    engine::GameObject* level = game().LevelPrefab.get();
    if (!level) return nullptr;
    engine::Transform* t = TransformHelper::FindChildByName(level->transform(), name);
    return t ? &t->gameObject() : nullptr;
  }
  template <class T>
  static Names NamesOf(const std::vector<engine::Ref<T>>& list) {
    Names out;
    for (const auto& r : list)
      out.push_back(r ? r->gameObject().name() : "<none>");
    return out;
  }
};

TEST_F(GameMgrTest, TheFirstFrameShowsTheTitleAndOnlyGamingAndReStartLetPlayRun) {
  EXPECT_TRUE(ui().LoadingPanel->isOpen) << "Loading before the first frame";
  struct Case {
    int state;
    bool over;
  };
  // The states are plain numbers so that the cast can also carry 7 and -1. The last row repeats
  // state 1 to show that play can start again after values that are no state.
  const Case cases[] = {{0, true}, {1, false}, {2, true}, {3, true},  {4, false},
                        {5, true}, {6, true},  {7, true}, {-1, true}, {1, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.state);
    // The flag is first set to the opposite of what is expected, so a state that leaves it alone
    // fails. For state 1, which expects false, it starts as true.
    game().IsGameOver = !c.over;
    game().ChangeGameState(static_cast<GameState>(c.state));
    EXPECT_EQ(game().IsGameOver, c.over);
  }
}

TEST_F(GameMgrTest, AValueOutsideTheStatesOnlyEndsPlay) {
  game().ChangeGameState(GameState::Start);
  game().ChangeGameState(GameState::Gaming);
  engine::GameObject* level = game().LevelPrefab.get();
  // Drops whatever Start and Gaming told the host, so the empty list checked below speaks for the
  // loop alone.
  host().ClearCalls();
  for (int value : {7, -1, 100}) {
    // Set back on every pass, otherwise the first value would have ended play for the other two as
    // well.
    game().IsGameOver = false;
    game().ChangeGameState(static_cast<GameState>(value));
    EXPECT_TRUE(game().IsGameOver);
  }
  EXPECT_TRUE(ui().GamePanel->isOpen);
  EXPECT_EQ(game().LevelPrefab.get(), level);
  EXPECT_TRUE(Calls().empty());
  // A win or a loss shows its panel after one second, so 1.5 seconds is long enough for a wrongly
  // scheduled panel to appear.
  Seconds(1.5);
  EXPECT_FALSE(ui().GameOverPanel->isOpen);
  EXPECT_FALSE(ui().GameVictoryPanel->isOpen);
}

TEST_F(GameMgrTest, LoseTimeCountsTheLossesOfAnAttemptAndOnlyStartClearsIt) {
  struct Step {
    GameState state;
    int loseTime;
  };
  // The steps run as one sequence and each count is the one after its state. ReStart keeps the 1,
  // the next two losses make it 2 and 3 even with no play between them, Win leaves 3, and Start
  // clears it so that the last loss reads 1 again.
  const Step steps[] = {{GameState::Start, 0},   {GameState::Gaming, 0}, {GameState::Lose, 1},
                        {GameState::ReStart, 1}, {GameState::Lose, 2},   {GameState::Lose, 3},
                        {GameState::Win, 3},     {GameState::Start, 0},  {GameState::Lose, 1}};
  for (const Step& s : steps) {
    game().ChangeGameState(s.state);
    EXPECT_EQ(game().LoseTime, s.loseTime) << static_cast<int>(s.state);
  }
}

TEST_F(GameMgrTest, ReStartRebuildsTheLevelWithoutTheRecordedPropAndStartClearsTheRecord) {
  game().ChangeGameState(GameState::Start);
  // Held as a Ref and not as a raw pointer, because a Ref turns false once its object is
  // destroyed. That lets the test ask about the old instance without touching freed memory.
  engine::Ref<engine::GameObject> first = game().LevelPrefab;
  game().ChangeGameState(GameState::Gaming);
  game().SetHideName("Cup");
  game().ChangeGameState(GameState::Lose);

  game().ChangeGameState(GameState::ReStart);
  EXPECT_FALSE(first) << "the old instance is gone at once, not at the end of the frame";
  ASSERT_TRUE(game().LevelPrefab);
  EXPECT_FALSE(LevelChild("Cup")->activeSelf());
  EXPECT_EQ(game().hideName, "Cup");
  EXPECT_TRUE(ui().GamePanel->isOpen);
  EXPECT_FALSE(game().IsGameOver);
  EXPECT_EQ(NamesOf(game().Props), (Names{"Cup", "Sleeper"})) << "props are collected before the hiding";

  // A name that matches nothing hides nothing.
  game().SetHideName("NoSuchProp");
  game().ChangeGameState(GameState::ReStart);
  // The rebuilt level starts with its props shown, and "NoSuchProp" has replaced "Cup" as the
  // recorded name, so nothing hides the cup this time.
  EXPECT_TRUE(LevelChild("Cup")->activeSelf());

  // A matching name is recorded again first. With "NoSuchProp" still in place the cup would be
  // active after Start whether or not the record had been cleared.
  game().SetHideName("Cup");
  game().ChangeGameState(GameState::Start);
  EXPECT_EQ(game().hideName, "");
  EXPECT_TRUE(LevelChild("Cup")->activeSelf());
  EXPECT_TRUE(ui().StartPanel->isOpen);
}

TEST_F(GameMgrTest, TheLevelsHandlesAreFoundBreadthFirstAndItsPropsInHierarchyOrder) {
  game().ChangeGameState(GameState::Start);
  // HandleHead (depth 2, inactive) before HandleLeg (depth 3); props: noisy and active only.
  EXPECT_EQ(NamesOf(game().drags), (Names{"HandleHead", "HandleLeg"}));
  EXPECT_EQ(NamesOf(game().Props), (Names{"Cup", "Sleeper"}));

  // By the order checked above, drags[1] is HandleLeg, so HandleHead is the one free to change. It
  // began inactive, which is why showing comes before hiding.
  game().dragObj = game().drags[1];
  game().SetDragsActive(true);
  EXPECT_TRUE(LevelChild("HandleHead")->activeSelf());
  game().SetDragsActive(false);
  EXPECT_FALSE(LevelChild("HandleHead")->activeSelf());
  EXPECT_TRUE(LevelChild("HandleLeg")->activeSelf()) << "the held handle stays";
}

TEST_F(GameMgrTest, TheResultPanelsFollowOneSecondLaterOverTheGamePanel) {
  game().ChangeGameState(GameState::Start);
  game().ChangeGameState(GameState::Gaming);
  const int before = level();
  host().ClearCalls();
  game().ChangeGameState(GameState::Win);
  // Read before any frame has run, so the host must hear of the end within the state change
  // itself, while the panel still waits for its second.
  EXPECT_EQ(Calls().front().method, "gameEventLevelEnd");
  EXPECT_EQ(Calls().front().args, (std::vector<std::string>{"1", "True"}));
  Seconds(0.9);
  EXPECT_FALSE(ui().GameVictoryPanel->isOpen);
  // 0.9 and 0.2 seconds add up to 1.1, so the panel must open between the two checks.
  Seconds(0.2);
  EXPECT_TRUE(ui().GameVictoryPanel->isOpen);
  EXPECT_TRUE(ui().GamePanel->isOpen);
  EXPECT_TRUE(ui().LeadPanel->isOpen) << "level 1 has end-of-level steps";
  // The level number moves on together with the delayed panel and not at the moment of the win;
  // the next test relies on this when it cancels the panel and finds the number unchanged.
  EXPECT_EQ(level(), before + 1);

  game().ChangeGameState(GameState::Start);  // level 2 now
  game().ChangeGameState(GameState::Gaming);
  game().ChangeGameState(GameState::Lose);
  Seconds(1.1);
  EXPECT_TRUE(ui().GameOverPanel->isOpen);
  EXPECT_TRUE(ui().GamePanel->isOpen);

  // A loss does not move the level number, so this Start plays level 2 once more, now to be won.
  game().ChangeGameState(GameState::Start);
  game().ChangeGameState(GameState::Gaming);
  game().ChangeGameState(GameState::Win);
  Seconds(1.1);
  EXPECT_FALSE(ui().LeadPanel->isOpen) << "level 2 has no end-of-level steps";
}

TEST_F(GameMgrTest, AStartWithinASecondOfAResultCancelsItsPanelTutorialAndUnlock) {
  for (GameState result : {GameState::Win, GameState::Lose}) {
    SCOPED_TRACE(static_cast<int>(result));
    game().ChangeGameState(GameState::Start);
    game().ChangeGameState(GameState::Gaming);
    const int before = level();
    game().ChangeGameState(result);
    // Stops halfway through the one-second delay. The two seconds after Start then run well past
    // the moment at which a result left pending would have fired.
    Seconds(0.5);
    game().ChangeGameState(GameState::Start);
    Seconds(2);
    EXPECT_FALSE(ui().GameVictoryPanel->isOpen);
    EXPECT_FALSE(ui().GameOverPanel->isOpen);
    EXPECT_FALSE(ui().LeadPanel->isOpen);
    // Matters for the win: had its delayed part still run, the number would have gone up by one.
    // As it did not, the second pass plays the same level as the first.
    EXPECT_EQ(level(), before);
    EXPECT_TRUE(ui().StartPanel->isOpen);
  }
}

TEST_F(GameMgrTest, AWinRestartsTheVictoryEffectUnderTheMainCamera) {
  game().ChangeGameState(GameState::Start);
  ASSERT_EQ(game().victoryEffect.get(), effect_) << "found below the camera's direct children";
  ActiveProbe::log.clear();
  game().ChangeGameState(GameState::Win);
  EXPECT_EQ(ActiveProbe::log, (Names{"FX_shengli1.Enable"}));
  ActiveProbe::log.clear();
  // The effect is still active from the first win, and enabling an active object does nothing. It
  // has to be switched off and on again to replay, hence the two entries in the log.
  game().ChangeGameState(GameState::Win);
  EXPECT_EQ(ActiveProbe::log, (Names{"FX_shengli1.Disable", "FX_shengli1.Enable"}));
  EXPECT_TRUE(effect_->activeSelf());
}

TEST_F(GameMgrTest, AWinWithoutAVictoryEffectIsLoggedAndGoesOn) {
  engine::World::DestroyImmediate(effect_);
  game().ChangeGameState(GameState::Start);
  EXPECT_FALSE(game().victoryEffect);
  ClearLog();
  game().ChangeGameState(GameState::Win);
  const auto lines = Lines();
  EXPECT_NE(std::find(lines.begin(), lines.end(), "空了"), lines.end());
  // The missing effect must not cut the win short: the panel still has to follow after its second.
  Seconds(1.1);
  EXPECT_TRUE(ui().GameVictoryPanel->isOpen);
}

TEST_F(GameMgrTest, TheEndTriggerWinsThroughTheBus) {
  game().ChangeGameState(GameState::Start);
  game().ChangeGameState(GameState::Gaming);
  // No frame runs between this call and the next check, so the event has to reach the game before
  // Fire returns.
  EventMgr::Instance().Fire(OnEndTirggerEvent::EventId, OnEndTirggerEvent());
  EXPECT_TRUE(game().IsGameOver);
  Seconds(1.1);
  EXPECT_TRUE(ui().GameVictoryPanel->isOpen);
}

TEST_F(GameMgrTest, SharkVibratesOnlyWhenArmedAndIdleAndTheCoolDownEndsAfterHalfASecond) {
  struct Case {
    bool sharking;
    bool canShark;
    int vibrations;
  };
  // All four combinations of the two flags; only idle and armed together gives a vibration.
  const Case cases[] = {{false, true, 1}, {true, true, 0}, {false, false, 0}, {true, false, 0}};
  for (const Case& c : cases) {
    engine::Vibration::ResetCount();
    game().isSharking = c.sharking;
    game().isCanShark = c.canShark;
    game().Shark();
    EXPECT_EQ(engine::Vibration::Count(), c.vibrations);
    // A vibration sets isSharking, while a refused call leaves it as it was: true stays true in
    // the second and fourth rows, and false stays false in the third.
    EXPECT_EQ(game().isSharking, c.sharking || c.vibrations > 0);
  }
  // Starts the cool-down by hand from zero. After 0.45 seconds it must still run, and at 0.55 it
  // must be over, with sharkTime back at zero for the next one.
  game().isSharking = true;
  game().sharkTime = 0;
  Seconds(0.45);
  EXPECT_TRUE(game().isSharking);
  Seconds(0.1);
  EXPECT_FALSE(game().isSharking);
  EXPECT_EQ(game().sharkTime, 0);
}

TEST_F(GameMgrTest, ResetAllArmsTheLatchAndLetsGoOfTheHandle) {
  game().ChangeGameState(GameState::Start);
  game().ChangeGameState(GameState::Gaming);
  // Every field checked below first gets a value the reset has to change, so none can pass just by
  // holding its default.
  game().dragObj = game().drags[0];
  game().dragDis = 0.3f;
  game().isCanShark = false;
  game().isSharking = true;
  game().sharkTime = 0.2f;
  game().ChangeGameState(GameState::ReStart);
  EXPECT_FALSE(game().dragObj);
  EXPECT_EQ(game().dragDis, 0);
  EXPECT_TRUE(game().isCanShark);
  EXPECT_FALSE(game().isSharking);
  EXPECT_EQ(game().sharkTime, 0);
}

TEST_F(GameMgrTest, TheUKeyGoesBackToLevelOneWithoutReloading) {
  // Start then shows level 3, so a change to level 1 is visible in the number, while the unchanged
  // instance pointer proves that nothing was loaded for it.
  LevelMgr::Instance().TurnLevel(3);
  game().ChangeGameState(GameState::Start);
  engine::GameObject* shown = game().LevelPrefab.get();
  engine::Input::InjectKey("u", true);
  Frame();
  EXPECT_EQ(level(), 1);
  EXPECT_EQ(game().LevelPrefab.get(), shown);
  EXPECT_TRUE(levels_[1]->IsLock) << "the level manager's reset locked the others again";
}

TEST_F(GameMgrTest, TheDeveloperFlagTurnsDeveloperModeOn) {
  // SetUp has already built a scene without the flag. The world is emptied and the static flag set
  // before the second build, so that the new GameMgr comes up with it.
  engine::World::Reset();
  GameMgr::developerFlag = true;
  BuildScene({});
  EXPECT_TRUE(game().isOpenSetting);
  EXPECT_TRUE(ui().EditorPanel->isOpen);
  EXPECT_TRUE(ui().SettingPanel->isOpen);
}

}  // namespace
