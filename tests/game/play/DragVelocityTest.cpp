// The velocity handle: a press starts a drive that sets the body's velocity to 100 × the offset to the
// point under the pointer's total movement since the press; release stops it.
#include <gtest/gtest.h>

#include "engine/physics/Colliders.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Transform.h"
#include "engine/ui/RectLayout.h"
#include "game/play/PlaySupport.h"
#include "play/Drag.h"
#include "play/DragVelocity.h"
#include "ui/UIMgr.h"

namespace play_test {
namespace {

using engine::Vector2;
using engine::Vector3;

class DragVelocityTest : public PlayTest {
 protected:
  void SetUp() override {
    PlayTest::SetUp();
    StartGame();
    EnterLevel(1);
    engine::GameObject& o = engine::GameObject::Create("Grip");
    o.transform().SetParent(&level().transform());
    o.transform().set_position({-1.5f, 0.3f, 3.0f});
    // Collider, renderer and body are in place before DragVelocity joins them, and the frame at
    // the end of SetUp runs before a test uses mats or rigidbodys.
    o.AddComponent<engine::SphereCollider>().radius = 0.2f;
    o.AddComponent<engine::MeshRenderer>().material().color.a = 0.5f;
    // Without gravity the drive alone accounts for the velocities measured below.
    o.AddComponent<engine::Rigidbody>().useGravity = false;
    handle_ = &o.AddComponent<DragVelocity>();
    Frame();
  }
  // Redoes the drive's sum: shift the press point by the offset in pixels, turn it back into a
  // world point and take 100 times the way there. The z of oriScreenPos carries the depth, so the
  // aim stays as far from the camera as the handle was when pressed.
  Vector3 Expected(const Vector3& screen_offset) const {
    const Vector3 aim = engine::Camera::main()->ScreenToWorldPoint(handle_->oriScreenPos + screen_offset);
    return (aim - handle_->transform().position()) * 100.0f;
  }
  DragVelocity* handle_ = nullptr;
};

TEST_F(DragVelocityTest, ThePressStartsTheDriveAndHidesTheDragHandles) {
  const Vector3 at = handle_->transform().position();
  handle_->Press(Screen(at));
  EXPECT_TRUE(handle_->IsDrag);
  EXPECT_NEAR(glm::distance(handle_->oriScreenPos, engine::Camera::main()->WorldToScreenPoint(at)), 0, 1e-3);
  EXPECT_FLOAT_EQ(handle_->mats->color.a, 1);
  for (const auto& drag : game().drags)
    EXPECT_FALSE(drag->gameObject().activeSelf());
  EXPECT_FALSE(game().dragObj) << "not a held Drag handle";

  // A point 0.01 away is chased at 1 unit per second.
  handle_->transform().set_position(at + Vector3(0.01f, 0, 0));
  // Called directly, so no physics step moves the body before the velocity is read. The pointer
  // has not moved, so the aim is still the old place, and a handle shifted towards +x is driven
  // towards -x.
  handle_->FixedUpdate();
  EXPECT_NEAR(glm::length(handle_->rigidbodys->velocity()), 1.0f, 0.01f);
  EXPECT_NEAR(handle_->rigidbodys->velocity().x, -1.0f, 0.01f);
}

TEST_F(DragVelocityTest, TheDriveFollowsThePointersTotalMovementSinceThePressUntilRelease) {
  const Vector2 at = Screen(handle_->transform().position());
  Press(at);
  Frame();
  ASSERT_TRUE(handle_->IsDrag);
  MoveTo(at + Vector2(40, 0));
  Frame();
  handle_->FixedUpdate();
  EXPECT_NEAR(glm::distance(handle_->rigidbodys->velocity(), Expected({40, 0, 0})), 0, 0.05f);
  // mousePos holds the pointer in pixels with z at 0, unlike oriScreenPos, whose z is a depth.
  EXPECT_EQ(handle_->mousePos, Vector3(at.x + 40, at.y, 0));
  Frame();  // the pointer rests: the aim stays 40 pixels from the press
  handle_->FixedUpdate();
  EXPECT_NEAR(glm::distance(handle_->rigidbodys->velocity(), Expected({40, 0, 0})), 0, 0.05f);

  Lift(at + Vector2(40, 0));
  Frame();
  EXPECT_FALSE(handle_->IsDrag);
  // A velocity the drive would have overwritten; only a stopped drive leaves it at 2 along z.
  handle_->rigidbodys->set_velocity({0, 0, 2});
  handle_->FixedUpdate();
  EXPECT_EQ(handle_->rigidbodys->velocity(), Vector3(0, 0, 2)) << "the body keeps its last velocity";
  EXPECT_FLOAT_EQ(handle_->mats->color.a, 1) << "release changes nothing else";
  EXPECT_FALSE(game().drags[0]->gameObject().activeSelf());
}

TEST_F(DragVelocityTest, APressOverTheInterfaceIsIgnored) {
  auto* button = dynamic_cast<engine::RectTransform*>(&UIMgr::Instance().GamePanel->m_Restart->transform());
  ASSERT_NE(button, nullptr);
  const Vector2 over = engine::RectLayout::ScreenCenter(*button);
  // The pointer has to be down over the button for a frame, so that the event system knows it is
  // on the interface.
  Press(over);
  Frame();
  // Then the handle is pressed directly, so the refusal must come from its own check and not from
  // the button catching the event first.
  handle_->Press(over, 0);
  EXPECT_FALSE(handle_->IsDrag);
}

}  // namespace
}  // namespace play_test
