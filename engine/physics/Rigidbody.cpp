/*
 * Connects a scene component to its Bullet body, through the actor that exists while the component
 * is enabled. The settings are plain fields that the world's sync copies into the simulation,
 * while the accessors and force calls here act on the Bullet body directly. Before there is an
 * actor, velocities collect in pending fields and poses come from the transform. Vectors and
 * rotations that are not finite are dropped on entry, so they never reach the solver.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/physics/PhysicsWorld.h"
#include "engine/reflect/Class.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace engine {

TIPTOE_REFLECT(Rigidbody, Component) {
  // Written as a negation so that NaN fails too. Infinity passes here, and SyncBodySettings
  // replaces it with 1e-7.
  t.field("mass", &Rigidbody::mass, [](float mass, ReadContext& ctx) {
    if (!(mass > 0)) ctx.Fail("a mass must be more than 0 kg, got " + Json(mass).dump());
  });
  t.field("drag", &Rigidbody::drag);
  t.field("angularDrag", &Rigidbody::angularDrag);
  t.field("useGravity", &Rigidbody::useGravity);
  t.field("isKinematic", &Rigidbody::isKinematic);
  t.field("constraints", &Rigidbody::constraints);
  t.field("interpolation", &Rigidbody::interpolation);
  t.field("maxAngularVelocity", &Rigidbody::maxAngularVelocity);
  // Going through the setters gives reflected writes the same finite check, axis filter and
  // wake-up as calls from code.
  t.property("velocity", &Rigidbody::velocity, &Rigidbody::set_velocity);
  t.property("angularVelocity", &Rigidbody::angularVelocity, &Rigidbody::set_angularVelocity);
  t.readonly("position", &Rigidbody::position);
  t.readonly("rotation", &Rigidbody::rotation);
  t.readonly("centerOfMass", &Rigidbody::centerOfMass);
  t.readonly("worldCenterOfMass", &Rigidbody::worldCenterOfMass);
  t.readonly("isSleeping", &Rigidbody::IsSleeping);
  // The lambda leaves out the mode, so reflected callers get ForceMode::Force.
  t.method("AddForce", [](Rigidbody& b, const Vector3& force) { b.AddForce(force); });
  t.method("AddTorque", [](Rigidbody& b, const Vector3& torque) { b.AddTorque(torque); });
  t.method("MovePosition", &Rigidbody::MovePosition);
  t.method("MoveRotation", &Rigidbody::MoveRotation);
  t.method("Sleep", &Rigidbody::Sleep);
  t.method("WakeUp", &Rigidbody::WakeUp);
  t.method("IsSleeping", &Rigidbody::IsSleeping);
}

namespace {

using physics::FromBt;
using physics::ToBt;

}  // namespace

Rigidbody::Rigidbody() = default;

Rigidbody::~Rigidbody() {
  if (actor_) PhysicsWorld::Get().RemoveBody(*this);
}

void Rigidbody::OnEnable() {
  PhysicsWorld::Get().AddBody(*this);
}

void Rigidbody::OnDisable() {
  PhysicsWorld::Get().RemoveBody(*this);
}

Vector3 Rigidbody::velocity() const {
  return actor_ ? FromBt(actor_->rigid()->getLinearVelocity()) : pending_velocity_;
}

void Rigidbody::set_velocity(const Vector3& v) {
  if (!physics::Finite(v)) return;
  if (!actor_) {
    pending_velocity_ = v;
    return;
  }
  // Bullet filters forces and impulses by the frozen axes, not a velocity set outright.
  actor_->rigid()->setLinearVelocity(ToBt(v) * actor_->rigid()->getLinearFactor());
  // Without this a sleeping body would keep the new velocity but not move. On a kinematic body the
  // value lasts only until SyncBodyPose writes the velocity of its travel.
  actor_->rigid()->activate(true);
}

Vector3 Rigidbody::angularVelocity() const {
  return actor_ ? FromBt(actor_->rigid()->getAngularVelocity()) : pending_angular_velocity_;
}

void Rigidbody::set_angularVelocity(const Vector3& w) {
  if (!physics::Finite(w)) return;
  if (!actor_) {
    pending_angular_velocity_ = w;
    return;
  }
  // The factor is 0 on a frozen axis and 1 elsewhere: with FreezeRotationY, (1, 2, 3) becomes (1,
  // 0, 3). It dates from the last sync, which filters the spin again when the constraints change.
  actor_->rigid()->setAngularVelocity(ToBt(w) * actor_->rigid()->getAngularFactor());
  actor_->rigid()->activate(true);
}

Vector3 Rigidbody::position() const {
  return actor_ ? actor_->SimulatedPose().position : transform().position();
}

Quaternion Rigidbody::rotation() const {
  return actor_ ? actor_->SimulatedPose().rotation : transform().rotation();
}

Vector3 Rigidbody::centerOfMass() const {
  return actor_ ? FromBt(actor_->com.getOrigin()) : Vector3(0);
}

Vector3 Rigidbody::worldCenterOfMass() const {
  return actor_ ? FromBt(actor_->rigid()->getCenterOfMassPosition()) : transform().position();
}

// Zero for a kinematic body as well, since it is given no mass or inertia in the simulation.
Vector3 Rigidbody::inertiaTensor() const {
  return actor_ ? FromBt(actor_->rigid()->getLocalInertia()) : Vector3(0);
}

void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
  if (!physics::Finite(force)) return;
  if (!actor_) {
    // Not simulated yet: a change of velocity can wait for it, a force acting over a step cannot.
    if (mode == ForceMode::VelocityChange) pending_velocity_ += force;
    // Uses the mass at the time of the call: an impulse of 50 at 4 kg adds 12.5 m/s, and a later
    // change of mass does not rescale it.
    if (mode == ForceMode::Impulse && mass > 0) pending_velocity_ += force / mass;
    return;
  }
  btRigidBody* r = actor_->rigid();
  if (r->isKinematicObject()) return;
  // The mass the simulation holds, which can lag behind the field until the next sync. Scaling by
  // it cancels Bullet's division: at 4 kg an acceleration of 3 becomes a force of 12, and 12 / 4
  // is 3 again.
  const btScalar m = r->getInvMass() > 0 ? 1 / r->getInvMass() : 0;
  switch (mode) {
    case ForceMode::Force:
      r->applyCentralForce(ToBt(force));
      break;
    case ForceMode::Acceleration:
      r->applyCentralForce(ToBt(force) * m);
      break;
    // An impulse changes the velocity at once, while a force accumulates until the step integrates
    // it.
    case ForceMode::Impulse:
      r->applyCentralImpulse(ToBt(force));
      break;
    case ForceMode::VelocityChange:
      r->applyCentralImpulse(ToBt(force) * m);
      break;
  }
  r->activate(true);
}

void Rigidbody::AddTorque(const Vector3& torque, ForceMode mode) {
  // Unlike AddForce, nothing is kept for later: a torque given before the body has an actor is
  // dropped.
  if (!physics::Finite(torque) || !actor_) return;
  btRigidBody* r = actor_->rigid();
  if (r->isKinematicObject()) return;
  // The world inertia turns an angular acceleration into the torque that gives it.
  const btMatrix3x3 inverse = r->getInvInertiaTensorWorld();
  const btVector3 t = ToBt(torque);
  // A singular matrix cannot be inverted, so the mass-independent modes then add no spin.
  const btVector3 scaled = inverse.determinant() != 0 ? inverse.inverse() * t : btVector3(0, 0, 0);
  switch (mode) {
    case ForceMode::Force:
      r->applyTorque(t);
      break;
    case ForceMode::Acceleration:
      r->applyTorque(scaled);
      break;
    case ForceMode::Impulse:
      r->applyTorqueImpulse(t);
      break;
    case ForceMode::VelocityChange:
      r->applyTorqueImpulse(scaled);
      break;
  }
  r->activate(true);
}

void Rigidbody::AddForceAtPosition(const Vector3& force, const Vector3& world_point, ForceMode mode) {
  if (!physics::Finite(force) || !physics::Finite(world_point) || !actor_) return;
  btRigidBody* r = actor_->rigid();
  if (r->isKinematicObject()) return;
  const btScalar m = r->getInvMass() > 0 ? 1 / r->getInvMass() : 0;
  // Bullet wants the point relative to the centre of mass, not to the object's origin. A force (0,
  // 10, 0) at arm (2, 0, 0) gives the torque (0, 0, 20); a zero arm gives none.
  const btVector3 arm = ToBt(world_point) - r->getCenterOfMassPosition();
  switch (mode) {
    case ForceMode::Force:
      r->applyForce(ToBt(force), arm);
      break;
    case ForceMode::Acceleration:
      r->applyForce(ToBt(force) * m, arm);
      break;
    case ForceMode::Impulse:
      r->applyImpulse(ToBt(force), arm);
      break;
    case ForceMode::VelocityChange:
      r->applyImpulse(ToBt(force) * m, arm);
      break;
  }
  r->activate(true);
}

void Rigidbody::MovePosition(const Vector3& world_position) {
  if (!physics::Finite(world_position)) return;
  if (!actor_) {
    transform().set_position(world_position);
    return;
  }
  // Only a request: SyncBodyPose uses it and clears it, so the last call before a sync wins. A
  // rotation not requested keeps its current target or simulated value.
  actor_->move_position = world_position;
}

void Rigidbody::MoveRotation(const Quaternion& world_rotation) {
  const float length = glm::length(world_rotation);
  // The negated test catches NaN as well as a length too small to divide by; the second test
  // catches infinity.
  if (!(length > 1e-6f) || !std::isfinite(length)) return;
  if (!actor_) {
    transform().set_rotation(world_rotation / length);
    return;
  }
  actor_->move_rotation = world_rotation / length;
}

void Rigidbody::Sleep() {
  if (!actor_) return;
  btRigidBody* r = actor_->rigid();
  if (r->isKinematicObject()) return;
  // Cleared so that the body does not resume its old motion when something wakes it.
  r->setLinearVelocity(btVector3(0, 0, 0));
  r->setAngularVelocity(btVector3(0, 0, 0));
  r->setActivationState(ISLAND_SLEEPING);
}

void Rigidbody::WakeUp() {
  if (actor_) actor_->rigid()->activate(true);
}

bool Rigidbody::IsSleeping() const {
  // A kinematic body never counts as asleep once synced, because its activation state is held at
  // DISABLE_DEACTIVATION.
  return actor_ && actor_->rigid()->getActivationState() == ISLAND_SLEEPING;
}

}  // namespace engine
