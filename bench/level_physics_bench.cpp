// One fixed physics step of the heaviest real level, against a bare Bullet world stepping the same bodies
// in the same run.
//
// The level: level02 (room, sleeper, table, bottle, cat, human) is the heaviest of the three. Counted in
// the live world (the "bodies", "joints" and "colliders" counters): level01 has 16 bodies, 15 joints and
// 22 colliders, level02 19, 15 and 29 (the table is one body of five boxes), level03 17, 15 and 25. The
// sleeper is the same in every level: 11 bones under 10 joints, and 5 kinematic drag handles with a joint
// each.
//
// Engine side: the real content — project.json (layers, collision matrix, fixed step), Physics::Install,
// and the level template instantiated as LevelMgr does it. The game scene's managers are not needed for
// the physics: only GameMgr is there, in its state before play (IsGameOver, as while a level settles after
// loading). The props' scripts are live: their collision handlers hear every step's contacts and return
// at their first check, so the dispatch is measured, not the game's reaction (meter, sound). No frame loop
// runs, so no Update either (the handles' pulse, animators). Timed: Physics::Step(fixedDeltaTime) — the
// sync with the scene (kinematic moves, joint drives), Bullet's step, poses written back, the callbacks.
//
// Bare side: a BareWorld (bare_world.h), a plain btDiscreteDynamicsWorld with the engine's setup and a copy
// of every body, static object and constraint of the engine's Bullet world, taken once the level has
// settled. Timed: stepSimulation(dt, 0, dt), the engine's own call. The joints' drives become Bullet's own
// springs at the drives' stiffness and damping (the engine's implicit drive is engine work), and the bodies
// a pulling drive keeps awake in the engine get DISABLE_DEACTIVATION, so both worlds simulate the same
// bodies (the "awake_engine" and "awake_bare" counters, after the timed loop).
//
// Two states: at rest, 5 s after loading, when nothing moves any more — though the sleeper's bone drives,
// holding its pose against gravity, keep its bones and what touches them awake; and dragging, the right
// hand's handle held (as Drag::Press does) and moved in a circle over the floor, its joint pulling the
// hand, the bare copy's handle moved along the same path.
//
// Before timing, a check (counters, and an error if it fails): the same numbers of objects, constraints
// and bodies, bounds equal to a micrometre, and 50 steps side by side. The copy takes Bullet's contact
// cache too ("uncopied_manifolds": what it could not take), yet the two need not agree bit for bit (the
// solver meets the contacts in another order): "copy_step1_mm" is how far a bare world and a fresh copy of
// itself part in one step, the yardstick for "step1_mm", the engine against its copy.
//
//   BM_LevelStepEngine, BM_LevelStepBare   one step of each world (medians of 9 repetitions)
//   BM_LevelStepRatio                      both alternately in one loop: engine_us, bare_us, ratio
//   BM_LevelStepAllocations                200 engine steps: "allocations" (an error unless 0)
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <numbers>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/bare_world.h"
#include "bench/level_physics_bench.h"
#include "common/TransformHelper.h"
#include "core/GameMgr.h"
#include "engine/assets/Assets.h"
#include "engine/assets/Prefab.h"
#include "engine/assets/ProjectSettings.h"
#include "engine/physics/Colliders.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/runtime/Loop.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"
#include "play/Drag.h"

