// ConfigurableJoint: ties the Rigidbody on its own object to another body (connectedBody), or to a fixed
// point of the world when there is none, with six degrees of freedom each locked, limited or free, and
// spring-damper drives that pull towards a target position and rotation.
//
//   auto& joint = handle.AddComponent<engine::ConfigurableJoint>();   // the handle has a Rigidbody
//   joint.xDrive = joint.yDrive = joint.zDrive = {200, 20, 1000};      // spring, damper, maximum force
//   joint.connectedBody = &hand_body;                                  // pulls the hand to the handle
//   ...
//   joint.connectedBody = nullptr;                                     // lets go
//
// The joint's frame sits at `anchor` on this body (a point in the object's frame, scale included), with its
// x axis along `axis` and its y axis along `secondaryAxis` (made perpendicular). The connected body's
// point is `connectedAnchor`, in its object's frame, or in the world without a connected body. With
// autoConfigureConnectedAnchor (the default) the connected anchor is recomputed, whenever the joint is
// (re)built, as the point of the connected body that lies at the anchor at that moment, and written back.
//
// Positions and angles are of this body relative to the connected one, in the joint's frame: the linear
// offset of the anchor from the connected anchor, and the turn about x, y, z (applied x, then y, then z)
// from the relative rotation the two had when the joint was built. Limited linear axes keep the offset
// within ±linearLimit.limit (each axis on its own: a box, not a sphere); limited angular axes keep x within
// [lowAngularXLimit, highAngularXLimit] and y, z within ±angularYLimit, ±angularZLimit (degrees; y is
// never allowed past ±90). A limit of 0 locks the axis.
//
// A drive on an axis (positionSpring or positionDamper above 0) adds force
//   spring × (target − position) + damper × (target velocity − velocity), at most maximumForce,
// integrated implicitly, so any stiffness is stable: a very stiff drive behaves like a lock that can be
// overpowered. xDrive, yDrive, zDrive drive the linear axes; angularXDrive the turn about x and
// angularYZDrive the turns about y and z, or slerpDrive all three (rotationDriveMode Slerp, a per-axis
// approximation of a slerp).
//
// The joint is rebuilt when its connected body, anchors, axes, motions or limits change (at the next step);
// drives and targets may change every step at no cost. The two bodies do not collide with each other
// unless enableCollision. Not here: breaking, projection, soft limits (bounciness only).
#pragma once

#include <memory>

#include "engine/base/Math.h"
#include "engine/reflect/Declare.h"
#include "engine/scene/Component.h"

namespace engine {

class Rigidbody;

namespace physics {
struct JointRecord;
}

enum class ConfigurableJointMotion : int { Locked = 0, Limited = 1, Free = 2 };
enum class RotationDriveMode : int { XYAndZ = 0, Slerp = 1 };

struct JointDrive {
  TIPTOE_RECORD(JointDrive)
  float positionSpring = 0;
  float positionDamper = 0;
  float maximumForce = 3.402823e38f;
  bool operator==(const JointDrive&) const = default;
};

struct SoftJointLimit {
  TIPTOE_RECORD(SoftJointLimit)
  float limit = 0;       // metres for linear limits, degrees for angular ones
  float bounciness = 0;  // 0 stops dead at the limit, 1 bounces back at full speed
  bool operator==(const SoftJointLimit&) const = default;
};

class ConfigurableJoint : public Component {
  TIPTOE_CLASS(ConfigurableJoint)

 public:
  ConfigurableJoint();
  ~ConfigurableJoint() override;

  Ref<Rigidbody> connectedBody;
  // From `anchor` to `angularZLimit`: what the joint is built from besides its bodies. The physics compares
  // this block byte for byte each step (JointSync.cpp), so it stays together and holds plain values only.
  Vector3 anchor{0};
  Vector3 connectedAnchor{0};
  bool autoConfigureConnectedAnchor = true;
  Vector3 axis{1, 0, 0};
  Vector3 secondaryAxis{0, 1, 0};
  bool enableCollision = false;

  ConfigurableJointMotion xMotion = ConfigurableJointMotion::Free;
  ConfigurableJointMotion yMotion = ConfigurableJointMotion::Free;
  ConfigurableJointMotion zMotion = ConfigurableJointMotion::Free;
  ConfigurableJointMotion angularXMotion = ConfigurableJointMotion::Free;
  ConfigurableJointMotion angularYMotion = ConfigurableJointMotion::Free;
  ConfigurableJointMotion angularZMotion = ConfigurableJointMotion::Free;

  SoftJointLimit linearLimit;
  SoftJointLimit lowAngularXLimit;
  SoftJointLimit highAngularXLimit;
  SoftJointLimit angularYLimit;
  SoftJointLimit angularZLimit;

  JointDrive xDrive, yDrive, zDrive;
  JointDrive angularXDrive, angularYZDrive, slerpDrive;
  RotationDriveMode rotationDriveMode = RotationDriveMode::XYAndZ;
  // The anchor's offset from the connected anchor that the linear drives aim at, in the joint's frame.
  Vector3 targetPosition{0};
  Vector3 targetVelocity{0};
  // This body's rotation relative to the connected one (from the built pose) that the angular drives aim
  // at, and the rates of the three joint angles they aim at (radians per second).
  Quaternion targetRotation = IdentityRotation();
  Vector3 targetAngularVelocity{0};

  // The body this joint is on (its object's Rigidbody), or null.
  Rigidbody* body() const;
  // The joint's current offset and angles (radians), as defined above; zero while it is not built.
  Vector3 currentPosition() const;
  Vector3 currentAngles() const;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class PhysicsWorld;
  std::unique_ptr<physics::JointRecord> record_;  // while enabled: the built constraint and its inputs
};

}  // namespace engine
