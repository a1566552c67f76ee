// Joints: building each ConfigurableJoint's btGeneric6DofSpring2Constraint and driving its motors.
//
// Drives are implicit spring-dampers. Bullet's own springs are explicit (it caps their stiffness to stay
// stable, and has no force limit), so each step computes the impulse of an implicit Euler step of
//   F = k (target - x) + d (v_target - v)
// on the axis's effective mass m, with x and v predicted at the end of the step:
//   P = h m (-k e - k h v - d (v - v_target)) / (m + h d + h² k),   e = x - target,
// clamps it to maximumForce × h and has the axis's motor deliver exactly that impulse (a motor that wants
// an unreachable speed, allowed |P|). Any stiffness is then stable: very stiff drives act like locks.
// The drive of a joint whose bodies are awake is set inside Bullet's solver, where the joint's frames and
// angles are worked out anyway (JointConstraint::getInfo1), from the velocities the sync found.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>
#include <span>

#include "engine/base/Log.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace engine {

namespace {

using physics::BodyActor;
using physics::JointKey;
using physics::JointRecord;
using physics::Pose;
using physics::ToBt;

constexpr float kStopErp = 0.6f;       // how much of a limit's violation is corrected per step
constexpr float kUnreachable = 1e6f;   // a motor speed no joint reaches: the force limit decides
constexpr float kMaxYAngle = 89.0f;    // the middle Euler angle must stay short of ±90 degrees
constexpr float kRestImpulse = 1e-5f;  // a drive pushing less than this lets its bodies fall asleep

float Radians(float degrees) {
  return degrees * std::numbers::pi_v<float> / 180;
}

// The joint's axes in its body's frame: x along `axis`, y along `secondary` made perpendicular, z = x × y.
Quaternion JointFrame(const Vector3& axis, const Vector3& secondary) {
  Vector3 x = glm::length(axis) > 1e-6f ? glm::normalize(axis) : Vector3(1, 0, 0);
  Vector3 y = secondary - x * glm::dot(x, secondary);
  if (glm::length(y) < 1e-6f) y = glm::cross(std::abs(x.y) < 0.9f ? Vector3(0, 1, 0) : Vector3(1, 0, 0), x);
  y = glm::normalize(y);
  const Vector3 z = glm::cross(x, y);
  return glm::normalize(glm::quat_cast(glm::mat3(x, y, z)));
}

Vector3 SafeDivide(const Vector3& v, const Vector3& s) {
  auto div = [](float a, float b) { return std::abs(b) > 1e-12f ? a / b : 0.0f; };
  return {div(v.x, s.x), div(v.y, s.y), div(v.z, s.z)};
}

// What a joint's constraint is built from: `f(copy, input)` for each input with its copy in the key, in
// one order for making a key and for checking one.
template <class Key, class F>
void EachKeyInput(Key& key, const ConfigurableJoint& j, const BodyActor* a, const BodyActor* b, F&& f) {
  f(key.a, a);
  f(key.a_generation, a ? a->generation : 0);
  f(key.b, b);
  f(key.b_generation, b ? b->generation : 0);
  f(key.connected, static_cast<bool>(j.connectedBody));
  f(key.anchor, j.anchor);
  f(key.connected_anchor, j.connectedAnchor);
  f(key.axis, j.axis);
  f(key.secondary, j.secondaryAxis);
  f(key.auto_anchor, j.autoConfigureConnectedAnchor);
  f(key.collide, j.enableCollision);
  const ConfigurableJointMotion motions[6] = {j.xMotion,        j.yMotion,        j.zMotion,
                                              j.angularXMotion, j.angularYMotion, j.angularZMotion};
  for (int i = 0; i < 6; ++i)
    f(key.motions[i], static_cast<int>(motions[i]));
  const SoftJointLimit* limits[5] = {&j.linearLimit, &j.lowAngularXLimit, &j.highAngularXLimit,
                                     &j.angularYLimit, &j.angularZLimit};
  for (int i = 0; i < 5; ++i) {
    f(key.limits[i], limits[i]->limit);
    f(key.bounces[i], limits[i]->bounciness);
  }
}

JointKey MakeKey(const ConfigurableJoint& j, const BodyActor* a, const BodyActor* b) {
  JointKey key;
  EachKeyInput(key, j, a, b, [](auto& copy, const auto& input) { copy = input; });
  return key;
}

// The key still describes the joint: the same as MakeKey(j, a, b) == key, without making one.
bool KeyHolds(const JointKey& key, const ConfigurableJoint& j, const BodyActor* a, const BodyActor* b) {
  bool holds = true;
  EachKeyInput(key, j, a, b,
               [&holds](const auto& copy, const auto& input) { holds = holds && copy == input; });
  return holds;
}

// The joint's own inputs of its key but the connected body: its fields from `anchor` to `angularZLimit`,
// declared together in that order.
std::span<const unsigned char> KeyFields(const ConfigurableJoint& j) {
  return {reinterpret_cast<const unsigned char*>(&j.anchor),
          reinterpret_cast<const unsigned char*>(&j.angularZLimit + 1)};
}

// Keeps the joint's key fields as they are now, byte for byte, for KeyStands.
void KeepKeyFields(JointRecord& r, const ConfigurableJoint& j, const BodyActor* a, const BodyActor* b) {
  const std::span<const unsigned char> fields = KeyFields(j);
  // A key that does not hold as soon as it is made (a NaN equals nothing) is checked the long way, so the
  // joint is rebuilt at every step as before.
  r.fields_kept = fields.size() <= r.fields.size() && KeyHolds(r.key, j, a, b);
  if (r.fields_kept) std::memcpy(r.fields.data(), fields.data(), fields.size());
}

// KeyHolds, when the fields read the same bytes as they were kept: equal bytes are equal values (a NaN
// was ruled out when they were kept). False says nothing: other bytes may still be equal values
// (0 and -0).
bool KeyStands(const JointRecord& r, const ConfigurableJoint& j, const BodyActor* a, const BodyActor* b,
               bool connected) {
  const JointKey& key = r.key;
  if (!r.fields_kept || key.a != a || key.b != b || key.connected != connected) return false;
  if (key.a_generation != (a ? a->generation : 0) || key.b_generation != (b ? b->generation : 0))
    return false;
  const std::span<const unsigned char> fields = KeyFields(j);
  return std::memcmp(fields.data(), r.fields.data(), fields.size()) == 0;
}

// [lower, upper] for one axis; lower > upper frees it, lower == upper locks it there.
void AxisRange(ConfigurableJointMotion motion, float low, float high, float& lower, float& upper) {
  switch (motion) {
    case ConfigurableJointMotion::Locked:
      lower = upper = 0;
      return;
    case ConfigurableJointMotion::Limited:
      if (!std::isfinite(low) || !std::isfinite(high)) low = high = 0;
      lower = std::min(low, high);
      upper = std::max(low, high);
      return;
    case ConfigurableJointMotion::Free:
    default:
      lower = 1;
      upper = -1;
      return;
  }
}

bool Drives(const JointDrive& d) {
  return (d.positionSpring > 0 || d.positionDamper > 0) && d.maximumForce > 0;
}

// The implicit spring-damper impulse of the opening comment; `inverse_mass` is the axis's 1/m.
float DriveImpulse(const JointDrive& d, float error, float rate, float target_rate, float inverse_mass,
                   float h) {
  if (!(inverse_mass > 0) || !std::isfinite(error) || !std::isfinite(rate)) return 0;
  const float m = 1 / inverse_mass;
  const float k = std::isfinite(d.positionSpring) ? std::max(0.0f, d.positionSpring) : 0;
  const float c = std::isfinite(d.positionDamper) ? std::max(0.0f, d.positionDamper) : 0;
  const float tv = std::isfinite(target_rate) ? target_rate : 0;
  const float impulse = h * m * (-k * error - k * h * rate - c * (rate - tv)) / (m + h * c + h * h * k);
  const float limit = std::isfinite(d.maximumForce) ? d.maximumForce * h : 3.4e38f;
  return std::clamp(impulse, -limit, limit);
}

// The motor of axis `index` (0-2 linear, 3-5 angular): Bullet's own fields, the ones enableMotor,
// setTargetVelocity and setMaxMotorForce write, reached without a library call for each.
struct Motor {
  bool& enabled;
  btScalar& velocity;
  btScalar& force;
};
Motor MotorOf(btGeneric6DofSpring2Constraint& c, int index) {
  if (index < 3) {
    btTranslationalLimitMotor2& m = *c.getTranslationalLimitMotor();
    return {m.m_enableMotor[index], m.m_targetVelocity[index], m.m_maxMotorForce[index]};
  }
  btRotationalLimitMotor2& m = *c.getRotationalLimitMotor(index - 3);
  return {m.m_enableMotor, m.m_targetVelocity, m.m_maxMotorForce};
}

void ApplyMotor(btGeneric6DofSpring2Constraint& c, int index, float impulse, float h) {
  const Motor motor = MotorOf(c, index);
  motor.enabled = impulse != 0;
  if (impulse == 0) return;
  // A positive motor impulse raises the axis's rate (linear: this anchor away from the connected one
  // along the axis; angular: the joint angle).
  motor.velocity = impulse > 0 ? kUnreachable : -kUnreachable;
  motor.force = std::abs(impulse) / h;
}

float WrapAngle(float a) {
  constexpr float pi = std::numbers::pi_v<float>;
  while (a > pi)
    a -= 2 * pi;
  while (a < -pi)
    a += 2 * pi;
  return a;
}

bool Moving(const btRigidBody& r) {
  return r.getLinearVelocity().length2() > 0 || r.getAngularVelocity().length2() > 0;
}

}  // namespace