namespace {

using bench::BareWorld;
using engine::physics::ToBt;

constexpr int kSettleSteps = 250;  // 5 s at the project's 0.02 s
constexpr int kDragWarmSteps = 50;
constexpr const char* kDragHandle = "HandleHandR";
constexpr float kDragRadius = 0.15f;
constexpr float kDragLift = 0.1f;
constexpr int kDragPeriod = 100;  // steps per circle
constexpr int kCheckSteps = 50;
constexpr int kLevels = 30;  // the levels LevelMgr lists in scenes/Game.json

enum class Phase { Rest = 0, Drag = 1 };

// --- the engine side ---

struct Counts {
  int bodies = 0, joints = 0, colliders = 0;
};

// The level as the game has it, settled, optionally with a handle held and moving; and its bare copy.
class LevelRun {
 public:
  LevelRun(int level, Phase phase) : phase_(phase) {
    engine::World::Reset();
    engine::Loop::RemoveAllHooks();
    engine::ProjectSettings::Set(nullptr);  // project.json: layers, collision matrix, fixed step
    engine::Time::SetFixedDeltaTime(engine::ProjectSettings::Get().fixedTimestep);
    engine::Physics::Install();
    dt_ = engine::Time::fixedDeltaTime();
    // Before play: the props' contact handlers see IsGameOver and do nothing.
    GameMgr::Instance().IsGameOver = true;

    char path[32];
    std::snprintf(path, sizeof path, "levels/level%02d.json", level);
    root_ = &engine::Instantiate(*engine::Assets::Load<engine::Prefab>(path));
    counts_.bodies = static_cast<int>(root_->GetComponentsInChildren<engine::Rigidbody>().size());
    counts_.joints = static_cast<int>(root_->GetComponentsInChildren<engine::ConfigurableJoint>().size());
    counts_.colliders = static_cast<int>(root_->GetComponentsInChildren<engine::Collider>().size());
    for (int i = 0; i < kSettleSteps; ++i)
      engine::Physics::Step(dt_);

    if (phase_ == Phase::Drag) {
      engine::Transform* handle = TransformHelper::FindChildByName(root_->transform(), kDragHandle);
      if (!handle) throw std::runtime_error(std::string(path) + " has no " + kDragHandle);
      drag_ = handle->gameObject().GetComponent<Drag>();
      if (!drag_ || !drag_->joint || !drag_->target) throw std::runtime_error("the handle has no joint");
      // What Drag::Press does, without the pointer: the joint takes hold of its body part.
      GameMgr::Instance().dragObj = drag_;
      drag_->joint->connectedBody = drag_->target;
      centre_ = handle->position() + engine::Vector3(0, kDragLift, 0);
      for (int i = 0; i < kDragWarmSteps; ++i)
        EngineStep();
    }

    btDiscreteDynamicsWorld& world = engine::PhysicsWorld::Get().dynamics();
    bare_ = std::make_unique<BareWorld>(world);
    bare_steps_ = engine_steps_;
    DrivesAsSprings(world);
    if (drag_) {
      const btRigidBody* handle = BodyOf(drag_->gameObject());
      bare_handle_ = btRigidBody::upcast(bare_->Twin(handle));
      // The handle's centre-of-mass frame relative to its object, to place the bare one on the same path.
      com_ = ToBt(drag_->transform().position(), drag_->transform().rotation()).inverse() *
             handle->getWorldTransform();
    }
  }
  LevelRun(const LevelRun&) = delete;
  LevelRun& operator=(const LevelRun&) = delete;
  ~LevelRun() {
    bare_.reset();
    engine::World::Reset();
    engine::Physics::Uninstall();
  }

  void EngineStep() {
    if (drag_) drag_->transform().set_position(PathPoint(engine_steps_));
    ++engine_steps_;
    engine::Physics::Step(dt_);
  }
  void BareStep() {
    if (bare_handle_) {
      bare_handle_->setWorldTransform(ToBt(PathPoint(bare_steps_), drag_->transform().rotation()) * com_);
    }
    ++bare_steps_;
    bare_->Step(dt_);
  }

