// Faces: the player's sleeper opens its eyes and blinks once play starts; other faces wake with the room.
#include <gtest/gtest.h>

#include "core/EventMgr.h"
#include "core/WakeUpEvent.h"
#include "game/play/PlaySupport.h"
#include "play/Human.h"
#include "play/HumanFace.h"

namespace play_test {
namespace {

class FaceTest : public PlayTest {
 protected:
  void SetUp() override {
    PlayTest::SetUp();
    StartGame();
  }
  static HumanFace& PlayerFace() { return *Find("Face").GetComponent<HumanFace>(); }
  // Reached through the eyes of the Human component, because looking up "Face" by name gives the
  // player's.
  static HumanFace& OtherFace() {
    return *Find("Human").GetComponent<Human>()->eyes->gameObject().GetComponent<HumanFace>();
  }
};

TEST_F(FaceTest, AWokenFaceOpensItsEyesAndTakesOnTheExpressionInTwentyFrames) {
  EnterLevel(2);
  HumanFace& face = OtherFace();
  ASSERT_FALSE(face.IsPlayer);
  EXPECT_FLOAT_EQ(face.eyesvalue, 100) << "asleep, eyes shut";
  // The states change inside Fire, with no frame in between; the values then move by 5 a frame.
  // After 19 frames the eyes are at 100 - 95 = 5 and the expression at 95, and the twentieth frame
  // brings both to their ends.
  EventMgr::Instance().Fire(WakeUpEvent::EventId, WakeUpEvent());
  EXPECT_EQ(face.eyeState, EyeState::Open);
  EXPECT_EQ(face.faceState, FaceState::Jing);
  Frame(19);
  EXPECT_FLOAT_EQ(face.eyesvalue, 5);
  EXPECT_FLOAT_EQ(face.facevalue, 95);
  Frame();
  EXPECT_FLOAT_EQ(face.eyesvalue, 0);
  EXPECT_FLOAT_EQ(face.facevalue, 100);
  // Twenty more frames show that the values stop at their ends and reach the mesh: shape 0 carries
  // the eyes, shape 1 the expression.
  Frame(20);
  EXPECT_FLOAT_EQ(face.skinned->GetBlendShapeWeight(0), 0);
  EXPECT_FLOAT_EQ(face.skinned->GetBlendShapeWeight(1), 100);
  EXPECT_FALSE(face.IsBlink) << "only the player's face blinks";
}

TEST_F(FaceTest, EachFaceHearsOnlyItsOwnEvent) {
  // Play is not started here, so the player's face is still shut when the wake-up is fired.
  EnterLevel(2, false);
  EventMgr::Instance().Fire(WakeUpEvent::EventId, WakeUpEvent());
  EXPECT_EQ(PlayerFace().eyeState, EyeState::Close) << "a wake-up does not reach the player";
  game().ChangeGameState(GameState::Gaming);
  EXPECT_EQ(PlayerFace().eyeState, EyeState::Open);
  EXPECT_TRUE(PlayerFace().IsBlink);
  EventMgr::Instance().Fire(WakeUpEvent::EventId, WakeUpEvent());
  EnterLevel(2);  // a fresh level: its other face only hears wake-ups
  EXPECT_EQ(OtherFace().eyeState, EyeState::Close);
}

TEST_F(FaceTest, ThePlayersFaceShutsItsEyesAtFiveSecondsAndOpensThemAtFivePointTwo) {
  // Play is started by hand below, so that frame 0 of the table is the start of play.
  EnterLevel(1, false);
  HumanFace& face = PlayerFace();
  game().ChangeGameState(GameState::Gaming);
  // (frame after the start of play, eyes heading to), around each switch, one 60th of a second apart.
  const struct {
    int frame;
    EyeState state;
  } expected[] = {{298, EyeState::Open},  {302, EyeState::Close}, {310, EyeState::Close},
                  {314, EyeState::Open},  {610, EyeState::Open},  {614, EyeState::Close},
                  {622, EyeState::Close}, {626, EyeState::Open}};
  int frame = 0;
  for (const auto& e : expected) {
    // The table's frames count from the start of play, so only the difference is run: 4 frames
    // from 298 to 302.
    Frame(e.frame - frame);
    frame = e.frame;
    EXPECT_EQ(face.eyeState, e.state) << "frame " << frame;
  }
  // At frame 626 the eyes have only just begun to reopen, so some of the shutting is still in the
  // weight.
  EXPECT_GT(face.skinned->GetBlendShapeWeight(0), 0) << "the eyes got partly shut";
}

}  // namespace
}  // namespace play_test
