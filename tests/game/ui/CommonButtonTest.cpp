// The game's button through real pointer events: tap, long press timing and its swallowed click, the
// pending long press dropped by leaving, double clicks by click count, and the hover scale.
#include <gtest/gtest.h>

#include <vector>

#include "engine/scene/World.h"
#include "engine/time/Time.h"
#include "engine/time/Timers.h"
#include "engine/time/Tween.h"
#include "engine/ui/UiTestSupport.h"
#include "ui/CommonButton.h"

namespace {

using engine::Vector2;
using engine::Vector3;

// The listeners capture the fixture and add to its members. Long presses are kept as times rather
// than a count, so a test can check the gaps between them as well as their number.
class CommonButtonTest : public uitest::UITest {
 protected:
  void SetUp() override {
    UITest::SetUp();
    // Timers and tweens are held in static state shared by the tests, so leftovers are dropped
    // before the button exists and again in TearDown.
    engine::Timers::CancelAll();
    engine::Tween::KillAll();
    go_ = &Element("Btn", root(), {0, 0}, {200, 100});
    AddImage(*go_);
    button_ = &go_->AddComponent<CommonButton>();
    button_->onClick.AddListener([this] { ++clicks_; });
    button_->OnDoubleClick().AddListener([this] { ++doubles_; });
    button_->OnLongPress().AddListener([this] { presses_.push_back(engine::Time::time()); });
    at_ = At(*go_);
  }
  void TearDown() override {
    engine::Timers::CancelAll();
    engine::Tween::KillAll();
    UITest::TearDown();
  }
  // Runs whole frames at 60 a second, rounded to the nearest: 0.4 gives 24 frames and 1.05 gives
  // 63.
  static void Hold(double seconds) { Frame(static_cast<int>(seconds * 60 + 0.5)); }
  // The mouse cursor, no button down.
  static void Hover(Vector2 at) {
    engine::Input::InjectMouseMove(at.x, at.y);
    Frame();
  }

  engine::GameObject* go_ = nullptr;
  CommonButton* button_ = nullptr;
  Vector2 at_;
  int clicks_ = 0;
  int doubles_ = 0;
  std::vector<float> presses_;
};

TEST_F(CommonButtonTest, ATapClicksOnceAndNeverLongPresses) {
  Down(at_.x, at_.y);
  Hold(0.4);
  Up(at_.x, at_.y);
  Hold(1);
  EXPECT_EQ(clicks_, 1);
  EXPECT_TRUE(presses_.empty());
}

TEST_F(CommonButtonTest, HoldingRepeatsTheLongPressFromSixTenthsOfASecondAndSwallowsTheClick) {
  Down(at_.x, at_.y);
  const float pressed = engine::Time::time();
  Hold(1.05);
  Up(at_.x, at_.y);
  Hold(1);
  // Repeats at 0.6, 0.7, 0.8, 0.9 and 1.0 seconds fit into the 1.05 second hold. The further
  // second after the release adds none, so the release ends the repeat.
  ASSERT_EQ(presses_.size(), 5u);
  // The tolerance is about two frames, because the press time is read after Down has returned.
  EXPECT_NEAR(presses_[0] - pressed, 0.6f, 0.034f);
  for (size_t i = 1; i < presses_.size(); ++i)
    EXPECT_NEAR(presses_[i] - presses_[i - 1], 0.1f, 0.02f);
  EXPECT_EQ(clicks_, 0) << "the click that ends a long press raises nothing";
  EXPECT_FALSE(engine::Timers::IsPending(button_->timer));

  // A long press with no listener still swallows the click; the next press starts afresh.
  button_->OnLongPress().RemoveAllListeners();
  Down(at_.x, at_.y);
  Hold(0.8);
  Up(at_.x, at_.y);
  EXPECT_EQ(clicks_, 0);
  Down(at_.x, at_.y);
  Up(at_.x, at_.y);
  EXPECT_EQ(clicks_, 1);
}

TEST_F(CommonButtonTest, LeavingBeforeHalfASecondDropsThePendingLongPress) {
  Down(at_.x, at_.y);
  Hold(0.3);
  Move(at_.x + 500, at_.y);
  // The pointer comes back while still held down. The full second that follows shows that
  // returning does not start the long press again.
  Move(at_.x, at_.y);
  Hold(1);
  EXPECT_TRUE(presses_.empty());
  Up(at_.x, at_.y);
}

TEST_F(CommonButtonTest, DoubleClicksFollowTheClickCountOnlyWhenSwitchedOn) {
  struct Case {
    bool doubleClick;
    int clicks;
    int doubles;
  };
  // With the switch on, three quick taps give one click and one double click, so one of the taps
  // raises neither. With it off, each tap is a plain click.
  const Case cases[] = {{true, 1, 1}, {false, 3, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.doubleClick);
    button_->IsOpenDoubleClick = c.doubleClick;
    clicks_ = doubles_ = 0;
    for (int i = 0; i < 3; ++i)
      Tap(at_.x, at_.y);  // each within the click window of the previous
    EXPECT_EQ(clicks_, c.clicks);
    EXPECT_EQ(doubles_, c.doubles);
    Hold(0.5);  // the next round starts a new count
  }
}

TEST_F(CommonButtonTest, HoverGrowsTheButtonByItsFactorFromItsCreationScale) {
  engine::GameObject& big = Element("Big", root(), {0, 300}, {100, 100});
  AddImage(big);
  // The scale must be set before the button is added, because the button records the scale it
  // finds at its creation as NomalScale.
  big.transform().set_localScale({2, 2, 2});
  auto& button = big.AddComponent<CommonButton>();
  EXPECT_EQ(button.NomalScale, Vector3(2, 2, 2));
  const Vector2 at = At(big);
  Tap(at.x + 500, at.y);  // the mouse is known to the event system from its first press on
  Hover(at);
  Hold(0.3);
  // The factor of 1.2 applies to the recorded scale: 2 × 1.2 = 2.4.
  EXPECT_NEAR(big.transform().localScale().x, 2.4f, 1e-4f);
  Hover({at.x + 500, at.y});
  Hold(0.3);
  EXPECT_NEAR(big.transform().localScale().x, 2.0f, 1e-4f);

  button.IsClickPlayScale = false;
  Hover(at);
  Hold(0.3);
  EXPECT_EQ(big.transform().localScale(), Vector3(2, 2, 2));
}

TEST_F(CommonButtonTest, ALongPressOutlivesHidingTheButtonButNotDestroyingIt) {
  Down(at_.x, at_.y);
  Hold(0.7);
  ASSERT_EQ(presses_.size(), 1u);
  // The id is copied now because button_ dangles once the object is destroyed, and the last check
  // still needs it.
  const engine::TimerId timer = button_->timer;
  go_->SetActive(false);
  Hold(0.2);
  // The repeats due at 0.7 and 0.8 seconds join the first one, which makes three.
  EXPECT_EQ(presses_.size(), 3u) << "the timer has no owner: hiding does not stop it";
  engine::World::DestroyImmediate(go_);
  Hold(0.3);
  EXPECT_EQ(presses_.size(), 3u);
  EXPECT_FALSE(engine::Timers::IsPending(timer)) << "a destroyed button's timer ends itself";
  Up(at_.x, at_.y);
}

}  // namespace