void PhysicsWorld::SyncJoints(float dt) {
  for (ConfigurableJoint* joint : joints_) {
    JointRecord& r = *joint->record_;
    if (r.on_version != bodies_version_) {
      r.on = BodyOn(joint->gameObject());
      r.on_version = bodies_version_;
    }
    BodyActor* a = r.on;
    if (!a && !r.warned) {
      Debug::LogError("ConfigurableJoint on \"" + joint->gameObject().name() +
                      "\": the object has no Rigidbody, so the joint holds nothing");
      r.warned = true;
    }
    Rigidbody* connected = joint->connectedBody.get();
    BodyActor* b = connected ? connected->actor_ : nullptr;
    if (!r.built || (!KeyStands(r, *joint, a, b, connected != nullptr) && !KeyHolds(r.key, *joint, a, b))) {
      if (r.constraint) dynamics().removeConstraint(r.constraint.get());
      r.constraint.reset();
      BuildJoint(*joint, r, MakeKey(*joint, a, b));
      KeepKeyFields(r, *joint, a, b);
    }
    if (r.constraint && dt > 0) DriveJoint(*joint, r, dt);
  }
}

void PhysicsWorld::BuildJoint(ConfigurableJoint& j, JointRecord& r, const JointKey& key) {
  r.built = true;
  r.key = key;
  BodyActor* a = const_cast<BodyActor*>(key.a);
  BodyActor* b = const_cast<BodyActor*>(key.b);
  // Nothing to hold: no body here, a connected body that is not simulated (inactive), or itself.
  if (!a || (key.connected && !b) || a == b) return;

  // Kinematic ends are built where their move through this step ends, since that is where their
  // transforms already are.
  const btTransform com_a = a->Destination();
  const Pose pa = Pose::From(com_a * a->com_inverse);
  const Vector3 anchor_world = pa.position + pa.rotation * (a->body->transform().lossyScale() * j.anchor);
  const Quaternion frame = glm::normalize(pa.rotation * JointFrame(j.axis, j.secondaryAxis));
  btRigidBody& ra = *a->rigid();
  const btTransform frame_in_a = com_a.inverse() * ToBt(anchor_world, frame);

  btRigidBody* rb = &btTypedConstraint::getFixedBody();
  btTransform frame_in_b;
  if (b) {
    const btTransform com_b = b->Destination();
    const Pose pb = Pose::From(com_b * b->com_inverse);
    const Vector3 scale_b = b->body->transform().lossyScale();
    if (j.autoConfigureConnectedAnchor) {
      j.connectedAnchor = SafeDivide(glm::inverse(pb.rotation) * (anchor_world - pb.position), scale_b);
    }
    const Vector3 connected_world = pb.position + pb.rotation * (scale_b * j.connectedAnchor);
    rb = b->rigid();
    frame_in_b = com_b.inverse() * ToBt(connected_world, frame);
  } else {
    if (j.autoConfigureConnectedAnchor) j.connectedAnchor = anchor_world;
    frame_in_b = ToBt(j.connectedAnchor, frame);
  }
  r.key.connected_anchor = j.connectedAnchor;

  auto c = std::make_unique<physics::JointConstraint>(j, ra, *rb, frame_in_a, frame_in_b);
  const float linear = std::isfinite(j.linearLimit.limit) ? std::abs(j.linearLimit.limit) : 0;
  btVector3 lower, upper;
  const ConfigurableJointMotion linear_motions[3] = {j.xMotion, j.yMotion, j.zMotion};
  for (int i = 0; i < 3; ++i) {
    float lo, hi;
    AxisRange(linear_motions[i], -linear, linear, lo, hi);
    lower[i] = lo;
    upper[i] = hi;
    c->setBounce(i, std::clamp(j.linearLimit.bounciness, 0.0f, 1.0f));
  }
  c->setLinearLowerLimit(lower);
  c->setLinearUpperLimit(upper);

  const float y = Radians(std::min(std::abs(j.angularYLimit.limit), kMaxYAngle));
  const float z = Radians(std::abs(j.angularZLimit.limit));
  float lo, hi;
  AxisRange(j.angularXMotion, Radians(j.lowAngularXLimit.limit), Radians(j.highAngularXLimit.limit), lo, hi);
  lower[0] = lo;
  upper[0] = hi;
  AxisRange(j.angularYMotion, -y, y, lo, hi);
  lower[1] = lo;
  upper[1] = hi;
  AxisRange(j.angularZMotion, -z, z, lo, hi);
  lower[2] = lo;
  upper[2] = hi;
  c->setAngularLowerLimit(lower);
  c->setAngularUpperLimit(upper);
  c->setBounce(
      3, std::clamp(std::max(j.lowAngularXLimit.bounciness, j.highAngularXLimit.bounciness), 0.0f, 1.0f));
  c->setBounce(4, std::clamp(j.angularYLimit.bounciness, 0.0f, 1.0f));
  c->setBounce(5, std::clamp(j.angularZLimit.bounciness, 0.0f, 1.0f));
  for (int i = 0; i < 6; ++i)
    c->setParam(BT_CONSTRAINT_STOP_ERP, kStopErp, i);

  dynamics().addConstraint(c.get(), !j.enableCollision);
  ra.activate(true);
  rb->activate(true);
  r.constraint = std::move(c);
}

