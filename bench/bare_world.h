// BareWorld: a plain Bullet world holding a copy of another world's contents, for benchmarks that hold the
// engine's physics step against Bullet alone.
//
//   bench::BareWorld bare(engine::PhysicsWorld::Get().dynamics());   // copied once, here
//   bare.Step(dt);                                                   // stepSimulation(dt, 0, dt)
//   btCollisionObject* twin = bare.Twin(original);
//
// The world is set up as the engine sets up its own (btDbvtBroadphase, btSequentialImpulseConstraintSolver,
// the default collision configuration, no world-wide AABB updates, the source's gravity and solver
// settings). The copy takes every collision object in the source's order — shapes (box, sphere, capsule
// and compounds of them), masses, inertia, poses, velocities, damping, friction, restitution, sleep
// thresholds and state, per-body gravity, flags — and every btGeneric6DofSpring2Constraint with its frames,
// rotation order, limits, bounces, motors, springs and stop ERP, its bodies replaced by their copies.
// Layers: an object of the engine's world is filtered by the group/mask of its layers (the bit of each of
// its layers, the bits of the layers they collide with); an object of another world keeps its filter.
// Pairs also need something that moves on one side (a trigger pairs with any body, kinematic included),
// the rule the engine applies too. The copy also takes the source's contact cache: Bullet keeps a pair of
// shapes' contact points from step to step (up to four, with their impulses for warm starting), and a
// world that had to find them afresh would start with only the points that touch now (a foot resting on
// two corners instead of four sags in its first step). The copy finds its pairs of shapes where the
// source found its contacts, at the poses before the source's last step moved its bodies on: a compound
// keeps a child's contacts for as long as the child's bounds meet the other shape's, but takes up a child
// only where its tree of children finds the two touching, so a search at the poses of now would miss a
// child the source still holds (a bottle resting a hair above a table top).
//
// A cached manifold the copy cannot place is left out (uncopied() counts them): one for shapes whose
// bounds have parted (the source drops it in its next step), or one of several between two compounds that
// hold only points that no longer touch.
//
// Not here: mesh shapes and other constraint types (the copy throws std::runtime_error), motion states.
#pragma once

#include <btBulletDynamicsCommon.h>

#include <BulletDynamics/ConstraintSolver/btGeneric6DofSpring2Constraint.h>
#include <map>
#include <memory>
#include <vector>

namespace bench {

class BareWorld {
 public:
  explicit BareWorld(btDiscreteDynamicsWorld& source);
  BareWorld(const BareWorld&) = delete;
  BareWorld& operator=(const BareWorld&) = delete;
  ~BareWorld();

  void Step(float dt) { world_.stepSimulation(dt, 0, dt); }
  btDiscreteDynamicsWorld& world() { return world_; }
  // Manifolds of the source's contact cache the copy could not take.
  int uncopied() const { return uncopied_; }
  // The copy of an object of the source world, or null.
  btCollisionObject* Twin(const btCollisionObject* original) const;

 private:
  struct Filter : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;
  };

  btCollisionShape* Copy(const btCollisionShape& shape);
  void AddCopy(const btCollisionObject& object);
  void AddCopy(const btTypedConstraint& constraint);
  // The source's contacts, found by its last step (dt long).
  void CopyContacts(btDispatcher& source, btScalar dt);

  btDefaultCollisionConfiguration config_;
  btCollisionDispatcher dispatcher_{&config_};
  btDbvtBroadphase broadphase_;
  btSequentialImpulseConstraintSolver solver_;
  btDiscreteDynamicsWorld world_{&dispatcher_, &broadphase_, &solver_, &config_};
  Filter filter_;
  std::vector<std::unique_ptr<btCollisionShape>> shapes_;
  std::vector<std::unique_ptr<btCollisionObject>> objects_;
  std::vector<std::unique_ptr<btGeneric6DofSpring2Constraint>> constraints_;
  std::map<const btCollisionObject*, btCollisionObject*> twins_;
  int uncopied_ = 0;
};

}  // namespace bench