  // Both worlds hold the same things in the same places, and stepped side by side from the copied state
  // they stay together. Not bit for bit: a copy holds its contacts in another order, and may miss a cached
  // manifold it has no pair of shapes for, so even a bare world and its own fresh copy may part a little
  // in their first step. The check holds the engine against its copy to that yardstick.
  void Check(benchmark::State& state) {
    btDiscreteDynamicsWorld& engine_world = engine::PhysicsWorld::Get().dynamics();
    btDiscreteDynamicsWorld& bare_world = bare_->world();
    const int objects = engine_world.getNumCollisionObjects();
    if (objects != bare_world.getNumCollisionObjects() ||
        engine_world.getNumConstraints() != bare_world.getNumConstraints() ||
        engine_world.getNonStaticRigidBodies().size() != bare_world.getNonStaticRigidBodies().size()) {
      state.SkipWithError("the bare world does not hold the engine's objects");
      return;
    }
    // Same shapes at the same poses: the same bounds.
    double bounds = 0;
    for (int i = 0; i < objects; ++i) {
      const btCollisionObject* e = engine_world.getCollisionObjectArray()[i];
      const btCollisionObject* b = bare_->Twin(e);
      btVector3 e_min, e_max, b_min, b_max;
      e->getCollisionShape()->getAabb(e->getWorldTransform(), e_min, e_max);
      b->getCollisionShape()->getAabb(b->getWorldTransform(), b_min, b_max);
      bounds = std::max<double>(bounds, std::max((e_min - b_min).length(), (e_max - b_max).length()));
    }
    state.counters["bodies"] = counts_.bodies;
    state.counters["joints"] = counts_.joints;
    state.counters["colliders"] = counts_.colliders;
    state.counters["bt_objects"] = objects;
    state.counters["bt_constraints"] = engine_world.getNumConstraints();
    state.counters["uncopied_manifolds"] = bare_->uncopied();
    if (bounds > 1e-6) {
      state.SkipWithError("the bare world's shapes or poses differ from the engine's");
      return;
    }

    Deviation first, most;
    for (int i = 0; i < kCheckSteps; ++i) {
      EngineStep();
      BareStep();
      const Deviation d = Apart(engine_world, [this](const btCollisionObject* o) { return bare_->Twin(o); });
      if (i == 0) first = d;
      most.position = std::max(most.position, d.position);
      most.angle = std::max(most.angle, d.angle);
    }
    // The yardstick: the bare world, its contact cache warm now, against a fresh copy of itself.
    Deviation yardstick;
    {
      BareWorld copy(bare_world);
      BareStep();
      copy.Step(dt_);
      yardstick = Apart(bare_world, [&copy](const btCollisionObject* o) { return copy.Twin(o); });
    }
    state.counters["pairs_engine"] = engine_world.getPairCache()->getNumOverlappingPairs();
    state.counters["pairs_bare"] = bare_world.getPairCache()->getNumOverlappingPairs();
    state.counters["step1_mm"] = first.position * 1000;
    state.counters["step1_deg"] = first.angle * 180 / std::numbers::pi;
    state.counters["copy_step1_mm"] = yardstick.position * 1000;
    state.counters["copy_step1_deg"] = yardstick.angle * 180 / std::numbers::pi;
    state.counters["check_max_mm"] = most.position * 1000;
    if (phase_ == Phase::Rest && first.position > 2 * yardstick.position + 0.001) {
      state.SkipWithError("one settled step parts the two worlds by more than a fresh copy parts");
    }
    // A wrong copy (a mass, a frame, a limit) sends things flying; the drag's drives differ by design, so
    // it is held to a looser bound.
    if (most.position > (phase_ == Phase::Rest ? 0.02 : 0.1)) {
      state.SkipWithError("the two worlds part when stepped side by side");
    }
  }

  // Bodies awake in each world, for the counters after the timed loop.
  void CountAwake(benchmark::State& state) {
    auto awake = [](btDiscreteDynamicsWorld& w) {
      int n = 0;
      for (int i = 0; i < w.getNonStaticRigidBodies().size(); ++i) {
        const btRigidBody* r = w.getNonStaticRigidBodies()[i];
        n += !r->isKinematicObject() && r->isActive() ? 1 : 0;
      }
      return n;
    };
    state.counters["awake_engine"] = awake(engine::PhysicsWorld::Get().dynamics());
    state.counters["awake_bare"] = awake(bare_->world());
  }

 private:
  struct Deviation {
    double position = 0, angle = 0;
  };
  // The largest distance and turn between an object of `world` and its copy.
  template <class TwinOf>
  static Deviation Apart(btDiscreteDynamicsWorld& world, TwinOf twin_of) {
    Deviation d;
    for (int i = 0; i < world.getNumCollisionObjects(); ++i) {
      const btCollisionObject* o = world.getCollisionObjectArray()[i];
      const btTransform& a = o->getWorldTransform();
      const btTransform& b = twin_of(o)->getWorldTransform();
      d.position = std::max<double>(d.position, (a.getOrigin() - b.getOrigin()).length());
      d.angle = std::max<double>(d.angle, a.getRotation().angleShortestPath(b.getRotation()));
    }
    return d;
  }