namespace {

// A kinematic end drags the other along, and a drive pulls even at rest: neither wakes Bullet's islands.
void WakeEnds(btRigidBody& a, btRigidBody& b) {
  for (btRigidBody* body : {&a, &b}) {
    if (body->isStaticOrKinematicObject()) continue;
    // What activate(true) leaves an awake body with, without the library call.
    if (body->getActivationState() == ACTIVE_TAG) {
      body->setDeactivationTime(0);
    } else {
      body->activate(true);
    }
  }
}

const JointDrive& LinearDrive(const ConfigurableJoint& j, int axis) {
  return axis == 0 ? j.xDrive : axis == 1 ? j.yDrive : j.zDrive;
}

// The linear axis (0-2) is free or limited and has a drive.
bool LinearAxisDriven(const ConfigurableJoint& j, int axis) {
  const ConfigurableJointMotion motion = axis == 0 ? j.xMotion : axis == 1 ? j.yMotion : j.zMotion;
  return motion != ConfigurableJointMotion::Locked && Drives(LinearDrive(j, axis));
}

// The body is simulated in this step whatever a drive does: static, kinematic, or awake without a pending
// sleep (which waking would call off).
bool StaysAsItIs(const btRigidBody& r) {
  const int state = r.getActivationState();
  return r.isStaticOrKinematicObject() || state == ACTIVE_TAG || state == DISABLE_DEACTIVATION;
}

}  // namespace

