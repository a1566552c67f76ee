/*
 * Forwards the static physics calls to the single PhysicsWorld and keeps the gravity vector and
 * two loop hook ids at file scope. Once installed, the loop drives Step and Interpolate through
 * those hooks.
 */
#include "engine/physics/Physics.h"

#include <algorithm>

#include "engine/physics/PhysicsWorld.h"
#include "engine/reflect/Class.h"
#include "engine/runtime/Loop.h"
#include "engine/time/Time.h"

namespace engine {

namespace {

Vector3 g_gravity{0, -9.81f, 0};
int g_step_hook = 0;
int g_interpolation_hook = 0;

}  // namespace

TIPTOE_REFLECT(Physics, void) {
  t.static_field("gravity", &g_gravity);
}

void Physics::Install() {
  // Dropping earlier hooks first keeps a second Install from stepping the world twice per fixed
  // step.
  Uninstall();
  g_step_hook = Loop::AddHook(Loop::Stage::Physics, [] { Step(Time::fixedDeltaTime()); });
  // The first stage after the frame's fixed steps: how far the frame's game time is into the next step.
  g_interpolation_hook = Loop::AddHook(Loop::Stage::Events, [] {
    // With a fixed step of 0.02, a clock of 1.03 and a fixed time of 1.02, alpha is 0.5.
    const double ahead = Time::gameClock() - static_cast<double>(Time::fixedTime());
    Interpolate(static_cast<float>(ahead / Time::fixedDeltaTime()));
  });
}

void Physics::Uninstall() {
  // Zero means no hook is held, so repeated calls do nothing.
  if (g_step_hook) Loop::RemoveHook(g_step_hook);
  if (g_interpolation_hook) Loop::RemoveHook(g_interpolation_hook);
  g_step_hook = g_interpolation_hook = 0;
}

void Physics::Step(float dt) {
  PhysicsWorld::Get().Step(dt);
}

void Physics::Interpolate(float alpha) {
  // The world ignores a non-finite alpha and clamps others to 0..1.
  PhysicsWorld::Get().Interpolate(alpha);
}

void Physics::SyncTransforms() {
  PhysicsWorld::Get().Sync(0);
}

Vector3 Physics::gravity() {
  return g_gravity;
}

void Physics::set_gravity(const Vector3& g) {
  // One NaN or infinite component rejects the whole vector, keeping the previous gravity.
  if (std::isfinite(g.x) && std::isfinite(g.y) && std::isfinite(g.z)) g_gravity = g;
}

std::optional<RaycastHit> Physics::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance,
                                           int layerMask, QueryTriggers triggers) {
  std::vector<RaycastHit> hits =
      PhysicsWorld::Get().Raycast(origin, direction, maxDistance, layerMask, triggers, false);
  if (hits.empty()) return std::nullopt;
  return hits.front();
}

std::vector<RaycastHit> Physics::RaycastAll(const Vector3& origin, const Vector3& direction,
                                            float maxDistance, int layerMask, QueryTriggers triggers) {
  return PhysicsWorld::Get().Raycast(origin, direction, maxDistance, layerMask, triggers, true);
}

}  // namespace engine
