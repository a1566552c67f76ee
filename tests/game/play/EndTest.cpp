// The goal test: the exit compared with the body part tagged "End", while play runs.
#include <gtest/gtest.h>

#include "core/EventMgr.h"
#include "core/OnEndTirggerEvent.h"
#include "engine/scene/Transform.h"
#include "game/play/PlaySupport.h"
#include "play/Drag.h"
#include "play/End.h"
#include "ui/UIMgr.h"

namespace play_test {
namespace {

using engine::Vector3;

// The fixture binds this by address, so it has to outlive its place in the listener list.
struct Counter {
  int count = 0;
  void On(CommonEventArgs&) { ++count; }
};

class EndTest : public PlayTest {
 protected:
  void SetUp() override {
    PlayTest::SetUp();
    StartGame();
    EventMgr::Instance().AddListener(OnEndTirggerEvent::EventId,
                                     EventMgr::EventDelegate::Bind(&ends_, &Counter::On));
  }
  // Unbinds the same object and method that SetUp bound, before ends_ is destroyed; the event
  // manager is shared and would otherwise keep a pointer to a dead counter.
  void TearDown() override {
    EventMgr::Instance().RemoveListener(OnEndTirggerEvent::EventId,
                                        EventMgr::EventDelegate::Bind(&ends_, &Counter::On));
    PlayTest::TearDown();
  }
  Counter ends_;
};

struct GoalCase {
  const char* name;
  // Subtracted from the exit's position to place the part: {0, 0, -1} puts the part one unit
  // beyond the exit in z. Normalising {1, 0, 0.14} gives a z of about 0.139, and {1, 0, 0.16}
  // about 0.158, so these two rows straddle the limit.
  Vector3 exitFromPart;  // exit − part
  bool passes;
};

TEST_F(EndTest, ThePartPassesOnceTheExitIsNoLongerAheadOfIt) {
  const GoalCase cases[] = {
      {"at the exit", {0, 0, 0}, true},
      {"past the exit", {0, 0, -1}, true},
      {"beside the exit", {1, 0, 0}, true},
      {"normalised z just below 0.15", {1, 0, 0.14f}, true},
      {"normalised z just above 0.15", {1, 0, 0.16f}, false},
      {"before the exit", {0, 0.2f, 1}, false},
  };
  EnterLevel(1);
  End& end = *Find("Exit").GetComponent<End>();
  EXPECT_EQ(end.player.get(), &Find("Hips")) << "the tagged body part, found before the first frame";
  // A bare object takes the place of the hips, so each case can set the exact offset.
  engine::GameObject& part = engine::GameObject::Create("Part");
  end.player = &part;
  for (const GoalCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A passing case leaves the game over, so play is started again each time; the failing rows
    // come after passing ones and expect IsGameOver to be false.
    game().ChangeGameState(GameState::Gaming);
    part.transform().set_position(end.transform().position() - c.exitFromPart);
    // The counter runs on through all the cases, so each one looks only at the difference.
    const int before = ends_.count;
    Frame();
    EXPECT_EQ(ends_.count - before, c.passes ? 1 : 0);
    EXPECT_EQ(game().IsGameOver, c.passes) << "the event wins the level";
    Frame();
    EXPECT_EQ(ends_.count - before, c.passes ? 1 : 0) << "raised once: the win ends play";
  }
}

TEST_F(EndTest, NoGoalWhilePlayIsNotRunning) {
  EnterLevel(1, false);
  End& end = *Find("Exit").GetComponent<End>();
  end.player = &Find("Hips");
  // This is the zero offset that passes during play, so only the state of the game can hold the
  // event back.
  Find("Hips").transform().set_position(end.transform().position());
  Frame(3);
  EXPECT_EQ(ends_.count, 0);
}

// What counts is shown only while a handle is held: a level ring round the hips, and the line.
TEST_F(EndTest, TheCountedPartAndItsLineShowWhileAHandleIsHeld) {
  EnterLevel(1);
  engine::GameObject& mark = Find("PartMark");
  engine::GameObject& line = Find("Line");
  Frame();
  EXPECT_FALSE(mark.activeInHierarchy());
  EXPECT_FALSE(line.activeInHierarchy());

  Drag& hand = Handle("HandL");
  hand.Press(Screen(hand.transform().position()));
  ASSERT_EQ(game().dragObj.get(), &hand);
  Frame();
  EXPECT_TRUE(mark.activeInHierarchy());
  EXPECT_TRUE(line.activeInHierarchy());
  // Read after the frame, so the mark is compared with where the hips lie now.
  const Vector3 hips = Find("Hips").transform().position();
  EXPECT_LT(glm::distance(mark.transform().position(), hips), 1e-4f);
  const Vector3 up = mark.transform().up();
  EXPECT_NEAR(up.y, 1.0f, 1e-4f) << "level, however he lies";
  // Only z is compared, the axis the goal is judged along.
  EXPECT_NEAR(line.transform().position().z, Find("Exit").transform().position().z, 1e-4f);

  hand.Release();
  ASSERT_FALSE(game().dragObj);
  Frame();
  EXPECT_FALSE(mark.activeInHierarchy());
  EXPECT_FALSE(line.activeInHierarchy());
}

}  // namespace
}  // namespace play_test
