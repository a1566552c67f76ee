#include "bench/bare_world.h"

#include <algorithm>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <LinearMath/btTransformUtil.h>

#include "engine/physics/PhysicsWorld.h"

namespace bench {

bool BareWorld::Filter::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
  if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) ||
      !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask)) {
    return false;
  }
  const auto* a = static_cast<const btCollisionObject*>(p0->m_clientObject);
  const auto* b = static_cast<const btCollisionObject*>(p1->m_clientObject);
  if (!a->hasContactResponse() || !b->hasContactResponse())
    return !a->isStaticObject() || !b->isStaticObject();
  return !a->isStaticOrKinematicObject() || !b->isStaticOrKinematicObject();
}

BareWorld::BareWorld(btDiscreteDynamicsWorld& source) {
  world_.getPairCache()->setOverlapFilterCallback(&filter_);
  world_.setForceUpdateAllAabbs(false);
  world_.setGravity(source.getGravity());
  world_.getSolverInfo() = source.getSolverInfo();
  const btCollisionObjectArray& objects = source.getCollisionObjectArray();
  for (int i = 0; i < objects.size(); ++i)
    AddCopy(*objects[i]);
  for (int i = 0; i < source.getNumConstraints(); ++i)
    AddCopy(*source.getConstraint(i));
  CopyContacts(*source.getDispatcher(), source.getSolverInfo().m_timeStep);
}

BareWorld::~BareWorld() {
  for (const auto& c : constraints_)
    world_.removeConstraint(c.get());
  for (const auto& o : objects_)
    world_.removeCollisionObject(o.get());
}

btCollisionObject* BareWorld::Twin(const btCollisionObject* original) const {
  auto it = twins_.find(original);
  return it == twins_.end() ? nullptr : it->second;
}

btCollisionShape* BareWorld::Copy(const btCollisionShape& s) {
  std::unique_ptr<btCollisionShape> copy;
  switch (s.getShapeType()) {
    case BOX_SHAPE_PROXYTYPE:
      copy = std::make_unique<btBoxShape>(static_cast<const btBoxShape&>(s).getHalfExtentsWithMargin());
      break;
    case SPHERE_SHAPE_PROXYTYPE:
      copy = std::make_unique<btSphereShape>(static_cast<const btSphereShape&>(s).getRadius());
      break;
    case CAPSULE_SHAPE_PROXYTYPE: {
      const auto& c = static_cast<const btCapsuleShape&>(s);
      const btScalar r = c.getRadius(), h = 2 * c.getHalfHeight();
      if (c.getUpAxis() == 0) {
        copy = std::make_unique<btCapsuleShapeX>(r, h);
      } else if (c.getUpAxis() == 2) {
        copy = std::make_unique<btCapsuleShapeZ>(r, h);
      } else {
        copy = std::make_unique<btCapsuleShape>(r, h);
      }
      break;
    }
    case COMPOUND_SHAPE_PROXYTYPE: {
      const auto& c = static_cast<const btCompoundShape&>(s);
      auto compound = std::make_unique<btCompoundShape>();
      for (int i = 0; i < c.getNumChildShapes(); ++i)
        compound->addChildShape(c.getChildTransform(i), Copy(*c.getChildShape(i)));
      copy = std::move(compound);
      break;
    }
    default:
      throw std::runtime_error(std::string("BareWorld: no copy for a ") + s.getName() + " shape");
  }
  if (s.getShapeType() != COMPOUND_SHAPE_PROXYTYPE) {
    // A box keeps its outer size when its margin changes, as the engine's boxes do.
    copy->setMargin(s.getMargin());
    copy->setLocalScaling(s.getLocalScaling());
  }
  shapes_.push_back(std::move(copy));
  return shapes_.back().get();
}

