// The game panel's labels and controls: the level and hint on opening, the clear offer, the sound switch,
// restart, return with its confirmation, and the two rewarded-video offers.
#include "PanelsTestSupport.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

namespace {

using engine::GameObject;
using panels_test::PanelsTest;

class GamePanelTest : public PanelsTest {
 protected:
  GamePanel& panel() { return *ui().GamePanel; }
  WindowPanel& window() { return *ui().WindowPanel; }
  // A level running on the game panel.
  void Play() {
    // The counts of noisy props must already be in place when this runs, because OnOpen decides
    // from them whether the clear button is active.
    panel().OnOpen();
    game().IsGameOver = false;
    // The records are emptied last, so a later Asked or VideoTags finds just what the test's own
    // presses cause and nothing left from opening the panel.
    ClearLog();
    host().ClearCalls();
  }
};

TEST_F(GamePanelTest, OpeningShowsTheLevelAndItsHintAndOffersTheClearOnlyWithNoisyProps) {
  Launch();
  struct Case {
    int level;
    int props;
    const char* shown_level;
    const char* shown_hint;
  };
  // The panel is reopened without being closed, and the prop counts go 0, 2, 0, so the clear
  // button has to appear and then go away again. The levels run out of order for the same reason:
  // a label kept from the pass before would show.
  for (const Case& c :
       {Case{1, 0, "Level 1", "提示 1"}, Case{3, 2, "Level 3", "提示 3"}, Case{2, 0, "Level 2", "提示 2"}}) {
    SCOPED_TRACE(c.level);
    settings_->Level = c.level;
    game().Props.clear();
    for (int i = 0; i < c.props; ++i)
      AddProp("prop" + std::to_string(i));
    panel().OnOpen();
    EXPECT_EQ(panel().m_Level->text, c.shown_level);
    EXPECT_EQ(panel().m_Info->text, c.shown_hint);
    EXPECT_EQ(panel().m_Delete->gameObject().activeSelf(), c.props > 0);
  }
}

TEST_F(GamePanelTest, TheSoundSwitchShowsTheInverseOfTheSettingAndDrivesTheMusic) {
  // Changed before Launch, so that the switch takes up a muted setting when the panel starts.
  settings_->isCanShark = false;
  Launch();
  engine::Toggle& shark = *panel().m_Shark;
  engine::AudioSource& music = *AudioMgr::Instance().bgm;
  EXPECT_TRUE(shark.isOn()) << "muted shows on";
  EXPECT_FALSE(settings_->isCanShark) << "showing the setting does not write it back";

  shark.set_isOn(false);
  EXPECT_TRUE(settings_->isCanShark);
  EXPECT_EQ(music.volume(), 1.0f);
  shark.set_isOn(true);
  EXPECT_FALSE(settings_->isCanShark);
  EXPECT_EQ(music.volume(), 0.0f);
}

TEST_F(GamePanelTest, RestartRebuildsTheLevelWithoutAnAdvertOfItsOwn) {
  Launch();
  Play();
  panel().m_Restart->Press();
  EXPECT_TRUE(ui().StartPanel->isOpen);
  EXPECT_FALSE(panel().isOpen);
  EXPECT_TRUE(game().IsGameOver);
  // Play emptied the recorded calls, so a showInter found here could only come from the press.
  EXPECT_FALSE(Asked("showInter"));
}

TEST_F(GamePanelTest, ReturnAsksForConfirmationAndOnlyTheConfirmLeavesTheLevel) {
  Launch();
  Play();
  panel().m_Return->Press();
  EXPECT_TRUE(Asked("showInter"));
  ASSERT_TRUE(window().isOpen);
  EXPECT_EQ(window().m_Info->text, info_->RetrunInfo);
  EXPECT_FALSE(window().m_Video->activeSelf());

  // The level runs on beneath the window, and cancelling leaves it running.
  panel().m_Slider->set_value(0.3f);
  // With speed and damp at 1 the step adds 0.1 and the fall takes 1/60, so the meter goes from 0.3
  // to about 0.383. A meter stopped by the window would stay at 0.3.
  game().dragDis = 0.1f;
  engine::Time::BeginFrame(engine::Time::kFixedFrameDelta);
  panel().OnUpdate();
  EXPECT_GT(panel().m_Slider->value(), 0.3f);
  window().m_Cancel->Press();
  EXPECT_FALSE(window().isOpen);
  EXPECT_FALSE(game().IsGameOver);
  EXPECT_TRUE(panel().isOpen);

  // Cancelling closed the window, so it takes a second press to bring it back with a fresh action.
  panel().m_Return->Press();
  window().m_Confirm->Press();
  EXPECT_TRUE(ui().LevelPanel->isOpen);
  EXPECT_FALSE(panel().isOpen);
  EXPECT_FALSE(window().isOpen);
  EXPECT_FALSE(window().confirmCallback);
}

TEST_F(GamePanelTest, ClearingAfterARewardedVideoHidesEveryNoisyPropAndTheOffer) {
  Launch();
  for (bool rewarded : {false, true}) {
    SCOPED_TRACE(rewarded ? "rewarded" : "closed early");
    game().Props.clear();
    GameObject& cup = AddProp("cup");
    GameObject& cat = AddProp("cat");
    Play();
    // A window is left open on purpose: the reward has to close it, while a video closed early has
    // to leave it standing.
    ui().OpenWindow([] {}, "?", false);
    panel().m_Delete->Press();
    // VideoTags strips "reward_" from the event's text, so "reward_clear" reads as "clear". Play
    // runs in each pass, so the tag of the first pass is not counted in the second.
    EXPECT_EQ(VideoTags(), std::vector<std::string>{"clear"});
    EXPECT_TRUE(cup.activeSelf()) << "nothing happens before the video ends";
    Video(rewarded);
    EXPECT_EQ(cup.activeSelf(), !rewarded);
    EXPECT_EQ(cat.activeSelf(), !rewarded);
    EXPECT_EQ(panel().m_Delete->gameObject().activeSelf(), !rewarded);
    EXPECT_EQ(window().isOpen, !rewarded);
    EXPECT_EQ(game().Props.size(), 2u) << "the list itself stays";
    EXPECT_FALSE(game().IsGameOver);
  }
}

TEST_F(GamePanelTest, SkippingAfterARewardedVideoPassesTheLevelAndStartsTheNext) {
  Launch();
  Play();
  panel().m_Slider->set_value(0.4f);
  panel().m_TurnBtn->Press();
  EXPECT_EQ(VideoTags(), std::vector<std::string>{"jumpLv"});
  EXPECT_FALSE(window().isOpen) << "no confirmation";

  Video(false);
  EXPECT_EQ(settings_->Level, 1);
  // An unrewarded video must not touch the running level, its meter included.
  EXPECT_EQ(panel().m_Slider->value(), 0.4f);
  EXPECT_FALSE(game().IsGameOver);
  EXPECT_TRUE(panel().isOpen);

  panel().m_TurnBtn->Press();
  Video(true);
  EXPECT_EQ(settings_->Level, 2);
  // levels_ counts from 0 while Level counts from 1, so this is level 2, which BuildData made
  // locked. The saved key is that level's asset name.
  EXPECT_FALSE(levels_[1]->IsLock);
  EXPECT_TRUE(engine::PlayerPrefs::HasKey("Level02"));
  EXPECT_TRUE(ui().StartPanel->isOpen);
  EXPECT_TRUE(game().IsGameOver);
}

}  // namespace
