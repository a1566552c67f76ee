// Physics: the simulation's front door — installing it into the frame loop, stepping it, gravity and ray
// casts. Built on Bullet; the components are Rigidbody, the colliders (Colliders.h) and ConfigurableJoint,
// and components hear contacts through CollisionListener (Collision.h).
//
// At start-up the app calls Physics::Install() once (after the loop is set up, before the first frame):
// each fixed step of the frame loop then runs, right after FixedUpdate, one physics step of
// Time::fixedDeltaTime(), followed by that step's collision and trigger callbacks; and once per frame,
// after the fixed steps, interpolated bodies get their drawn pose. Tests call Physics::Step(dt) directly.
//
//   engine::Physics::Install();
//   if (auto hit = engine::Physics::Raycast(origin, dir, 10, 1 << ground_layer)) floor_point = hit->point;
//
// One step: (1) the world catches up with the scene — new and removed bodies, colliders and joints,
// changed settings, shapes and layers, transforms moved by code (teleports; kinematic targets);
// (2) Bullet steps once; (3) every body's world pose is written to its transform, parents before
// children, so nested bodies keep their own poses; (4) the callbacks run. Everything runs in creation and
// hierarchy order, and the Bullet world starts afresh whenever it has emptied (a scene reset), so two runs
// from the same scene give bit-identical poses.
//
// Ray casts catch up with the scene first (step 1 without motion), so a ray cast in Start finds the
// colliders created that frame.
//
// Main thread only. Not here: shape casts, overlap queries, physics materials as assets.
#pragma once

#include <limits>
#include <optional>
#include <vector>

#include "engine/base/Math.h"

namespace engine {

class Collider;
class Rigidbody;
class Transform;
struct TypeInfo;

struct RaycastHit {
  Vector3 point{0};
  // The surface normal at the point, facing the ray's origin side.
  Vector3 normal{0};
  float distance = 0;
  // Valid for the current call only (never keep them); transform() is the collider's.
  Collider* collider = nullptr;
  Rigidbody* rigidbody = nullptr;
  Transform* transform() const;
};

enum class QueryTriggers { Collide, Ignore };

class Physics {
 public:
  // The registered type: the static field "Physics.gravity" for the automation driver.
  static const TypeInfo& StaticType();

  static constexpr int kIgnoreRaycastLayer = 2;
  static constexpr int kAllLayers = -1;
  // Every layer but "Ignore Raycast".
  static constexpr int kDefaultRaycastLayers = ~(1 << kIgnoreRaycastLayer);
  // Contacts are reported while the shapes are at most this far apart (metres).
  static constexpr float kContactOffset = 0.01f;

  // Registers the physics with the frame loop (see above). Calling it again replaces the earlier hooks.
  static void Install();
  static void Uninstall();

  // One physics step of `dt` seconds and its callbacks. Throws std::logic_error when called from inside
  // a physics callback, std::invalid_argument for a `dt` that is not a positive finite number.
  static void Step(float dt);
  // Writes the drawn pose of interpolated bodies, `alpha` (0..1) of the way from the step before the last
  // to the last. The frame loop calls it; tests may.
  static void Interpolate(float alpha);
  // Brings the simulation up to date with the scene now (what a ray cast does first).
  static void SyncTransforms();

  // (0, -9.81, 0) unless changed; applies from the next step.
  static Vector3 gravity();
  static void set_gravity(const Vector3& g);

  // The nearest collider that the ray from `origin` along `direction` (any length but zero) meets within
  // `maxDistance`, among the layers in `layerMask`. A ray that starts inside a shape does not hit that
  // shape.
  static std::optional<RaycastHit> Raycast(const Vector3& origin, const Vector3& direction,
                                           float maxDistance = std::numeric_limits<float>::infinity(),
                                           int layerMask = kDefaultRaycastLayers,
                                           QueryTriggers triggers = QueryTriggers::Collide);
  // Every collider the ray meets, nearest first (one hit per collider).
  static std::vector<RaycastHit> RaycastAll(const Vector3& origin, const Vector3& direction,
                                            float maxDistance = std::numeric_limits<float>::infinity(),
                                            int layerMask = kDefaultRaycastLayers,
                                            QueryTriggers triggers = QueryTriggers::Collide);

  Physics() = delete;
};

}  // namespace engine
