// Scroll views: edges by movement type, inertia, normalized positions and the once-a-frame
// position-changed notification.
#include <cmath>
#include <functional>

#include "engine/reflect/Class.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/ScrollRect.h"
#include "tests/engine/ui/UiTestSupport.h"

namespace uitest {

// Runs a function in its Update (step 6 of the frame).
class Nudger : public engine::Behaviour {
  TIPTOE_CLASS(Nudger)
 public:
  std::function<void()> each_update;
  void Update() override {
    if (each_update) each_update();
  }
};
TIPTOE_REFLECT(Nudger, engine::Behaviour) {}

namespace {

using Movement = engine::ScrollRect::MovementType;

class ScrollView : public UITest {
 protected:
  // A 300×300 view at the centre, content 300 wide and `height` tall pinned to its top; vertical only.
  engine::ScrollRect& Make(float height) {
    view_ = &Element("View", root(), {0, 0}, {300, 300});
    AddImage(*view_);
    view_->AddComponent<engine::RectMask2D>();
    auto& scroll = view_->AddComponent<engine::ScrollRect>();
    content_ = &engine::UI::CreateElement("Content", view_->transform());
    auto& crt = Rt(*content_);
    crt.set_anchorMin({0, 1});
    crt.set_anchorMax({1, 1});
    crt.set_pivot({0.5f, 1});
    crt.set_sizeDelta({0, height});
    scroll.content = &crt;
    scroll.horizontal = false;
    Frame();
    return scroll;
  }
  float ContentY() { return Rt(*content_).anchoredPosition().y; }
  // Drags from the view's centre by `pixels` upwards (negative: down) in `steps` frames; holds.
  void DragBy(float pixels, int steps) {
    Down(270, 480);
    Move(270, 480 + (pixels > 0 ? 10.0f : -10.0f));  // past the threshold: the drag begins here
    for (int i = 1; i <= steps; ++i)
      Move(270,
           480 + (pixels > 0 ? 10.0f : -10.0f) + pixels * static_cast<float>(i) / static_cast<float>(steps));
  }
  void Release() {
    const auto* p = engine::Input::GetPointer(0);
    Up(p->position.x, p->position.y);
  }

  GameObject* view_ = nullptr;
  GameObject* content_ = nullptr;
};

TEST_F(ScrollView, EdgesByMovementType) {
  struct Case {
    Movement movement;
    float pulled_min, pulled_max;  // content y while pulled 100 px past the top
    float settled;                 // a second after the release
  };
  const float full = 100 / 0.75f;  // 100 px in canvas units
  const Case cases[] = {
      {Movement::Clamped, 0, 0, 0},
      {Movement::Elastic, -full * 0.6f, -1, 0},
      {Movement::Unrestricted, -full, -full, -full},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.movement));
    ResetAll();
    UITest::SetUp();
    engine::ScrollRect& scroll = Make(900);
    scroll.movementType = c.movement;
    scroll.inertia = false;
    DragBy(-100, 5);
    EXPECT_GE(ContentY(), c.pulled_min - 1e-3f);
    EXPECT_LE(ContentY(), c.pulled_max + 1e-3f);
    Release();
    Frame(60);
    EXPECT_NEAR(ContentY(), c.settled, 0.05);  // the spring's tail is well under a pixel

    // Within the range every type follows the pointer exactly.
    scroll.set_verticalNormalizedPosition(1);
    Frame();
    DragBy(150, 3);
    EXPECT_NEAR(ContentY(), 200, 1e-3);
    Release();
    Frame(5);
    EXPECT_NEAR(ContentY(), 200, 1e-3);
  }
}

