// The cost of one fixed physics step: a 15-bone rag-doll (bones nested in the hierarchy, joined by
// configurable joints) lying on a floor among 20 boxes, the shape of a level in play.
//   Resting: as it comes to rest; bodies at rest fall asleep, as they do in a level nobody touches.
//   Awake:   every body woken before each step, as while something is being dragged through the pile.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/assets/ProjectSettings.h"
#include "engine/physics/Colliders.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"

namespace {

using engine::GameObject;
using engine::Rigidbody;
using engine::Vector3;

constexpr float kDt = 0.02f;

struct BoneDef {
  const char* name;
  int parent;  // index into the table, -1 for the root
  Vector3 local;
  float length;
};

// A sleeper of 15 bones, standing layout (y up), in the root's frame.
const BoneDef kBones[] = {
    {"Hips", -1, {0, 0, 0}, 0.3f},
    {"Spine", 0, {0, 0.35f, 0}, 0.4f},
    {"Head", 1, {0, 0.45f, 0}, 0.3f},
    {"UpperArm.L", 1, {-0.3f, 0.15f, 0}, 0.3f},
    {"LowerArm.L", 3, {0, -0.32f, 0}, 0.3f},
    {"Hand.L", 4, {0, -0.25f, 0}, 0.15f},
    {"UpperArm.R", 1, {0.3f, 0.15f, 0}, 0.3f},
    {"LowerArm.R", 6, {0, -0.32f, 0}, 0.3f},
    {"Hand.R", 7, {0, -0.25f, 0}, 0.15f},
    {"Thigh.L", 0, {-0.12f, -0.4f, 0}, 0.45f},
    {"Shin.L", 9, {0, -0.48f, 0}, 0.45f},
    {"Foot.L", 10, {0, -0.3f, 0.05f}, 0.15f},
    {"Thigh.R", 0, {0.12f, -0.4f, 0}, 0.45f},
    {"Shin.R", 12, {0, -0.48f, 0}, 0.45f},
    {"Foot.R", 13, {0, -0.3f, 0.05f}, 0.15f},
};

std::vector<Rigidbody*> BuildLevel() {
  engine::World::Reset();
  std::vector<Rigidbody*> bodies;
  GameObject& floor = GameObject::Create("Floor");
  floor.transform().set_position({0, -0.5f, 0});
  floor.AddComponent<engine::BoxCollider>().size = {20, 1, 20};

  // The sleeper lies on its back: its root turned so that the body's up runs along the floor.
  GameObject& sleeper = GameObject::Create("Sleeper");
  sleeper.transform().set_position({0, 0.2f, 0});
  sleeper.transform().set_eulerAngles({90, 0, 0});
  std::vector<Rigidbody*> bones;
  for (const BoneDef& def : kBones) {
    GameObject& bone = GameObject::Create(def.name);
    engine::Transform& parent = def.parent < 0 ? sleeper.transform() : bones[def.parent]->transform();
    bone.transform().SetParent(&parent, false);
    bone.transform().set_localPosition(def.local);
    auto& capsule = bone.AddComponent<engine::CapsuleCollider>();
    capsule.radius = 0.08f;
    capsule.height = def.length;
    Rigidbody& body = bone.AddComponent<Rigidbody>();
    body.mass = 4 * def.length;
    body.angularDrag = 0.5f;
    if (def.parent >= 0) {
      auto& joint = bone.AddComponent<engine::ConfigurableJoint>();
      joint.connectedBody = bones[def.parent];
      joint.xMotion = joint.yMotion = joint.zMotion = engine::ConfigurableJointMotion::Locked;
      joint.angularXMotion = joint.angularYMotion = joint.angularZMotion =
          engine::ConfigurableJointMotion::Limited;
      joint.lowAngularXLimit.limit = -45;
      joint.highAngularXLimit.limit = 45;
      joint.angularYLimit.limit = 30;
      joint.angularZLimit.limit = 30;
    }
    bones.push_back(&body);
    bodies.push_back(&body);
  }

  // Twenty boxes around it, some stacked.
  for (int i = 0; i < 20; ++i) {
    GameObject& box = GameObject::Create("Box" + std::to_string(i));
    const float angle = static_cast<float>(i) * 0.7f;
    const float radius = 1.2f + 0.15f * static_cast<float>(i % 5);
    box.transform().set_position(
        {radius * std::cos(angle), 0.2f + 0.45f * static_cast<float>(i / 10), radius * std::sin(angle)});
    box.AddComponent<engine::BoxCollider>().size = {0.4f, 0.4f, 0.4f};
    bodies.push_back(&box.AddComponent<Rigidbody>());
  }
  return bodies;
}

void BM_PhysicsStepResting(benchmark::State& state) {
  engine::ProjectSettings::Set(nullptr);
  const std::vector<Rigidbody*> bodies = BuildLevel();
  for (int i = 0; i < static_cast<int>(state.range(0)); ++i)
    engine::Physics::Step(kDt);
  for (auto _ : state)
    engine::Physics::Step(kDt);
  int asleep = 0;
  float highest = 0;
  for (Rigidbody* body : bodies) {
    asleep += body->IsSleeping() ? 1 : 0;
    highest = std::max(highest, body->position().y);
  }
  state.counters["asleep"] = asleep;
  state.counters["highest"] = highest;  // metres: the pile is on the floor, not scattered
  engine::World::Reset();
}
// Timed from 1 s after the drop (still settling) and from 5 s (at rest).
BENCHMARK(BM_PhysicsStepResting)->Arg(50)->Arg(250)->Repetitions(10)->ReportAggregatesOnly(true);

void BM_PhysicsStepAwake(benchmark::State& state) {
  engine::ProjectSettings::Set(nullptr);
  const std::vector<Rigidbody*> bodies = BuildLevel();
  for (int i = 0; i < 150; ++i)
    engine::Physics::Step(kDt);
  for (auto _ : state) {
    for (Rigidbody* body : bodies)
      body->WakeUp();
    engine::Physics::Step(kDt);
  }
  engine::World::Reset();
}
BENCHMARK(BM_PhysicsStepAwake)->Repetitions(10)->ReportAggregatesOnly(true);

}  // namespace
