// The snapping pager and the picture switcher on their authored object, the "how to play" pictures:
// real drags through the event system, page bounds, the one-page step and its tween, and the switcher.
#include <gtest/gtest.h>

#include <string>

#include "engine/assets/Assets.h"
#include "engine/assets/Prefab.h"
#include "engine/platform/PlatformTestSupport.h"
#include "engine/time/Tween.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UiTestSupport.h"
#include "ui/ImageChange.h"
#include "ui/SlideScrollView.h"

namespace {

class PagerTest : public uitest::UITest {
 public:
  void SetUp() override {
    UITest::SetUp();
    engine::Tween::KillAll();
    pictures_ = &engine::Instantiate(
        *engine::Assets::Load<engine::Prefab>("prefabs/ui/levels/HowToPlay.json"), &root());
    pager_ = pictures_->GetComponent<SlideScrollView>();
    ASSERT_NE(pager_, nullptr);
    content_ = pictures_->GetComponent<engine::ScrollRect>()->content.get();
    rest_ = content_->localPosition().x;
    y_ = At(*pictures_).y;
    Frame();
  }
  void TearDown() override {
    engine::Tween::KillAll();
    UITest::TearDown();
  }

  // A drag from one horizontal screen position to another (it begins at the first move), released
  // `dy` pixels below the press.
  void Drag(float from, float to, float dy = 0) {
    Down(from, y_);
    Move((from + to) / 2, y_ + dy);
    Move(to, y_ + dy);
    Up(to, y_ + dy);
  }
  float Page() const { return (rest_ - content_->localPosition().x) / 620.0f; }

  engine::GameObject* pictures_ = nullptr;
  SlideScrollView* pager_ = nullptr;
  engine::RectTransform* content_ = nullptr;
  float rest_ = 0;
  float y_ = 0;
};

TEST_F(PagerTest, EachDragMovesOnePageWithinTheBounds) {
  EXPECT_EQ(pager_->moveOneItemLength, 620.0f) << "cellLength 600 + spaceing 20";
  EXPECT_EQ(pager_->currenIndex, 1);
  struct Case {
    const char* what;
    float from, to, dy;
    int page;    // after the drag
    bool tween;  // whether the release started a page tween
  };
  // Screen pixels: the pager is 450 px wide around x = 270 (a drag may leave the screen).
  const Case cases[] = {
      {"right on page 1", 150, 350, 0, 1, false},
      {"left", 350, 150, 0, 2, true},
      {"left across more than two pages", 490, -600, 0, 3, true},
      {"left on the last page", 350, 150, 0, 3, false},
      {"ending where it began counts as right", 300, 300, 40, 2, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Drag(c.from, c.to, c.dy);
    EXPECT_EQ(pager_->currenIndex, c.page);
    EXPECT_EQ(engine::Tween::activeCount(), c.tween ? 1u : 0u);
    EXPECT_EQ(pager_->currentContentLocalPos.x, rest_ - 620.0f * static_cast<float>(c.page - 1))
        << "the resting place moves at once";
    Frame(30);
    EXPECT_NEAR(Page(), static_cast<float>(c.page - 1), 0.01f);
  }
}

TEST_F(PagerTest, AStepTweensTheContent620UnitsLeftInAFifthOfASecond) {
  Drag(350, 150);
  const float released = content_->localPosition().x;
  EXPECT_LT(released, rest_) << "the drag moved the content with the pointer";
  Frame(6);
  const float halfway = content_->localPosition().x;
  EXPECT_LT(halfway, released);
  EXPECT_GT(halfway, rest_ - 620.0f);
  Frame(7);
  EXPECT_EQ(content_->localPosition().x, rest_ - 620.0f);
  EXPECT_EQ(content_->localPosition().y, pager_->currentContentLocalPos.y);
  EXPECT_EQ(engine::Tween::activeCount(), 0u);
  EXPECT_EQ(pager_->currenIndex, 2);
}

TEST_F(PagerTest, ThePictureSwitcherHidesAndSwitchesWithoutShowingAgain) {
  engine::Transform* face = pictures_->transform().Find("Viewport/Content/Quiet/Face");
  ASSERT_NE(face, nullptr);
  auto* change = face->gameObject().GetComponent<ImageChange>();
  auto* image = face->gameObject().GetComponent<engine::Image>();
  ASSERT_EQ(change->sprites.size(), 2u);

  change->ChangeImage(1);
  EXPECT_EQ(image->sprite.get(), change->sprites[1].get());
  change->ChangeImage(-1);
  EXPECT_FALSE(face->gameObject().activeSelf());
  change->ChangeImage(0);
  EXPECT_EQ(image->sprite.get(), change->sprites[0].get());
  EXPECT_FALSE(face->gameObject().activeSelf()) << "showing a picture does not show the object";

  engine::platform_test::LogRecorder log;
  change->ChangeImage(2);
  EXPECT_EQ(image->sprite.get(), change->sprites[0].get());
  ASSERT_EQ(log.lines.size(), 1u);
  EXPECT_EQ(log.lines[0].text, "ImageChange: Face has no picture 2 (it has 2)");
}

}  // namespace