void BareWorld::AddCopy(const btCollisionObject& o) {
  // The engine's records carry their layers: the bit of each and the bits of the layers they meet.
  const auto* actor = static_cast<const engine::physics::Actor*>(o.getUserPointer());
  const btBroadphaseProxy* proxy = o.getBroadphaseHandle();
  const int group = actor ? static_cast<int>(actor->layers) : proxy->m_collisionFilterGroup;
  const int mask = actor ? static_cast<int>(actor->collides) : proxy->m_collisionFilterMask;
  btCollisionShape* shape = Copy(*o.getCollisionShape());
  std::unique_ptr<btCollisionObject> copy;
  if (const btRigidBody* src = btRigidBody::upcast(&o)) {
    auto inverse = [](btScalar v) { return v > 0 ? 1 / v : btScalar(0); };
    const btVector3 inv_inertia = src->getInvInertiaDiagLocal();
    btRigidBody::btRigidBodyConstructionInfo info(
        inverse(src->getInvMass()), nullptr, shape,
        btVector3(inverse(inv_inertia.x()), inverse(inv_inertia.y()), inverse(inv_inertia.z())));
    info.m_startWorldTransform = src->getWorldTransform();
    info.m_linearDamping = src->getLinearDamping();
    info.m_angularDamping = src->getAngularDamping();
    info.m_friction = src->getFriction();
    info.m_rollingFriction = src->getRollingFriction();
    info.m_spinningFriction = src->getSpinningFriction();
    info.m_restitution = src->getRestitution();
    info.m_linearSleepingThreshold = src->getLinearSleepingThreshold();
    info.m_angularSleepingThreshold = src->getAngularSleepingThreshold();
    auto body = std::make_unique<btRigidBody>(info);
    body->setFlags(src->getFlags());
    body->setCollisionFlags(src->getCollisionFlags());
    body->setLinearFactor(src->getLinearFactor());
    body->setAngularFactor(src->getAngularFactor());
    body->setInterpolationWorldTransform(src->getInterpolationWorldTransform());
    body->setLinearVelocity(src->getLinearVelocity());
    body->setAngularVelocity(src->getAngularVelocity());
    body->setInterpolationLinearVelocity(src->getInterpolationLinearVelocity());
    body->setInterpolationAngularVelocity(src->getInterpolationAngularVelocity());
    body->setContactProcessingThreshold(src->getContactProcessingThreshold());
    world_.addRigidBody(body.get(), group, mask);
    body->setGravity(src->getGravity());  // after adding, which may set the world's
    copy = std::move(body);
  } else {
    copy = std::make_unique<btCollisionObject>();
    copy->setCollisionShape(shape);
    copy->setWorldTransform(o.getWorldTransform());
    copy->setCollisionFlags(o.getCollisionFlags());
    copy->setFriction(o.getFriction());
    copy->setRollingFriction(o.getRollingFriction());
    copy->setRestitution(o.getRestitution());
    copy->setContactProcessingThreshold(o.getContactProcessingThreshold());
    world_.addCollisionObject(copy.get(), group, mask);
  }
  copy->forceActivationState(o.getActivationState());
  copy->setDeactivationTime(o.getDeactivationTime());
  twins_[&o] = copy.get();
  objects_.push_back(std::move(copy));
}