  engine::Vector3 PathPoint(int step) const {
    const float a = 2 * std::numbers::pi_v<float> * static_cast<float>(step % kDragPeriod) / kDragPeriod;
    return centre_ + kDragRadius * engine::Vector3(std::cos(a) - 1, 0, std::sin(a));
  }

  static const btRigidBody* BodyOf(const engine::GameObject& object) {
    const engine::physics::BodyActor* actor = engine::PhysicsWorld::Get().BodyOn(object);
    if (!actor) throw std::runtime_error(object.name() + " has no body in the world");
    return actor->rigid();
  }

  // The joints' drives (the sleeper's bone joints hold its pose, the held handle pulls its body part) as
  // Bullet's own springs on the bare copies, at the drives' stiffness and damping, in place of the
  // engine's per-step motor impulses. A drive that pulls keeps its bodies awake in the engine; the bare
  // copies get DISABLE_DEACTIVATION, the plain Bullet way to keep a driven body simulated, where the engine
  // had them awake.
  void DrivesAsSprings(btDiscreteDynamicsWorld& engine_world) {
    std::map<const btRigidBody*, const engine::ConfigurableJoint*> joint_on;
    for (const engine::ConfigurableJoint* joint : root_->GetComponentsInChildren<engine::ConfigurableJoint>())
      joint_on[BodyOf(joint->gameObject())] = joint;
    for (int i = 0; i < engine_world.getNumConstraints(); ++i) {
      const btTypedConstraint* c = engine_world.getConstraint(i);
      auto it = joint_on.find(&c->getRigidBodyA());
      if (it == joint_on.end()) continue;
      const engine::ConfigurableJoint& j = *it->second;
      const bool slerp = j.rotationDriveMode == engine::RotationDriveMode::Slerp;
      const engine::JointDrive* drives[6] = {&j.xDrive,
                                             &j.yDrive,
                                             &j.zDrive,
                                             slerp ? &j.slerpDrive : &j.angularXDrive,
                                             slerp ? &j.slerpDrive : &j.angularYZDrive,
                                             slerp ? &j.slerpDrive : &j.angularYZDrive};
      const engine::ConfigurableJointMotion motions[6] = {
          j.xMotion, j.yMotion, j.zMotion, j.angularXMotion, j.angularYMotion, j.angularZMotion};
      auto* bare = static_cast<btGeneric6DofSpring2Constraint*>(bare_->world().getConstraint(i));
      bool driven = false;
      for (int axis = 0; axis < 6; ++axis) {
        bare->enableMotor(axis, false);
        const engine::JointDrive& d = *drives[axis];
        if (motions[axis] == engine::ConfigurableJointMotion::Locked ||
            !(d.positionSpring > 0 || d.positionDamper > 0)) {
          continue;
        }
        bare->enableSpring(axis, true);
        bare->setStiffness(axis, d.positionSpring);
        bare->setDamping(axis, d.positionDamper);
        bare->setEquilibriumPoint(axis, 0);
        driven = true;
      }
      if (!driven) continue;
      for (const btRigidBody* end : {&c->getRigidBodyA(), &c->getRigidBodyB()}) {
        btCollisionObject* twin = bare_->Twin(end);
        if (twin && !end->isStaticOrKinematicObject() && end->isActive()) {
          twin->forceActivationState(DISABLE_DEACTIVATION);
        }
      }
    }
  }

