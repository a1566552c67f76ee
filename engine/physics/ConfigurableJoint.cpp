/*
 * Exposes a joint's settings to reflection, registers the joint with the physics world while it is
 * enabled, and reads back its measured position and angles. The settings are only declared here;
 * this code does not apply them to Bullet. The readings come from the Bullet constraint in the
 * joint's record and are zero as long as there is none.
 */
#include "engine/physics/ConfigurableJoint.h"

#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/reflect/Class.h"
#include "engine/scene/GameObject.h"

namespace engine {

// A void parent: this is a plain value used inside the joint's fields, not a component.
TIPTOE_REFLECT(JointDrive, void) {
  t.field("positionSpring", &JointDrive::positionSpring);
  t.field("positionDamper", &JointDrive::positionDamper);
  t.field("maximumForce", &JointDrive::maximumForce);
}

TIPTOE_REFLECT(SoftJointLimit, void) {
  t.field("limit", &SoftJointLimit::limit);
  t.field("bounciness", &SoftJointLimit::bounciness);
}

TIPTOE_REFLECT(ConfigurableJoint, Component) {
  t.field("connectedBody", &ConfigurableJoint::connectedBody);
  t.field("anchor", &ConfigurableJoint::anchor);
  t.field("connectedAnchor", &ConfigurableJoint::connectedAnchor);
  t.field("autoConfigureConnectedAnchor", &ConfigurableJoint::autoConfigureConnectedAnchor);
  t.field("axis", &ConfigurableJoint::axis);
  t.field("secondaryAxis", &ConfigurableJoint::secondaryAxis);
  t.field("enableCollision", &ConfigurableJoint::enableCollision);
  t.field("xMotion", &ConfigurableJoint::xMotion);
  t.field("yMotion", &ConfigurableJoint::yMotion);
  t.field("zMotion", &ConfigurableJoint::zMotion);
  t.field("angularXMotion", &ConfigurableJoint::angularXMotion);
  t.field("angularYMotion", &ConfigurableJoint::angularYMotion);
  t.field("angularZMotion", &ConfigurableJoint::angularZMotion);
  t.field("linearLimit", &ConfigurableJoint::linearLimit);
  t.field("lowAngularXLimit", &ConfigurableJoint::lowAngularXLimit);
  t.field("highAngularXLimit", &ConfigurableJoint::highAngularXLimit);
  t.field("angularYLimit", &ConfigurableJoint::angularYLimit);
  t.field("angularZLimit", &ConfigurableJoint::angularZLimit);
  t.field("xDrive", &ConfigurableJoint::xDrive);
  t.field("yDrive", &ConfigurableJoint::yDrive);
  t.field("zDrive", &ConfigurableJoint::zDrive);
  t.field("angularXDrive", &ConfigurableJoint::angularXDrive);
  t.field("angularYZDrive", &ConfigurableJoint::angularYZDrive);
  t.field("slerpDrive", &ConfigurableJoint::slerpDrive);
  t.field("rotationDriveMode", &ConfigurableJoint::rotationDriveMode);
  t.field("targetPosition", &ConfigurableJoint::targetPosition);
  t.field("targetVelocity", &ConfigurableJoint::targetVelocity);
  t.field("targetRotation", &ConfigurableJoint::targetRotation);
  t.field("targetAngularVelocity", &ConfigurableJoint::targetAngularVelocity);
  // Computed from the constraint at each read, so there is no stored value to set.
  t.readonly("currentPosition", &ConfigurableJoint::currentPosition);
  t.readonly("currentAngles", &ConfigurableJoint::currentAngles);
}

ConfigurableJoint::ConfigurableJoint() = default;

ConfigurableJoint::~ConfigurableJoint() {
  // Without a record there is nothing to take out, so the world is not asked.
  if (record_) PhysicsWorld::Get().RemoveJoint(*this);
}

void ConfigurableJoint::OnEnable() {
  PhysicsWorld::Get().AddJoint(*this);
}

void ConfigurableJoint::OnDisable() {
  PhysicsWorld::Get().RemoveJoint(*this);
}

Rigidbody* ConfigurableJoint::body() const {
  // The physics world's body for this object comes first. When it has none, the Rigidbody
  // component on the same object is used, and the result is null if that is absent too.
  if (physics::BodyActor* actor = PhysicsWorld::Get().BodyOn(gameObject())) return actor->body;
  return gameObject().GetComponent<Rigidbody>();
}

Vector3 ConfigurableJoint::currentPosition() const {
  // Zero therefore also means that no constraint exists, not just that the joint sits at its
  // origin.
  if (!record_ || !record_->constraint) return Vector3(0);
  btGeneric6DofSpring2Constraint& c = *record_->constraint;
  // Brings the constraint's cached frames up to date with where the bodies are now; the getters
  // below only return cached values.
  c.calculateTransforms();
  // Bullet measures from its first body's joint frame to the second's, along the first frame's
  // axes. The minus sign turns that around: an offset of 0.2 on x reads as -0.2.
  return -Vector3(c.getRelativePivotPosition(0), c.getRelativePivotPosition(1),
                  c.getRelativePivotPosition(2));
}

Vector3 ConfigurableJoint::currentAngles() const {
  if (!record_ || !record_->constraint) return Vector3(0);
  btGeneric6DofSpring2Constraint& c = *record_->constraint;
  c.calculateTransforms();
  // Passed on as Bullet computes them, in radians and without the sign change that currentPosition
  // makes. They too are stale unless calculateTransforms runs first.
  return Vector3(c.getAngle(0), c.getAngle(1), c.getAngle(2));
}

}  // namespace engine