void BareWorld::AddCopy(const btTypedConstraint& original) {
  if (original.getConstraintType() != D6_SPRING_2_CONSTRAINT_TYPE) {
    throw std::runtime_error("BareWorld: no copy for a constraint of type " +
                             std::to_string(original.getConstraintType()));
  }
  // Bullet's getters for the frames and motors are not const.
  auto& src = const_cast<btGeneric6DofSpring2Constraint&>(
      static_cast<const btGeneric6DofSpring2Constraint&>(original));
  auto twin = [this](btRigidBody& b) -> btRigidBody& {
    btCollisionObject* t = Twin(&b);
    return t ? *btRigidBody::upcast(t) : btTypedConstraint::getFixedBody();
  };
  auto c = std::make_unique<btGeneric6DofSpring2Constraint>(twin(src.getRigidBodyA()),
                                                            twin(src.getRigidBodyB()), src.getFrameOffsetA(),
                                                            src.getFrameOffsetB(), src.getRotationOrder());
  // Limits, bounces, motors and springs are the two kinds of motor record; Bullet's copy constructors copy
  // them whole (the records have no assignment).
  btTranslationalLimitMotor2* linear = c->getTranslationalLimitMotor();
  std::destroy_at(linear);
  std::construct_at(linear, *src.getTranslationalLimitMotor());
  for (int i = 0; i < 3; ++i) {
    btRotationalLimitMotor2* angular = c->getRotationalLimitMotor(i);
    std::destroy_at(angular);
    std::construct_at(angular, *src.getRotationalLimitMotor(i));
  }
  // Bullet uses a stop ERP only where it was set through setParam, which it does not report; the engine
  // sets it on all six axes.
  for (int i = 0; i < 3; ++i) {
    c->setParam(BT_CONSTRAINT_STOP_ERP, src.getTranslationalLimitMotor()->m_stopERP[i], i);
    c->setParam(BT_CONSTRAINT_STOP_ERP, src.getRotationalLimitMotor(i)->m_stopERP, 3 + i);
  }
  c->setEnabled(src.isEnabled());
  c->setBreakingImpulseThreshold(src.getBreakingImpulseThreshold());
  c->setOverrideNumSolverIterations(src.getOverrideNumSolverIterations());
  const bool linked_collide = src.getRigidBodyA().checkCollideWith(&src.getRigidBodyB());
  world_.addConstraint(c.get(), !linked_collide);
  constraints_.push_back(std::move(c));
}

namespace {

// The pair of shapes a manifold's points belong to: its two objects, each with the index of the child
// of its compound shape (-1 for a plain shape).
using ShapePair = std::tuple<const btCollisionObject*, int, const btCollisionObject*, int>;

// The point as the manifold with its two objects the other way round holds it.
btManifoldPoint Swapped(btManifoldPoint p) {
  std::swap(p.m_localPointA, p.m_localPointB);
  std::swap(p.m_positionWorldOnA, p.m_positionWorldOnB);
  p.m_normalWorldOnB = -p.m_normalWorldOnB;
  std::swap(p.m_partId0, p.m_partId1);
  std::swap(p.m_index0, p.m_index1);
  return p;
}

}  // namespace

