#include "engine/platform/Input.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

class InputTest : public ::testing::Test {
 protected:
  void SetUp() override { Input::Reset(); }
  void TearDown() override { Input::Reset(); }
};

// The phase of pointer 0 as one letter a frame: D down, H held, U up, - none.
char Phase(int id = 0) {
  const Pointer* p = Input::GetPointer(id);
  if (!p) return '-';
  return p->phase == PointerPhase::Down ? 'D' : p->phase == PointerPhase::Held ? 'H' : 'U';
}

TEST_F(InputTest, PointerPhasesFrameByFrame) {
  // Each row: the events queued before a frame, then the phase that frame sees.
  const struct {
    std::vector<std::pair<PointerAction, Vector2>> events;
    char phase;
    Vector2 position;
  } frames[] = {
      {{}, '-', {0, 0}},
      {{{PointerAction::Down, {10, 20}}}, 'D', {10, 20}},
      {{}, 'H', {10, 20}},
      {{{PointerAction::Move, {15, 25}}, {PointerAction::Move, {30, 40}}}, 'H', {30, 40}},
      {{{PointerAction::Up, {31, 41}}}, 'U', {31, 41}},
      {{}, '-', {31, 41}},
      // A tap inside one frame: seen as down on one frame and up on the next, never lost.
      {{{PointerAction::Down, {5, 5}}, {PointerAction::Up, {6, 6}}}, 'D', {5, 5}},
      {{}, 'U', {6, 6}},
      {{}, '-', {6, 6}},
      // Released and pressed again before a frame: up now, down on the next.
      {{{PointerAction::Down, {1, 1}}}, 'D', {1, 1}},
      {{{PointerAction::Up, {2, 2}}, {PointerAction::Down, {3, 3}}, {PointerAction::Move, {4, 4}}},
       'U',
       {2, 2}},
      {{}, 'D', {4, 4}},
  };
  int n = 0;
  for (const auto& f : frames) {
    SCOPED_TRACE("frame " + std::to_string(n++));
    for (const auto& [action, at] : f.events)
      Input::InjectPointer(0, action, at.x, at.y);
    Input::Update();
    EXPECT_EQ(Phase(), f.phase);
    EXPECT_EQ(Input::mousePosition(), f.position);
    EXPECT_EQ(Input::GetMouseButtonDown(0), f.phase == 'D');
    EXPECT_EQ(Input::GetMouseButton(0), f.phase == 'D' || f.phase == 'H');
    EXPECT_EQ(Input::GetMouseButtonUp(0), f.phase == 'U');
  }
}

TEST_F(InputTest, PointersAreIndependentAndReportTheirMovement) {
  Input::InjectPointer(1, PointerAction::Down, 100, 100, true);
  Input::InjectPointer(0, PointerAction::Down, 10, 10, true);
  Input::Update();
  ASSERT_EQ(Input::pointers().size(), 2u);
  EXPECT_EQ(Input::pointers()[0].id, 0);  // in id order
  EXPECT_EQ(Input::touchCount(), 2);
  Input::InjectPointer(1, PointerAction::Move, 110, 90);
  Input::InjectPointer(1, PointerAction::Move, 120, 80);
  Input::InjectPointer(0, PointerAction::Up, 10, 10);
  Input::Update();
  EXPECT_EQ(Phase(0), 'U');
  EXPECT_EQ(Phase(1), 'H');
  EXPECT_EQ(Input::GetPointer(1)->delta, Vector2(20, -20));
  Input::Update();
  EXPECT_EQ(Input::GetPointer(1)->delta, Vector2(0, 0));
  EXPECT_EQ(Phase(0), '-');
  // Moving or releasing a pointer that is not down changes nothing; a hover moves the mouse only.
  Input::InjectPointer(3, PointerAction::Up, 1, 1);
  Input::InjectMouseMove(7, 8);
  Input::Update();
  EXPECT_EQ(Input::GetPointer(3), nullptr);
  EXPECT_EQ(Input::mousePosition(), Vector2(7, 8));
  EXPECT_FALSE(Input::InjectPointer(0, "press", 0, 0));
  EXPECT_TRUE(Input::InjectPointer(0, "down", 1, 2));
  Input::Update();
  EXPECT_EQ(Phase(0), 'D');
}

TEST_F(InputTest, KeysByNameAndTypedText) {
  Input::InjectKey("Escape", true);
  Input::InjectKey("U", true);
  Input::InjectKey("U", false);  // a press inside one frame
  Input::InjectText("你");
  Input::Update();
  EXPECT_TRUE(Input::GetKeyDown("escape"));
  EXPECT_TRUE(Input::GetKeyDown("u"));
  EXPECT_TRUE(Input::anyKeyDown());
  EXPECT_FALSE(Input::GetKeyUp("u"));
  EXPECT_EQ(Input::inputString(), "你");

  Input::InjectText("好");
  Input::InjectText("!");
  Input::Update();
  EXPECT_TRUE(Input::GetKey("escape"));
  EXPECT_FALSE(Input::GetKeyDown("escape"));
  EXPECT_TRUE(Input::GetKeyUp("u"));
  EXPECT_FALSE(Input::GetKey("u"));
  EXPECT_EQ(Input::inputString(), "好!");

  Input::InjectKey("AC Back", false);  // the phone's back button is escape
  Input::Update();
  EXPECT_TRUE(Input::GetKeyUp("escape"));
  EXPECT_EQ(Input::inputString(), "");
  Input::Update();
  EXPECT_FALSE(Input::GetKey("escape"));
  EXPECT_FALSE(Input::GetKeyUp("escape"));
}

}  // namespace
}  // namespace engine
