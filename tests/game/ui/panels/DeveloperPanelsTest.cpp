// The developer panels: the meter's tuning sliders, showing and hiding the setting panel, the level jump
// with the texts it refuses, and erasing all progress.
#include "PanelsTestSupport.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace {

using panels_test::PanelsTest;

// Works the tuning sliders, the level jump and the reset as a developer would, and checks the
// shared data behind them: speed_, settings_, levels_ and the stored preferences. SetUp writes the
// tuning values before Launch, because the sliders take their starting positions from them. After
// that, changes flow from slider to data and not back.
class DeveloperPanelsTest : public PanelsTest {
 protected:
  void SetUp() override {
    PanelsTest::SetUp();
    speed_->speed = 0.25f;
    speed_->damp = 1.5f;
    Launch(true);
  }
  SettingPanel& setting() { return *ui().SettingPanel; }
  EditorPanel& editor() { return *ui().EditorPanel; }
};

TEST_F(DeveloperPanelsTest, TheSlidersStartFromTheDataAndWriteEveryMoveBackToIt) {
  EXPECT_EQ(setting().m_speed->value(), 0.25f);
  EXPECT_EQ(setting().m_Speedvalue->text, "0.25");
  EXPECT_EQ(setting().m_damp->value(), 1.5f);
  EXPECT_EQ(setting().m_Dampvalue->text, "1.5");

  setting().m_speed->set_value(2.0f);
  setting().m_damp->set_value(0.1f);
  EXPECT_EQ(speed_->speed, 2.0f);
  EXPECT_EQ(setting().m_Speedvalue->text, "2");
  EXPECT_EQ(speed_->damp, 0.1f);
  EXPECT_EQ(setting().m_Dampvalue->text, "0.1");
  // The slider limits 9 to 5 before the value is written, so the data never receives the 9.
  setting().m_speed->set_value(9.0f);
  EXPECT_EQ(speed_->speed, 5.0f) << "the slider's range bounds the tuning";

  // The next meter step of a running level uses the new gain.
  game().IsGameOver = false;
  game().dragDis = 0.1f;
  engine::Time::BeginFrame(0.0);
  ui().GamePanel->OnUpdate();
  // The drag of 0.1 times the limited gain of 5 gives 0.5; with the earlier gain of 2 it would be
  // 0.2.
  EXPECT_FLOAT_EQ(ui().GamePanel->m_Slider->value(), 0.5f);
}

TEST_F(DeveloperPanelsTest, TheSettingButtonClosesAndReopensThePanelWithTheValuesLastSet) {
  // Opened explicitly so that the first press of the button closes the panel and the second
  // reopens it.
  setting().OnOpen();
  setting().m_damp->set_value(2.5f);
  editor().m_SettingBtn->Press();
  EXPECT_FALSE(setting().isOpen);
  speed_->damp = 0.5f;  // a change elsewhere does not refresh the slider
  editor().m_SettingBtn->Press();
  EXPECT_TRUE(setting().isOpen);
  EXPECT_EQ(setting().m_damp->value(), 2.5f);
  EXPECT_EQ(setting().m_Dampvalue->text, "2.5");
}

TEST_F(DeveloperPanelsTest, TheJumpStartsAnyExistingLevelLockedOrNotAndRefusesOtherTexts) {
  struct Case {
    const char* typed;
    bool starts;
    bool warns;
  };
  // Text that does not give an int, such as a lone minus or a number too large for one, is ignored
  // silently. A number outside levels 1 to 3 is refused with a warning. Levels 2 and 3 start
  // although they are locked.
  const Case cases[] = {
      {"", false, false}, {"-", false, false}, {"99999999999", false, false},
      {"0", false, true}, {"4", false, true},  {"-1", false, true},
      {"3", true, false}, {"2", true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    // Puts each case back on level 1 and the level list, so that a refused text must leave both as
    // they are.
    settings_->Level = 1;
    ui().OpenLevelPanel();
    ClearLog();
    editor().m_ChangeLevel->set_text(c.typed);
    ASSERT_EQ(editor().m_ChangeLevel->text(), c.typed);
    editor().m_TrunBtn->Press();
    // Converted just for texts that start a level, since std::stoi throws on a lone minus or a
    // number beyond int.
    const int level = c.starts ? std::stoi(c.typed) : 1;
    EXPECT_EQ(settings_->Level, level);
    EXPECT_EQ(ui().StartPanel->isOpen, c.starts);
    EXPECT_EQ(ui().LevelPanel->isOpen, !c.starts);
    EXPECT_EQ(Warnings().size(), c.warns ? 1u : 0u);
    if (c.starts) {
      EXPECT_TRUE(levels_[static_cast<size_t>(level - 1)]->IsLock) << "jumping does not unlock";
      const std::vector<std::string> lines = Lines();
      ASSERT_FALSE(lines.empty());
      EXPECT_EQ(lines.back(), std::string("跳转关卡：") + c.typed);
    }
  }
}

TEST_F(DeveloperPanelsTest, ResetErasesTheStoreAndRelocksEveryLevelButTheFirst) {
  LevelMgr::Instance().TurnLevel(2);
  LevelMgr::Instance().SetLevelIsOver();  // level 3 unlocked and current
  // A key unrelated to level progress, to show that the reset empties the whole store.
  engine::PlayerPrefs::SetString("UserAgreement", "1");
  ASSERT_FALSE(levels_[2]->IsLock);
  ui().OpenGameStartPanel();

  editor().m_ResetBtn->Press();
  EXPECT_TRUE(engine::PlayerPrefs::Keys().empty());
  EXPECT_FALSE(levels_[0]->IsLock);
  EXPECT_TRUE(levels_[1]->IsLock);
  EXPECT_TRUE(levels_[2]->IsLock);
  // Level 3 is locked again yet remains current, because the reset changes the locks and the store
  // but not settings_->Level.
  EXPECT_EQ(settings_->Level, 3) << "the current level stays";
  EXPECT_TRUE(ui().StartPanel->isOpen) << "the screen stays";
}

}  // namespace
