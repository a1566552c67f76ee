// Drag handles in a real level: the damped floor movement and its noise, press and release, the held
// handle's bookkeeping, the level-1 drag-start event, the idle pulse.
#include <gtest/gtest.h>

#include <algorithm>

#include "core/DragStartEvent.h"
#include "core/EventMgr.h"
#include "engine/render/Camera.h"
#include "engine/scene/Transform.h"
#include "game/play/PlaySupport.h"
#include "play/Drag.h"

namespace play_test {
namespace {

using engine::Vector2;
using engine::Vector3;

// A screen point whose ray finds no floor.
const Vector2 kOffFloor{-5000, -5000};

// A listener that only counts. On takes the event by reference because that is the signature the
// delegate binds to.
struct EventCounter {
  int count = 0;
  void On(CommonEventArgs&) { ++count; }
};

class DragTest : public PlayTest {
 protected:
  void SetUp() override {
    PlayTest::SetUp();
    StartGame();
  }
  // The point the reach is measured from: the parent of the handle's body part, not the body part
  // itself.
  static Vector3 Anchor(const Drag& h) { return h.target->transform().parent()->position(); }
};

struct ZoneCase {
  const char* name;
  float reachOverMax;  // the proposed reach as a multiple of MaxDistance
  float factor;        // the share of the pointer's movement the handle makes
};

TEST_F(DragTest, MovementAndNoiseAreDampedByTheReachFromTheAnchor) {
  const ZoneCase cases[] = {
      {"within MaxDistance", 0.9f, 1.0f},
      {"beyond MaxDistance", 1.1f, 0.5f},
      {"beyond 1.2 x MaxDistance", 1.3f, 0.1f},
  };
  for (const ZoneCase& c : cases) {
    SCOPED_TRACE(c.name);
    EnterLevel(1);
    Drag& h = Handle("HandL");
    h.Press(Screen(h.transform().position()));
    ASSERT_EQ(game().dragObj.get(), &h);
    const Vector3 start = h.transform().position();
    // movePos is the floor point under the pointer, which need not be where the handle is.
    // Movement is therefore measured from here and added to start.
    const Vector3 from = h.movePos;
    const Vector3 pointer = from + Vector3(0.05f, 0, 0.2f);
    // Works backwards from the move to the limit, so each case lands in its zone whatever the
    // level's geometry. If the proposed position is 1.1 units from the anchor and reachOverMax is
    // 1.1, MaxDistance becomes 1 and the reach is 10 percent over it.
    h.MaxDistance = glm::distance(start + (pointer - from), Anchor(h)) / c.reachOverMax;

    h.DragTo(Screen(pointer));

    const Vector3 hit = h.movePos;
    EXPECT_NEAR(glm::distance(hit, pointer), 0, 1e-3) << "movePos is the new floor point";
    // Taken from the floor point actually hit and not from the one asked for, so the small error
    // of going through screen coordinates does not count against the tighter tolerance.
    const Vector3 delta(hit.x - from.x, 0, hit.z - from.z);
    const Vector3 moved = h.transform().position() - start;
    EXPECT_NEAR(moved.x, delta.x * c.factor, 1e-4);
    EXPECT_NEAR(moved.z, delta.z * c.factor, 1e-4);
    EXPECT_FLOAT_EQ(moved.y, 0) << "dragging never changes the height";
    // The pointer moves about 0.206 units, the length of (0.05, 0.2), and 2.5 times that is 0.515.
    // The three zones therefore expect a noise of about 0.515, 0.258 and 0.052.
    EXPECT_NEAR(game().dragDis, glm::distance(hit, from) * 2.5f * c.factor, 1e-5);

    // A still pointer makes no noise and no movement; a ray off the floor changes nothing at all.
    const Vector3 placed = h.transform().position();
    h.DragTo(Screen(pointer));
    EXPECT_FLOAT_EQ(game().dragDis, 0);
    // A value other than zero, so that "left unchanged" can be told from the zero a still pointer
    // writes.
    const float lastDis = 0.125f;
    game().dragDis = lastDis;
    h.DragTo(kOffFloor);
    EXPECT_EQ(h.transform().position(), placed);
    EXPECT_EQ(h.movePos, hit);
    EXPECT_FLOAT_EQ(game().dragDis, lastDis);
    h.Release();
  }
}

TEST_F(DragTest, PressHoldsTheHandleAndHidesTheOthersReleaseUndoesIt) {
  EnterLevel(1);
  Drag& held = Handle("Head");
  held.Press(Screen(held.transform().position()));
  EXPECT_EQ(game().dragObj.get(), &held);
  // Pressing ties the joint to the body part, which is what lets the handle pull it. The alpha
  // goes from 0.5 to 1 as the sign of being held.
  EXPECT_EQ(held.joint->connectedBody.get(), held.target.get());
  EXPECT_FLOAT_EQ(held.mat->color.a, 1);
  for (const auto& other : game().drags) {
    EXPECT_EQ(other->gameObject().activeSelf(), other.get() == &held) << other->gameObject().name();
  }
  // Makes some noise and moves the handle first. Without this the zero after the release, and the
  // return to the body part, would prove nothing.
  held.DragTo(Screen(held.movePos + Vector3(0, 0, 0.1f)));
  EXPECT_GT(game().dragDis, 0);

  held.Release();
  EXPECT_FALSE(game().dragObj);
  EXPECT_FLOAT_EQ(game().dragDis, 0);
  EXPECT_FALSE(held.joint->connectedBody);
  EXPECT_FLOAT_EQ(held.mat->color.a, 0.5f);
  for (const auto& other : game().drags) {
    EXPECT_TRUE(other->gameObject().activeSelf()) << other->gameObject().name();
    EXPECT_FALSE(other->joint->connectedBody) << "an idle handle never pulls";
  }
  // The handle goes back in its own update and not in Release, so one frame has to pass.
  Frame();
  EXPECT_NEAR(glm::distance(held.transform().position(), held.target->transform().position()), 0, 0.05)
      << "a released handle follows its body part again";
}

TEST_F(DragTest, ASecondPressLeavesTheHeldHandleAndAMissedRayKeepsMovePos) {
  EnterLevel(1);
  Drag& head = Handle("Head");
  Drag& foot = Handle("FootL");
  head.Press(Screen(head.transform().position()));
  // The first press has hidden this handle, but calling Press directly still reaches it. The
  // refusal must therefore come from the handle and not from its being inactive.
  foot.Press(Screen(foot.transform().position()));
  EXPECT_EQ(game().dragObj.get(), &head);
  EXPECT_FALSE(foot.joint->connectedBody);

  const Vector3 end = head.movePos + Vector3(0, 0, 0.1f);
  // Moves movePos away from the first press point, so that keeping it can be told from setting it
  // anew.
  head.DragTo(Screen(end));
  const Vector3 last = head.movePos;
  head.Release();
  head.Press(kOffFloor);
  EXPECT_EQ(game().dragObj.get(), &head) << "the press itself is accepted";
  EXPECT_EQ(head.movePos, last) << "the next drag measures from where the last one ended";
}

struct PressCase {
  const char* name;
  int level;
  bool playing;
  int expectedEvents;  // for two presses, the second while the first handle is held
  bool held;
};

TEST_F(DragTest, PressesAreTakenOnlyWhilePlayRunsAndRaiseTheDragStartEventInLevelOne) {
  // Level 1 counts two events although only the first handle is taken, so the event goes out even
  // for a press that is then refused. Before play starts there is neither an event nor a held
  // handle.
  const PressCase cases[] = {
      {"level 1 playing", 1, true, 2, true},
      {"level 2 playing", 2, true, 0, true},
      {"level 1 before play", 1, false, 0, false},
  };
  for (const PressCase& c : cases) {
    SCOPED_TRACE(c.name);
    EnterLevel(c.level, c.playing);
    EventCounter starts;
    EventMgr::Instance().AddListener(DragStartEvent::EventId,
                                     EventMgr::EventDelegate::Bind(&starts, &EventCounter::On));
    Drag& head = Handle("Head");
    Drag& hand = Handle("HandR");
    head.Press(Screen(head.transform().position()));
    hand.Press(Screen(hand.transform().position()));
    // The counter lives on the stack of this pass, so it has to leave the bus before the pass
    // ends. A delegate bound to the same object and method identifies it.
    EventMgr::Instance().RemoveListener(DragStartEvent::EventId,
                                        EventMgr::EventDelegate::Bind(&starts, &EventCounter::On));
    EXPECT_EQ(starts.count, c.expectedEvents);
    EXPECT_EQ(game().dragObj.get(), c.held ? &head : nullptr);
    head.Release();
  }
}

// The event system's pointers: the drag casts along the event's own ray (one ray per pointer and frame),
// whatever the event's position says; an event made without a main camera has no ray and changes nothing.
TEST_F(DragTest, EventsAreFollowedAlongTheirOwnRay) {
  EnterLevel(1);
  Drag& h = Handle("HandL");
  engine::Camera* camera = engine::Camera::main();
  ASSERT_NE(camera, nullptr);
  const auto event = [&](const Vector3& floor) {
    engine::WorldPointerEvent e;
    // Deliberately contradicts the ray. A handle that cast again from the position would miss the
    // floor, and movePos would stay where it was.
    e.position = kOffFloor;
    e.camera = camera;
    e.ray = camera->ScreenPointToRay(Screen(floor));
    return e;
  };
  h.OnWorldPointerDown(event(h.transform().position()));
  ASSERT_EQ(game().dragObj.get(), &h);

  const Vector3 to = h.movePos + Vector3(0, 0, 0.05f);
  h.OnWorldPointerHold(event(to));
  EXPECT_NEAR(glm::distance(h.movePos, to), 0, 1e-3);
  EXPECT_GT(game().dragDis, 0);

  const Vector3 placed = h.transform().position();
  const Vector3 last = h.movePos;
  // The ray still leads to a new floor point and only the camera is missing, so the null camera
  // alone must stop the movement.
  engine::WorldPointerEvent blind = event(to + Vector3(0, 0, 0.05f));
  blind.camera = nullptr;
  h.OnWorldPointerHold(blind);
  EXPECT_EQ(h.transform().position(), placed);
  EXPECT_EQ(h.movePos, last);
  // Letting go needs no floor point, so even an event without a camera ends the hold.
  h.OnWorldPointerUp(blind);
  EXPECT_FALSE(game().dragObj);
}

TEST_F(DragTest, TheEndOfPlayReleasesAHeldHandleAtItsNextDragFrame) {
  EnterLevel(1);
  Drag& head = Handle("Head");
  const Vector2 at = Screen(head.transform().position());
  // Goes through the input system and not straight to the handle, so the press takes effect only
  // in the next frame.
  Press(at);
  Frame();
  ASSERT_EQ(game().dragObj.get(), &head);
  game().ChangeGameState(GameState::Win);
  // Ending play does not let go by itself. The pointer stays down and moves for one more frame, in
  // which the handle finds play over and releases itself.
  MoveTo(at + Vector2(0, 40));
  Frame();
  EXPECT_FALSE(game().dragObj);
  EXPECT_FALSE(head.joint->connectedBody);
  Lift(at);
  Frame();
}

TEST_F(DragTest, AnIdleHandlePulsesBetweenItsBoundsAtItsSpeed) {
  EnterLevel(1);
  Drag& h = Handle("HandL");
  h.Speed = 1;
  h.nomalScale = Vector3(1);
  h.isbig = true;
  h.transform().set_localScale(Vector3(1));
  float high = 1, low = 1;
  int frames_to_top = -1;
  // At one unit per second and 60 frames per second a frame changes the scale by 1/60. Going from
  // 1 to 1.5 takes about 30 frames and down to 0.8 about 42 more, so 150 frames reach both bounds.
  for (int i = 1; i <= 150; ++i) {
    Frame();
    const float x = h.transform().localScale().x;
    // isbig is true while the handle grows, so the first frame that finds it false marks the top.
    if (frames_to_top < 0 && !h.isbig) frames_to_top = i;
    high = std::max(high, x);
    low = std::min(low, x);
  }
  // The scale turns only after reaching a bound, so it may overshoot by one frame's step.
  EXPECT_NEAR(high, 1.5f, 1.0f / 60 + 1e-4);
  EXPECT_NEAR(low, 0.8f, 1.0f / 60 + 1e-4);
  EXPECT_NEAR(frames_to_top, 30, 1) << "one unit of scale per second";
}

}  // namespace
}  // namespace play_test
