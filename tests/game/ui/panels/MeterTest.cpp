// The noise meter's frame step on the game panel: growth, the loss test before the fall, the fall, the
// clamps, the vibration at one half with its re-arm and cool-down, and the mute switch.
#include <cmath>

#include <nlohmann/json.hpp>

#include "PanelsTestSupport.h"
#include "app/automation/Inspect.h"
#include "engine/ui/Slider.h"

namespace {

using panels_test::PanelsTest;

class MeterTest : public PanelsTest {
 protected:
  void SetUp() override {
    PanelsTest::SetUp();
    Launch();
    game().IsGameOver = false;  // a level is running
  }

  GamePanel& panel() { return *ui().GamePanel; }
  float value() { return panel().m_Slider->value(); }
  void SetValue(float v) { panel().m_Slider->set_value(v); }
  // One meter step of a frame that lasted `dt` seconds, with `drag` as the frame's drag distance.
  void Step(float drag, double dt = engine::Time::kFixedFrameDelta) {
    // Both inputs must be set before OnUpdate reads them. Growth is drag times speed and takes no
    // account of the frame time, while the fall is damp times dt.
    game().dragDis = drag;
    engine::Time::BeginFrame(dt);
    panel().OnUpdate();
  }
};

TEST_F(MeterTest, GrowthIsTestedForTheLossBeforeTheFallAndEveryWriteIsClamped) {
  struct Case {
    const char* name;
    float start, drag, speed, damp;
    double dt;
    bool loses;
    float shown;
  };
  // The largest float under 0.99f. Together with the case at exactly 0.99 it pins the loss test to
  // "at or above", with no gap between the two.
  const float below = std::nextafter(0.99f, 0.0f);
  // In the first case 0.985 + 0.01 gives 0.995, which loses, and the fall of 1 * 0.02 then leaves
  // 0.975. That is under the limit, so a test made after the fall would miss the loss. In the
  // clamp case 0.9 + 5 is cut to 1 before 0.1 comes off; a single clamp at the end would show 1
  // instead of 0.9.
  const Case cases[] = {
      {"reaches 0.995, falls back to 0.975", 0.985f, 0.01f, 1.0f, 1.0f, 0.02, true, 0.975f},
      {"exactly 0.99", 0.99f, 0.0f, 1.0f, 0.0f, 0.02, true, 0.99f},
      {"just below 0.99", below, 0.0f, 1.0f, 0.0f, 0.02, false, below},
      {"growth is drag times speed", 0.2f, 0.1f, 2.0f, 0.0f, 0.02, false, 0.4f},
      {"growth clamps at 1, then falls", 0.9f, 5.0f, 1.0f, 1.0f, 0.1, true, 0.9f},
      {"the fall clamps at 0", 0.01f, 0.0f, 1.0f, 1.0f, 0.1, false, 0.0f},
      {"an empty meter only stays empty", 0.0f, 0.0f, 1.0f, 1.0f, 0.1, false, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A losing case leaves IsGameOver set, which would freeze the meter for the case after it.
    game().IsGameOver = false;
    game().LoseTime = 0;
    speed_->speed = c.speed;
    speed_->damp = c.damp;
    SetValue(c.start);
    Step(c.drag, c.dt);
    EXPECT_EQ(game().LoseTime, c.loses ? 1 : 0);
    EXPECT_EQ(game().IsGameOver, c.loses);
    EXPECT_NEAR(value(), c.shown, 1e-6f);
  }
}

TEST_F(MeterTest, TheMeterStandsStillWhilePlayIsNotRunning) {
  SetValue(0.5f);
  game().IsGameOver = true;
  Step(1.0f);
  EXPECT_EQ(value(), 0.5f);
  EXPECT_EQ(engine::Vibration::Count(), 0);

  // A prop's noise that fills the meter loses at the next step, and from then on nothing moves.
  game().IsGameOver = false;
  // The noise is added to the meter: 0.5 + 0.6 goes past the top.
  panel().SetSliderValue(0.6f);
  EXPECT_TRUE(panel().IsSliderFull());
  Step(0.0f);
  EXPECT_EQ(game().LoseTime, 1);
  // Read after the losing step and not before it, since that step still applies its own fall.
  const float frozen = value();
  Step(0.5f);
  EXPECT_EQ(value(), frozen);
  EXPECT_EQ(game().LoseTime, 1) << "a frozen meter loses only once";

  // The game is still over here, so the reset has to work on a frozen meter.
  panel().ResetSlider();
  EXPECT_EQ(value(), 0.0f);
  EXPECT_FALSE(panel().IsSliderFull());
}

TEST_F(MeterTest, OneVibrationPerUpwardCrossingOfOneHalfUnlessACoolDownRuns) {
  // Without a fall, the value set is the value the step tests against one half.
  speed_->damp = 0.0f;
  struct Case {
    bool cooldown_ends;
    int vibrations;
  };
  for (const Case& c : {Case{true, 2}, Case{false, 1}}) {
    SCOPED_TRACE(c.cooldown_ends ? "cool-down ended in between" : "cool-down still running");
    engine::Vibration::ResetCount();
    game().isSharking = false;
    // This flag on the game manager says that the next crossing may vibrate. It is a different
    // field from the setting of the same name, which is the mute switch.
    game().isCanShark = true;
    // 0.4 lies below one half, 0.6 crosses it and vibrates, 0.7 is no new crossing, 0.45 drops
    // below again and 0.55 crosses a second time. That last crossing counts only when the
    // cool-down has been ended by hand at 0.45.
    for (float v : {0.4f, 0.6f, 0.7f, 0.45f, 0.55f}) {
      if (c.cooldown_ends && v < 0.5f) game().isSharking = false;
      SetValue(v);
      Step(0.0f);
    }
    EXPECT_EQ(engine::Vibration::Count(), c.vibrations);
    EXPECT_FALSE(game().isCanShark) << "disarmed while at or above one half";
  }
}

TEST_F(MeterTest, MutedTheMeterStillGrowsFallsAndLosesButNeverVibratesOrReArms) {
  settings_->isCanShark = false;
  // Starts disarmed, so that a re-arm at 0.1 further down would show.
  game().isCanShark = false;
  SetValue(0.3f);
  Step(0.3f);  // 0.6, then the fall
  EXPECT_NEAR(value(), 0.6f - 1.0f / 60.0f, 1e-6f);
  SetValue(0.1f);
  Step(0.0f);
  EXPECT_EQ(engine::Vibration::Count(), 0);
  EXPECT_FALSE(game().isCanShark) << "below one half while muted does not re-arm";

  // The meter stands at 0.1 - 1/60, about 0.083, so adding 0.95 passes the 0.99 limit.
  Step(0.95f);
  EXPECT_EQ(game().LoseTime, 1);
  EXPECT_EQ(engine::Vibration::Count(), 0);
}

TEST_F(MeterTest, TheDriverReadsTheMeterThroughTheManager) {
  SetValue(0.25f);
  using tiptoe::automation::Request;
  // The dotted field is walked from the manager to its panel, then to the slider and its value.
  const engine::Json get = {{"cmd", "get"}, {"component", "UIMgr"}, {"field", "GamePanel.m_Slider.value"}};
  EXPECT_EQ(tiptoe::automation::GetCommand(Request(get)).get<float>(), 0.25f);
  const engine::Json full = {{"cmd", "call"},
                             {"component", "UIMgr"},
                             {"field", "GamePanel"},
                             {"method", "IsSliderFull"},
                             {"args", engine::Json::array()}};
  EXPECT_EQ(tiptoe::automation::CallCommand(Request(full)), false);
}

}  // namespace
