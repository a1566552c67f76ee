// Rigidbody: puts an object under the physics. The colliders on the object and on its children (down to
// the next body) form the body's shape; its mass is spread over their volumes, which places the centre of
// mass and the inertia.
//
//   auto& body = crate.AddComponent<engine::Rigidbody>();
//   body.mass = 4;
//   body.AddForce({0, 50, 0}, engine::ForceMode::Impulse);
//
// Settings are plain fields, read at every physics step (a change applies from the next step). The state
// (velocity, pose, sleep) lives in the simulation and goes through the accessors.
//
// Dynamic bodies move by the simulation, which writes the object's world pose after every step; bodies may
// be nested (a rag-doll's bone chain), each keeping its own world pose. Moving the transform of a dynamic
// body by code teleports it and keeps its velocity; moving a parent's transform moves the bodies below it
// along, as it moves any child. Kinematic bodies follow their transform (or MovePosition/MoveRotation,
// which also leaves the bodies below in place): each step they travel from where they were to where they
// are told to be, pushing dynamic bodies and driving joints with the velocity of that motion, and nothing
// pushes them back.
//
// With interpolation on, the transform shows a pose between the last two steps each frame (one step
// behind, smoothly), which hides the difference between the frame rate and the fixed step; position() and
// rotation() still give the simulated pose.
//
// Not here: extrapolation, continuous collision detection, a centre of mass or inertia set by hand.
#pragma once

#include <cstdint>

#include "engine/base/Math.h"
#include "engine/reflect/Declare.h"
#include "engine/scene/Component.h"

namespace engine {

namespace physics {
struct BodyActor;
}

enum class ForceMode : int { Force = 0, Impulse = 1, VelocityChange = 2, Acceleration = 5 };

// Degrees of freedom a body may not use, per world axis; flags that combine with |.
enum class RigidbodyConstraints : int {
  None = 0,
  FreezePositionX = 1 << 1,
  FreezePositionY = 1 << 2,
  FreezePositionZ = 1 << 3,
  FreezeRotationX = 1 << 4,
  FreezeRotationY = 1 << 5,
  FreezeRotationZ = 1 << 6,
  FreezePosition = (1 << 1) | (1 << 2) | (1 << 3),
  FreezeRotation = (1 << 4) | (1 << 5) | (1 << 6),
  FreezeAll = (1 << 1) | (1 << 2) | (1 << 3) | (1 << 4) | (1 << 5) | (1 << 6),
};
constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
  return static_cast<RigidbodyConstraints>(static_cast<int>(a) | static_cast<int>(b));
}
constexpr bool HasFlag(RigidbodyConstraints set, RigidbodyConstraints flag) {
  return (static_cast<int>(set) & static_cast<int>(flag)) == static_cast<int>(flag);
}

enum class RigidbodyInterpolation : int { None = 0, Interpolate = 1 };

class Rigidbody : public Component {
  TIPTOE_CLASS(Rigidbody)

 public:
  Rigidbody();
  ~Rigidbody() override;

  // --- settings ---
  // Kilograms, above 0: content and the driver cannot set another value; one set in code that is not is
  // replaced by 1e-7 at the next step, with a warning.
  float mass = 1;
  // Velocity is divided by (1 + drag × Δt) every step; angularDrag does the same for the spin.
  float drag = 0;
  float angularDrag = 0.05f;
  bool useGravity = true;
  bool isKinematic = false;
  RigidbodyConstraints constraints = RigidbodyConstraints::None;
  RigidbodyInterpolation interpolation = RigidbodyInterpolation::None;
  // Radians per second; the spin is clamped to it after every step.
  float maxAngularVelocity = 7;

  // --- state ---
  // The centre of mass's velocity (world). Setting it wakes the body.
  Vector3 velocity() const;
  void set_velocity(const Vector3& v);
  // Radians per second about world axes.
  Vector3 angularVelocity() const;
  void set_angularVelocity(const Vector3& w);
  // The simulated pose of the object (not the interpolated one the transform may show).
  Vector3 position() const;
  Quaternion rotation() const;
  // The centre of mass, in the object's frame (unscaled) and in the world.
  Vector3 centerOfMass() const;
  Vector3 worldCenterOfMass() const;
  // The principal moments of inertia (kg m²) about the centre of mass.
  Vector3 inertiaTensor() const;

  // --- forces (they act during the next step, then are gone) ---
  void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
  void AddTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);
  void AddForceAtPosition(const Vector3& force, const Vector3& world_point,
                          ForceMode mode = ForceMode::Force);

  // --- kinematic motion: the pose the body reaches in the next step, moving there (a dynamic body is
  // placed there at the start of the next step) ---
  void MovePosition(const Vector3& world_position);
  void MoveRotation(const Quaternion& world_rotation);

  // --- sleep: a body at rest stops being simulated until something touches it or code moves it ---
  void Sleep();
  void WakeUp();
  bool IsSleeping() const;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class PhysicsWorld;
  friend struct physics::BodyActor;

  physics::BodyActor* actor_ = nullptr;  // while enabled: the world's record of this body
  // What was set before the body entered the simulation, handed over when it does.
  Vector3 pending_velocity_{0};
  Vector3 pending_angular_velocity_{0};
};

}  // namespace engine