void PhysicsWorld::DriveJoint(ConfigurableJoint& j, JointRecord& r, float h) {
  physics::JointConstraint& c = *r.constraint;
  c.CancelDrive();
  btRigidBody& a = c.getRigidBodyA();
  btRigidBody& b = c.getRigidBodyB();
  if ((a.isKinematicObject() && Moving(a)) || (b.isKinematicObject() && Moving(b))) WakeEnds(a, b);
  const bool slerp_mode = j.rotationDriveMode == RotationDriveMode::Slerp;
  const bool driven =
      Drives(j.xDrive) || Drives(j.yDrive) || Drives(j.zDrive) ||
      (slerp_mode ? Drives(j.slerpDrive) : Drives(j.angularXDrive) || Drives(j.angularYZDrive));
  if (!driven && !r.motors) return;
  r.motors = driven;
  // Without a dynamic end no drive has a mass to push: every motor is off, the same as the impulses
  // worked out below would leave them.
  if (a.isStaticOrKinematicObject() && b.isStaticOrKinematicObject()) {
    for (int i = 0; i < 6; ++i)
      MotorOf(c, i).enabled = false;
    return;
  }
  if (!(j.targetRotation == r.target_rotation)) {
    r.target_rotation = j.targetRotation;
    r.target_angles.setZero();
    btGeneric6DofSpring2Constraint::matrixToEulerXYZ(btMatrix3x3(ToBt(glm::inverse(j.targetRotation))),
                                                     r.target_angles);
  }
  physics::DriveInputs in;
  in.h = h;
  in.target_angles = r.target_angles;
  in.linear_a = a.getLinearVelocity();
  in.angular_a = a.getAngularVelocity();
  in.linear_b = b.getLinearVelocity();
  in.angular_b = b.getAngularVelocity();
  if (StaysAsItIs(a) && StaysAsItIs(b)) {
    c.DriveInSolver(in);
    return;
  }
  // A drive may wake a body here, before the step decides what it simulates: it is worked out now, with
  // the linear offsets only for a linear drive.
  bool linear_drives = false;
  for (int i = 0; i < 3; ++i)
    linear_drives |= LinearAxisDriven(j, i);
  if (linear_drives) {
    c.calculateTransforms();
  } else {
    c.CalculateAngles();
  }
  if (c.Drive(in)) WakeEnds(a, b);
}