void BareWorld::CopyContacts(btDispatcher& source, btScalar dt) {
  // The copy's own pairs first: its collision algorithms, each with its manifold, found where the source
  // found its contacts, before its last step moved the bodies on (sleeping bodies too, which keep their
  // manifolds in the source). A compound's algorithm takes a child's algorithm only where the compound's
  // tree of children finds the two touching, and keeps it as long as their bounds meet: a pair found
  // where things stand now could miss a child the source still holds (a bottle a hair above a table).
  std::vector<std::pair<btCollisionObject*, int>> asleep;
  std::vector<std::pair<btRigidBody*, btTransform>> moved;
  for (const auto& o : objects_) {
    if (o->isStaticObject()) continue;
    if (!o->isActive()) {
      asleep.emplace_back(o.get(), o->getActivationState());
      o->forceActivationState(ACTIVE_TAG);
    }
    if (btRigidBody* body = btRigidBody::upcast(o.get())) {
      btTransform before;
      btTransformUtil::integrateTransform(body->getWorldTransform(), -body->getLinearVelocity(),
                                          -body->getAngularVelocity(), dt, before);
      moved.emplace_back(body, body->getWorldTransform());
      body->setWorldTransform(before);
    }
  }
  world_.performDiscreteCollisionDetection();
  for (auto [body, now] : moved) {
    body->setWorldTransform(now);
    world_.updateSingleAabb(body);
  }
  for (auto [o, state] : asleep)
    o->forceActivationState(state);

  // Which pair of shapes each manifold is for: a compound against a plain shape has a manifold per child,
  // told apart even while it holds no point; otherwise its points name the shapes, and an empty one is
  // known only by its two objects.
  std::map<ShapePair, btPersistentManifold*> manifolds;
  btBroadphasePairArray& pairs = world_.getPairCache()->getOverlappingPairArray();
  for (int i = 0; i < pairs.size(); ++i) {
    const auto* x = static_cast<const btCollisionObject*>(pairs[i].m_pProxy0->m_clientObject);
    const auto* y = static_cast<const btCollisionObject*>(pairs[i].m_pProxy1->m_clientObject);
    const bool x_compound = x->getCollisionShape()->isCompound();
    if (!pairs[i].m_algorithm || x_compound == y->getCollisionShape()->isCompound()) continue;
    const auto* compound = static_cast<const btCompoundShape*>((x_compound ? x : y)->getCollisionShape());
    auto* algorithm = static_cast<btCompoundCollisionAlgorithm*>(pairs[i].m_algorithm);
    for (int child = 0; child < compound->getNumChildShapes(); ++child) {
      btCollisionAlgorithm* part = algorithm->getChildAlgorithm(child);
      if (!part) continue;
      btManifoldArray found;
      part->getAllContactManifolds(found);
      for (int j = 0; j < found.size(); ++j) {
        btPersistentManifold* m = found[j];
        const bool first = m->getBody0()->getCollisionShape()->isCompound();
        manifolds[{m->getBody0(), first ? child : -1, m->getBody1(), first ? -1 : child}] = m;
      }
    }
  }
  using ObjectPair = std::pair<const btCollisionObject*, const btCollisionObject*>;
  std::multimap<ObjectPair, btPersistentManifold*> unnamed;
  for (int i = 0; i < dispatcher_.getNumManifolds(); ++i) {
    btPersistentManifold* m = dispatcher_.getManifoldByIndexInternal(i);
    if (m->getNumContacts() > 0) {
      const btManifoldPoint& p = m->getContactPoint(0);
      manifolds.try_emplace({m->getBody0(), p.m_index0, m->getBody1(), p.m_index1}, m);
    } else if (std::none_of(manifolds.begin(), manifolds.end(),
                            [m](const auto& e) { return e.second == m; })) {
      unnamed.emplace(ObjectPair(m->getBody0(), m->getBody1()), m);
    }
    m->clearManifold();
  }

  // Then every manifold holds what the source's manifold for the same pair of shapes holds; one whose
  // shapes the copy cannot name goes to the only unnamed manifold of its two objects.
  std::set<const btPersistentManifold*> filled;
  auto fill = [&](int at, btPersistentManifold& to, bool swapped) {
    if (!filled.insert(&to).second) {
      ++uncopied_;  // a second manifold of the source for the same pair of shapes
      return;
    }
    const btPersistentManifold& from = *source.getManifoldByIndexInternal(at);
    for (int j = 0; j < from.getNumContacts(); ++j) {
      const btManifoldPoint& p = from.getContactPoint(j);
      to.addManifoldPoint(swapped ? Swapped(p) : p, true);
    }
  };
  std::multimap<ObjectPair, int> unmatched;
  for (int i = 0; i < source.getNumManifolds(); ++i) {
    const btPersistentManifold* from = source.getManifoldByIndexInternal(i);
    if (from->getNumContacts() == 0) continue;
    const btCollisionObject* a = Twin(from->getBody0());
    const btCollisionObject* b = Twin(from->getBody1());
    const btManifoldPoint& first = from->getContactPoint(0);
    if (auto it = manifolds.find({a, first.m_index0, b, first.m_index1}); it != manifolds.end()) {
      fill(i, *it->second, false);
    } else if (it = manifolds.find({b, first.m_index1, a, first.m_index0}); it != manifolds.end()) {
      fill(i, *it->second, true);
    } else {
      unmatched.emplace(ObjectPair(a, b), i);
    }
  }
  for (const auto& [objects, at] : unmatched) {
    const ObjectPair other(objects.second, objects.first);
    const std::size_t named = unnamed.count(objects), other_way = unnamed.count(other);
    if (unmatched.count(objects) + unmatched.count(other) != 1 || named + other_way != 1) {
      ++uncopied_;
      continue;
    }
    fill(at, *(named ? unnamed.find(objects) : unnamed.find(other))->second, !named);
  }
}

}  // namespace bench
