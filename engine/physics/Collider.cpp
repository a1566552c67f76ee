/*
 * Ties a collider's life to the physics world and turns a described primitive into a Bullet shape.
 * Enabling adds the collider to PhysicsWorld and disabling removes it, while the body it belongs
 * to is looked up there on request. Shapes are built from a ColliderShape alone, so lengths arrive
 * here already scaled.
 */
#include "engine/physics/Collider.h"

#include "engine/base/Log.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/reflect/Class.h"
#include "engine/scene/GameObject.h"

namespace engine {

TIPTOE_REFLECT(Collider, Behaviour) {
  t.field("isTrigger", &Collider::isTrigger);
  t.field("friction", &Collider::friction);
  t.field("bounciness", &Collider::bounciness);
  // Wrapped in a Ref so that a reader who keeps the value sees null once the body is destroyed.
  t.readonly("attachedRigidbody", [](const Collider& c) { return Ref<Rigidbody>(c.attachedRigidbody()); });
}

Collider::~Collider() {
  // Covers a collider destroyed while still registered; this class only reads registered_, which
  // PhysicsWorld, a friend, can set.
  if (registered_) PhysicsWorld::Get().RemoveCollider(*this);
}

void Collider::OnEnable() {
  PhysicsWorld::Get().AddCollider(*this);
}

void Collider::OnDisable() {
  PhysicsWorld::Get().RemoveCollider(*this);
}

Rigidbody* Collider::attachedRigidbody() const {
  physics::BodyActor* owner = PhysicsWorld::Get().OwnerOf(*this);
  return owner ? owner->body : nullptr;
}

void Collider::ReportInvalid(const std::string& message) const {
  if (reported_invalid_) return;
  reported_invalid_ = true;
  Debug::LogError(GetType().name + " on \"" + gameObject().name() + "\": " + message);
}

std::unique_ptr<btCollisionShape> Collider::BuildShape(const ColliderShape& s) const {
  switch (s.kind) {
    case ColliderShape::Kind::Box: {
      auto box = std::make_unique<btBoxShape>(physics::ToBt(s.extents));
      // Bullet keeps the margin inside the box; a thin box needs a thinner one.
      const float thinnest = std::min({s.extents.x, s.extents.y, s.extents.z});
      // A half extent of 0.1 gives a margin of 0.02; from 0.2 upwards the 0.04 cap holds.
      box->setMargin(std::min(btScalar(0.04f), btScalar(0.2f) * thinnest));
      return box;
    }
    case ColliderShape::Kind::Sphere:
      return std::make_unique<btSphereShape>(s.extents.x);
    case ColliderShape::Kind::Capsule: {
      // Bullet wants the whole straight part without the caps, and extents.y is half of it.
      const btScalar radius = s.extents.x, straight = 2 * s.extents.y;
      if (s.axis == 0) return std::make_unique<btCapsuleShapeX>(radius, straight);
      if (s.axis == 2) return std::make_unique<btCapsuleShapeZ>(radius, straight);
      return std::make_unique<btCapsuleShape>(radius, straight);
    }
    default:
      // None ends here, and so does Mesh, which MeshCollider builds in its override.
      return nullptr;
  }
}

}  // namespace engine