namespace physics {

bool JointConstraint::Drive(const DriveInputs& in) {
  const ConfigurableJoint& j = joint_;
  const float h = in.h;
  btRigidBody& a = m_rbA;
  btRigidBody& b = m_rbB;
  const btTransform& fa = m_calculatedTransformA;
  const btTransform& fb = m_calculatedTransformB;
  const btVector3 ra = fa.getOrigin() - a.getCenterOfMassPosition();
  const btVector3 rb = fb.getOrigin() - b.getCenterOfMassPosition();
  bool pulling = false;

  for (int i = 0; i < 3; ++i) {
    if (!LinearAxisDriven(j, i)) {
      MotorOf(*this, i).enabled = false;
      continue;
    }
    const btVector3 axis = fa.getBasis().getColumn(i);
    const float position = -getRelativePivotPosition(i);
    // The velocities of the two anchor points, as getVelocityInLocalPoint has them.
    const btVector3 at_a = in.linear_a + in.angular_a.cross(ra);
    const btVector3 at_b = in.linear_b + in.angular_b.cross(rb);
    const float rate = (at_a - at_b).dot(axis);
    const btVector3 arm_a = ra.cross(axis), arm_b = rb.cross(axis);
    const float inverse_mass = a.getInvMass() + b.getInvMass() +
                               arm_a.dot(a.getInvInertiaTensorWorld() * arm_a) +
                               arm_b.dot(b.getInvInertiaTensorWorld() * arm_b);
    const float p = DriveImpulse(LinearDrive(j, i), position - j.targetPosition[i], rate, j.targetVelocity[i],
                                 inverse_mass, h);
    ApplyMotor(*this, i, p, h);
    pulling |= std::abs(p) > kRestImpulse;
  }

  const bool slerp = j.rotationDriveMode == RotationDriveMode::Slerp;
  const JointDrive* angular[3] = {slerp ? &j.slerpDrive : &j.angularXDrive,
                                  slerp ? &j.slerpDrive : &j.angularYZDrive,
                                  slerp ? &j.slerpDrive : &j.angularYZDrive};
  const ConfigurableJointMotion angular_motions[3] = {j.angularXMotion, j.angularYMotion, j.angularZMotion};
  for (int i = 0; i < 3; ++i) {
    if (angular_motions[i] == ConfigurableJointMotion::Locked || !Drives(*angular[i])) {
      MotorOf(*this, 3 + i).enabled = false;
      continue;
    }
    const btVector3 axis = getAxis(i);
    const float rate = (in.angular_a - in.angular_b).dot(axis);
    const float inverse_mass =
        axis.dot(a.getInvInertiaTensorWorld() * axis) + axis.dot(b.getInvInertiaTensorWorld() * axis);
    const float error = WrapAngle(getAngle(i) - in.target_angles[i]);
    const float p = DriveImpulse(*angular[i], error, rate, j.targetAngularVelocity[i], inverse_mass, h);
    ApplyMotor(*this, 3 + i, p, h);
    pulling |= std::abs(p) > kRestImpulse;
  }
  return pulling;
}

void JointConstraint::getInfo1(btConstraintInfo1* info) {
  btGeneric6DofSpring2Constraint::getInfo1(info);
  if (!drive_pending_) return;
  drive_pending_ = false;
  // Bullet counted a row for each motor that was on; the drive switches motors on and off.
  auto motors_on = [this] {
    int on = 0;
    for (int i = 0; i < 6; ++i)
      on += MotorOf(*this, i).enabled ? 1 : 0;
    return on;
  };
  const int before = motors_on();
  if (Drive(pending_)) WakeEnds(m_rbA, m_rbB);
  info->m_numConstraintRows += motors_on() - before;
}

}  // namespace physics

}  // namespace engine