TEST_F(ScrollView, NormalizedPositions) {
  engine::ScrollRect& scroll = Make(900);                   // 600 units of travel
  EXPECT_FLOAT_EQ(scroll.verticalNormalizedPosition(), 1);  // at the top
  struct Case {
    float set, y;
  };
  for (const Case c : {Case{0, 600}, Case{0.5f, 300}, Case{0.25f, 450}, Case{1, 0}}) {
    SCOPED_TRACE(c.set);
    scroll.set_verticalNormalizedPosition(c.set);
    EXPECT_NEAR(ContentY(), c.y, 1e-3);
    EXPECT_NEAR(scroll.normalizedPosition().y, c.set, 1e-5);
  }
  // Content shorter than the view has no travel: it rests where its pivot puts it and reads 0.
  Rt(*content_).set_sizeDelta({Rt(*content_).sizeDelta().x, 100});
  EXPECT_FLOAT_EQ(scroll.verticalNormalizedPosition(), 0);
  scroll.set_verticalNormalizedPosition(0.5f);
  EXPECT_FLOAT_EQ(ContentY(), 0);
}

TEST_F(ScrollView, InertiaDecaysAndStops) {
  for (const bool inertia : {true, false}) {
    SCOPED_TRACE(inertia);
    ResetAll();
    UITest::SetUp();
    engine::ScrollRect& scroll = Make(5000);
    scroll.inertia = inertia;
    DragBy(120, 4);  // 30 px a frame: 2400 units a second
    Release();
    const float released_at = ContentY();
    if (!inertia) {
      Frame(10);
      EXPECT_FLOAT_EQ(ContentY(), released_at);
      EXPECT_EQ(scroll.velocity(), Vector2(0, 0));
      continue;
    }
    float speed = scroll.velocity().y;
    EXPECT_GT(speed, 1000);
    float y = ContentY();
    // Each frame the speed falls by decelerationRate^(1/60) and the content glides on.
    for (int i = 0; i < 60; ++i) {
      Frame();
      EXPECT_NEAR(scroll.velocity().y, speed * std::pow(0.135f, 1.0f / 60), 0.01f * speed);
      EXPECT_GT(ContentY(), y);
      speed = scroll.velocity().y;
      y = ContentY();
    }
    Frame(600);
    EXPECT_EQ(scroll.velocity(), Vector2(0, 0));
    const float stopped = ContentY();
    Frame(5);
    EXPECT_EQ(ContentY(), stopped);
    // A press stops a glide at once.
    scroll.set_velocity({0, 500});
    Down(270, 480);
    EXPECT_EQ(scroll.velocity(), Vector2(0, 0));
    Up(270, 480);
  }
}

TEST_F(ScrollView, PositionChangedAtMostOncePerFrame) {
  engine::ScrollRect& scroll = Make(3000);
  std::vector<int> frames;
  std::vector<float> positions;
  scroll.onValueChanged.AddListener([&](Vector2 p) {
    frames.push_back(engine::Time::frameCount());
    positions.push_back(p.y);
  });
  // Enabled, laid out, still: nothing to report.
  Frame(3);
  EXPECT_TRUE(frames.empty());

  // In one frame: the drag moves the content (step 5), Update moves it again (step 6), inertia after
  // the release moves it at LateUpdate — one notification, with the position at step 8.
  auto& nudger = view_->AddComponent<Nudger>();
  nudger.each_update = [&] {
    Rt(*content_).set_anchoredPosition(Rt(*content_).anchoredPosition() + Vector2(0, 5));
  };
  DragBy(60, 3);
  nudger.each_update = {};
  Release();
  Frame(3);
  const int last = engine::Time::frameCount();
  for (size_t i = 1; i < frames.size(); ++i)
    EXPECT_LT(frames[i - 1], frames[i]);
  EXPECT_GE(frames.size(), 6u);
  EXPECT_NEAR(positions.back(), scroll.verticalNormalizedPosition(), 1e-6);

  // A listener that moves the content hears about it on the next frame, not again in this one.
  scroll.inertia = false;
  scroll.StopMovement();
  Frame();
  frames.clear();
  int echoes = 0;
  scroll.onValueChanged.AddListener([&](Vector2) {
    if (echoes++ < 1) Rt(*content_).set_anchoredPosition(Rt(*content_).anchoredPosition() + Vector2(0, 10));
  });
  Rt(*content_).set_anchoredPosition(Rt(*content_).anchoredPosition() + Vector2(0, 10));
  Frame(3);
  EXPECT_EQ(frames, (std::vector<int>{last + 2, last + 3}));
}

}  // namespace
}  // namespace uitest
