/*
 * Computes world placement from local values and moves objects about the hierarchy. Only local
 * position, rotation and scale are set here; world values are worked out on each call by climbing
 * the parents, and world setters convert back through the parent. SetParent and the sibling calls
 * work on the lists in GameObject and Scene that own the objects, so a move hands over ownership
 * as well as links. Changes to a RectTransform also mark it and its ancestors for layout.
 */
#include "engine/scene/Transform.h"

#include <algorithm>

#include "engine/reflect/Class.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Scene.h"

namespace engine {

TIPTOE_REFLECT(Transform, Component) {
  t.property("localPosition", &Transform::localPosition, &Transform::set_localPosition);
  t.property("localRotation", &Transform::localRotation, &Transform::set_localRotation);
  t.property("localScale", &Transform::localScale, &Transform::set_localScale);
  t.property("localEulerAngles", &Transform::localEulerAngles, &Transform::set_localEulerAngles, false);
  t.property("position", &Transform::position, &Transform::set_position, false);
  t.property("rotation", &Transform::rotation, &Transform::set_rotation, false);
  t.property("eulerAngles", &Transform::eulerAngles, &Transform::set_eulerAngles, false);
  t.readonly("lossyScale", &Transform::lossyScale);
  t.readonly("parent", [](const Transform& tr) { return Ref<Transform>(tr.parent()); });
  t.readonly("childCount", &Transform::childCount);
  t.method("GetChild", &Transform::GetChild);
  t.method("Find", [](Transform& tr, const std::string& path) { return tr.Find(path); });
  t.method("SetParent",
           [](Transform& tr, Transform* parent, bool keep) { return tr.SetParent(parent, keep); });
  t.method("GetSiblingIndex", &Transform::GetSiblingIndex);
  t.method("SetSiblingIndex", &Transform::SetSiblingIndex);
  t.method("LookAt", [](Transform& tr, const Vector3& target) { tr.LookAt(target); });
}

TIPTOE_REFLECT(RectTransform, Transform) {
  t.property("anchoredPosition", &RectTransform::anchoredPosition, &RectTransform::set_anchoredPosition);
  t.property("sizeDelta", &RectTransform::sizeDelta, &RectTransform::set_sizeDelta);
  t.property("anchorMin", &RectTransform::anchorMin, &RectTransform::set_anchorMin);
  t.property("anchorMax", &RectTransform::anchorMax, &RectTransform::set_anchorMax);
  t.property("pivot", &RectTransform::pivot, &RectTransform::set_pivot);
}

// The cast is unchecked, so this may only run on a RectTransform; feeds_layout_, set by that
// class's constructor, tells which transforms are.
void Transform::LayoutMoved() {
  static_cast<RectTransform*>(this)->MarkLayout();
}

void RectTransform::MarkLayout() {
  layout_marked_ = true;
  // The element's own mark is not tested first: a new element starts marked, yet its parent must
  // still hear of it. The climb ends at the first plain Transform.
  for (Transform* p = parent(); p && p->feeds_layout_; p = p->parent()) {
    auto* rect = static_cast<RectTransform*>(p);
    // A marked ancestor has already passed its mark upwards, so the rest of the way can be
    // skipped. This holds only while marks are cleared in a way that leaves no marked element
    // below an unmarked parent.
    if (rect->layout_marked_) break;
    rect->layout_marked_ = true;
  }
}

namespace {

// Scaling the rotation's columns applies scale first, then rotation, then translation. With no
// rotation, scale 2 and position 5 on x, the local point x = 1 lands at 2 + 5 = 7.
glm::mat4 LocalMatrix(const Vector3& p, const Quaternion& r, const Vector3& s) {
  glm::mat4 m = glm::mat4_cast(r);
  m[0] *= s.x;
  m[1] *= s.y;
  m[2] *= s.z;
  m[3] = glm::vec4(p, 1);
  return m;
}

}  // namespace

glm::mat4 Transform::localToWorldMatrix() const {
  const glm::mat4 local = LocalMatrix(local_position_, local_rotation_, local_scale_);
  const Transform* p = parent();
  return p ? p->localToWorldMatrix() * local : local;
}

Vector3 Transform::position() const {
  const Transform* p = parent();
  // The local position is given in the parent's space, so this object's own rotation and scale
  // play no part.
  return p ? p->TransformPoint(local_position_) : local_position_;
}

void Transform::set_position(const Vector3& world) {
  const Transform* p = parent();
  local_position_ = p ? p->InverseTransformPoint(world) : world;
  Moved();
}

Quaternion Transform::rotation() const {
  const Transform* p = parent();
  return p ? glm::normalize(p->rotation() * local_rotation_) : local_rotation_;
}

void Transform::set_rotation(const Quaternion& world) {
  const Transform* p = parent();
  // Takes the parent's rotation out: under a parent turned 90 degrees about y, a world rotation of
  // 90 degrees about y is stored as no rotation.
  local_rotation_ = glm::normalize(p ? glm::inverse(p->rotation()) * world : world);
  Moved();
}

// Multiplies the scales axis by axis and ignores rotation, so under a rotated, unevenly scaled
// chain it does not match the stretch in the full matrix.
Vector3 Transform::lossyScale() const {
  const Transform* p = parent();
  return p ? p->lossyScale() * local_scale_ : local_scale_;
}

void Transform::SetPositionAndRotation(const Vector3& world_position, const Quaternion& world_rotation) {
  set_position(world_position);
  set_rotation(world_rotation);
}

Vector3 Transform::TransformPoint(const Vector3& local) const {
  return Vector3(localToWorldMatrix() * glm::vec4(local, 1));
}

Vector3 Transform::InverseTransformPoint(const Vector3& world) const {
  return Vector3(worldToLocalMatrix() * glm::vec4(world, 1));
}

void Transform::LookAt(const Vector3& target, const Vector3& up) {
  const Vector3 dir = target - position();
  // Compares the squared distance, so a target within about 1e-6 units gives no usable direction
  // and the rotation stays as it is.
  if (glm::dot(dir, dir) < 1e-12f) return;
  set_rotation(LookRotation(dir, up));
}

// A move of an ancestor counts, since it carries this object along. The climb stops short of
// `above`, whose own moves are not counted; with null it runs to the root. A move made exactly at
// `stamp` counts as seen.
bool Transform::MovedSince(std::uint64_t stamp, const Transform* above) const {
  for (const Transform* t = this; t && t != above; t = t->parent()) {
    if (t->moved_at_ > stamp) return true;
  }
  return false;
}

bool Transform::RescaledSince(std::uint64_t stamp) const {
  if (last_rescale_ <= stamp) return false;  // no transform anywhere has been rescaled since
  for (const Transform* t = this; t; t = t->parent()) {
    if (t->rescaled_at_ > stamp) return true;
  }
  return false;
}

// A transform counts as a child of itself, and SetParent relies on that to refuse making an object
// its own parent.
bool Transform::IsChildOf(const Transform& ancestor) const {
  for (const Transform* t = this; t; t = t->parent()) {
    if (t == &ancestor) return true;
  }
  return false;
}

Transform& Transform::root() const {
  const Transform* t = this;
  while (t->parent())
    t = t->parent();
  return const_cast<Transform&>(*t);
}

// Returns true if the parent is already the one asked for, and false if the move is refused. All
// refusals come before the first change, so a refused call leaves the hierarchy as it was.
bool Transform::SetParent(Transform* new_parent, bool world_position_stays) {
  GameObject& self = gameObject();
  if (new_parent == parent()) return true;
  if (new_parent && new_parent->IsChildOf(*this)) return false;
  Scene* scene = self.scene();
  const bool in_world = scene != nullptr;
  if (new_parent && (new_parent->gameObject().scene() != nullptr) != in_world) return false;
  // Outside the world there is no scene to be a root of: a template's root belongs to its owner, and so
  // does a template part (or the child of a destroyed object) that would leave its parent.
  if (!in_world && (!self.parent_ || !new_parent)) return false;
  // What is being destroyed goes as a whole: nothing leaves it and nothing joins it.
  if (self.destroying_ || (new_parent && new_parent->gameObject().destroying_)) return false;
  if (!self.IsAlive() || (new_parent && !new_parent->IsAlive())) return false;

  // Must be read while the old parent is still linked, because these values are derived from it.
  const Vector3 world_position = position();
  const Quaternion world_rotation = rotation();
  const Vector3 world_scale = lossyScale();
  const bool was_active = self.activeInHierarchy();

  // Holds the object while it is in neither list; erasing its slot without this would destroy it.
  std::unique_ptr<GameObject> owned;
  if (GameObject* old_parent = self.parent_) {
    auto& siblings = old_parent->children_;
    auto it = std::find_if(siblings.begin(), siblings.end(), [&](const auto& c) { return c.get() == &self; });
    owned = std::move(*it);
    siblings.erase(it);
    // AddRoot throws if the object still has a parent, so the link has to go before the object can
    // become a root.
    self.LinkParent(nullptr);
  } else {
    owned = scene->RemoveRoot(self);
  }

  if (new_parent) {
    GameObject& parent_object = new_parent->gameObject();
    self.LinkParent(&parent_object);
    parent_object.children_.push_back(std::move(owned));
  } else {
    scene->AddRoot(std::move(owned));
  }

  // Runs after the new link is set, as the setters convert through the current parent. Without it
  // the local values stay and the object shifts with its new parent.
  if (world_position_stays) {
    set_position(world_position);
    set_rotation(world_rotation);
    const Transform* p = parent();
    if (p) {
      const Vector3 ps = p->lossyScale();
      // A world scale of 6 under a parent scale of 2 becomes 3. On an axis where the parent's
      // scale is 0 no local value can restore it, so the world value is stored undivided.
      local_scale_ = Vector3(ps.x != 0 ? world_scale.x / ps.x : world_scale.x,
                             ps.y != 0 ? world_scale.y / ps.y : world_scale.y,
                             ps.z != 0 ? world_scale.z / ps.z : world_scale.z);
    } else {
      local_scale_ = world_scale;
    }
  }
  Reparented();
  // Comes last, so callbacks see the finished hierarchy and placement and may change it again.
  if (in_world && self.activeInHierarchy() != was_active) self.NotifyActiveChanged(self.activeInHierarchy());
  return true;
}

size_t Transform::childCount() const {
  return gameObject().childCount();
}

Transform* Transform::GetChild(size_t index) const {
  GameObject* c = gameObject().child(index);
  return c ? &c->transform() : nullptr;
}

// Goes down one level per name: "Arm/Hand" looks for Arm among the direct children, then for Hand
// among Arm's. The first match is taken with no way back, so a second Arm that does hold a Hand is
// not tried. Inactive children are found too.
Transform* Transform::Find(std::string_view path) const {
  const Transform* current = this;
  while (!path.empty()) {
    const size_t slash = path.find('/');
    const std::string_view segment = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    const Transform* next = nullptr;
    for (const auto& child : current->gameObject().children_) {
      if (child->name() == segment) {
        next = &child->transform();
        break;
      }
    }
    if (!next) return nullptr;
    current = next;
  }
  // Only an empty path ends where it began, and that gives null rather than this transform.
  return current == this ? nullptr : const_cast<Transform*>(current);
}

size_t Transform::GetSiblingIndex() const {
  const GameObject& self = gameObject();
  if (!self.parent_) {
    Scene* scene = self.scene();
    return scene ? scene->RootIndex(self) : 0;
  }
  const auto& siblings = self.parent_->children_;
  for (size_t i = 0; i < siblings.size(); ++i) {
    if (siblings[i].get() == &self) return i;
  }
  return 0;
}

void Transform::SetSiblingIndex(size_t index) {
  GameObject& self = gameObject();
  if (!self.parent_) {
    if (Scene* scene = self.scene()) scene->SetRootIndex(self, index);
    return;
  }
  auto& siblings = self.parent_->children_;
  const size_t from = GetSiblingIndex();
  std::unique_ptr<GameObject> moving = std::move(siblings[from]);
  siblings.erase(siblings.begin() + static_cast<std::ptrdiff_t>(from));
  // The index counts places after the removal: among A, B, C, moving A to 1 gives B, A, C.
  index = std::min(index, siblings.size());
  siblings.insert(siblings.begin() + static_cast<std::ptrdiff_t>(index), std::move(moving));
}

void Transform::SetAsLastSibling() {
  // Converts to the largest size_t, which the clamp on either path turns into the last place.
  SetSiblingIndex(static_cast<size_t>(-1));
}

}  // namespace engine
