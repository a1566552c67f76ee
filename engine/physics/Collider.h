// Collider: the shape an object has for the physics, for contacts, triggers and ray casts. The concrete
// shapes are in Colliders.h (box, sphere, capsule, mesh).
//
// A collider belongs to the nearest Rigidbody on its own object or an ancestor (its attachedRigidbody):
// the colliders of one body, on the body's object and on children without a body of their own, form that
// body's compound shape. A collider with no body above it is static geometry; it may still be moved by its
// transform (rarely: every move updates the broadphase).
//
// Shapes follow the object's world scale (the absolute value, skew ignored). A change to a collider's
// fields, its object's scale, layer or place under its body takes effect at the next physics step or ray
// cast.
//
// A trigger (isTrigger) has no contacts and stops nothing; it reports what enters and leaves it
// (Collision.h), if at least one of the two has a body, kinematic included. Layers filter contacts,
// triggers and ray casts by the collision matrix of the project settings (LayersCollide).
//
// Friction and bounciness are the collider's surface; a contact uses the mean of the two surfaces. A body
// with several colliders uses its first collider's surface everywhere.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/base/Math.h"
#include "engine/reflect/Declare.h"
#include "engine/scene/Component.h"

class btCollisionShape;

namespace engine {

class Rigidbody;

namespace physics {
struct Actor;
}

// What a collider is at a given world scale: enough to tell whether its built shape is still right, and to
// build it again. Lengths are world lengths.
struct ColliderShape {
  enum class Kind { None, Box, Sphere, Capsule, Mesh };
  Kind kind = Kind::None;
  Vector3 center{0};  // the shape's centre in the collider's frame, before scaling (as the field)
  Vector3 extents{
      0};            // box: half extents; sphere: x = radius; capsule: x = radius, y = half the straight part
  int axis = 1;      // capsule: its axis (0 x, 1 y, 2 z)
  Vector3 scale{1};  // mesh: the world scale its vertices are multiplied by
  std::uint64_t geometry = 0;  // mesh: which version of its triangles
  bool operator==(const ColliderShape&) const = default;
};

// The fields of a concrete collider that Describe reads besides the world scale, as stored, bit for bit:
// while they stay the same, Describe gives the same shape at the same scale.
struct ShapeInputs {
  std::uint32_t words[6] = {};
  bool operator==(const ShapeInputs&) const = default;
};

class Collider : public Behaviour {
  TIPTOE_CLASS(Collider)

 public:
  ~Collider() override;

  bool isTrigger = false;
  float friction = 0.6f;
  float bounciness = 0;

  // The body this collider is part of (the nearest enabled Rigidbody on its object or above), or null.
  Rigidbody* attachedRigidbody() const;

  // The shape at this world scale; Kind::None when the collider has nothing valid to offer (an error is
  // logged once per bad value).
  virtual ColliderShape Describe(const Vector3& world_scale) const = 0;
  virtual ShapeInputs Inputs() const = 0;
  // Builds a shape from what Describe gave, centred on its own origin (the caller places `center`).
  virtual std::unique_ptr<btCollisionShape> BuildShape(const ColliderShape& shape) const;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  // Logs `message` once until the collider is valid again.
  void ReportInvalid(const std::string& message) const;
  void ClearInvalid() const {
    if (reported_invalid_) reported_invalid_ = false;  // no store in the usual case, read every step
  }

 private:
  friend class PhysicsWorld;

  bool registered_ = false;
  mutable bool reported_invalid_ = false;
  physics::Actor* actor_ = nullptr;  // the simulation object this collider is built into
  int part_ = 0;                     // its index among that object's colliders
};

}  // namespace engine