  Phase phase_;
  float dt_ = 0.02f;
  engine::GameObject* root_ = nullptr;
  Counts counts_;
  Drag* drag_ = nullptr;
  engine::Vector3 centre_{0};
  btTransform com_ = btTransform::getIdentity();
  int engine_steps_ = 0, bare_steps_ = 0;
  std::unique_ptr<BareWorld> bare_;
  btRigidBody* bare_handle_ = nullptr;
};

// The run for the benchmark's arguments (the level, then 0 at rest or 1 dragging), checked against its
// bare copy (or, unchecked, stepped as long as the check steps); null, with the benchmark skipped and the
// reason given, when the content does not load or cannot be copied.
std::unique_ptr<LevelRun> Prepare(benchmark::State& state, bool check = true) {
  std::unique_ptr<LevelRun> run;
  try {
    run = std::make_unique<LevelRun>(static_cast<int>(state.range(0)), static_cast<Phase>(state.range(1)));
  } catch (const std::exception& e) {
    state.SkipWithError(e.what());
    return nullptr;
  }
  if (check) {
    run->Check(state);
  } else {
    for (int i = 0; i < kCheckSteps; ++i)
      run->EngineStep();
  }
  return run;
}

void BM_LevelStepEngine(benchmark::State& state) {
  std::unique_ptr<LevelRun> run = Prepare(state);
  if (!run) return;
  for (auto _ : state)
    run->EngineStep();
  run->CountAwake(state);
}

void BM_LevelStepBare(benchmark::State& state) {
  std::unique_ptr<LevelRun> run = Prepare(state);
  if (!run) return;
  for (auto _ : state)
    run->BareStep();
  run->CountAwake(state);
}

// Both in one loop, each timed on its own, so the ratio compares steps taken under the same load.
void BM_LevelStepRatio(benchmark::State& state) {
  std::unique_ptr<LevelRun> run = Prepare(state);
  if (!run) return;
  using Clock = std::chrono::steady_clock;
  Clock::duration engine_time{0}, bare_time{0};
  for (auto _ : state) {
    const auto t0 = Clock::now();
    run->EngineStep();
    const auto t1 = Clock::now();
    run->BareStep();
    const auto t2 = Clock::now();
    engine_time += t1 - t0;
    bare_time += t2 - t1;
  }
  run->CountAwake(state);
  const double n = static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
  const double engine_us = std::chrono::duration<double, std::micro>(engine_time).count() / n;
  const double bare_us = std::chrono::duration<double, std::micro>(bare_time).count() / n;
  state.counters["engine_us"] = engine_us;
  state.counters["bare_us"] = bare_us;
  state.counters["ratio"] = bare_us > 0 ? engine_us / bare_us : 0;
}

// A steady step allocates nothing: after the settling, the warm-up and as many steps as the check takes
// (300 to 350 steps; the bare copy plays no part), the engine's steps are counted, every operator new and
// every Bullet allocation. An error if any allocates.
void BM_LevelStepAllocations(benchmark::State& state) {
  if (!bench::AllocationCount::Available()) {
    state.SkipWithError("not counted: the sanitizer build has its own allocator");
    return;
  }
  std::unique_ptr<LevelRun> run = Prepare(state, false);
  if (!run) return;
  long allocations = 0;
  for (auto _ : state) {
    bench::AllocationCount count;
    run->EngineStep();
    allocations += count.count();
  }
  state.counters["allocations"] = static_cast<double>(allocations);
  if (allocations > 0) state.SkipWithError("a steady step allocates");
}

// The two single-world figures are of the heaviest of the first three levels; the ratio is cheap enough to
// take for every level.
void HeaviestLevel(benchmark::internal::Benchmark* b) {
  b->ArgNames({"level", "drag"});
  b->Args({2, 0})->Args({2, 1});
  b->Repetitions(9)->ReportAggregatesOnly(true);
}
void EveryLevel(benchmark::internal::Benchmark* b) {
  b->ArgNames({"level", "drag"});
  for (int level = 1; level <= kLevels; ++level) {
    for (int phase : {0, 1})
      b->Args({level, phase});
  }
  b->Repetitions(9)->ReportAggregatesOnly(true);
}
BENCHMARK(BM_LevelStepEngine)->Apply(HeaviestLevel);
BENCHMARK(BM_LevelStepBare)->Apply(HeaviestLevel);
BENCHMARK(BM_LevelStepRatio)->Apply(EveryLevel);
BENCHMARK(BM_LevelStepAllocations)->Apply(EveryLevel)->Repetitions(1)->Iterations(200);

}  // namespace
