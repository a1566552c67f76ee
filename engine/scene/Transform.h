// Transform: a game object's place in the hierarchy and in the world.
//
// Local position, rotation and scale are stored; world values are derived through the parents on
// demand. Children are ordered; SetParent keeps the world placement by default, or keeps the local one.
// Rotations are quaternions; Euler angles are degrees (see Math.h for the order).
#pragma once

#include <string_view>

#include "engine/base/Math.h"
#include "engine/scene/Component.h"

namespace engine {

class Transform : public Component {
 public:
  static const TypeInfo& StaticType();
  const TypeInfo& GetType() const override { return StaticType(); }

  // --- local placement ---
  const Vector3& localPosition() const { return local_position_; }
  void set_localPosition(const Vector3& p) { local_position_ = p; }
  const Quaternion& localRotation() const { return local_rotation_; }
  void set_localRotation(const Quaternion& q) { local_rotation_ = glm::normalize(q); }
  const Vector3& localScale() const { return local_scale_; }
  void set_localScale(const Vector3& s) { local_scale_ = s; }
  Vector3 localEulerAngles() const { return ToEulerDegrees(local_rotation_); }
  void set_localEulerAngles(const Vector3& degrees) { local_rotation_ = EulerDegrees(degrees); }

  // --- world placement ---
  Vector3 position() const;
  void set_position(const Vector3& world);
  Quaternion rotation() const;
  void set_rotation(const Quaternion& world);
  Vector3 eulerAngles() const { return ToEulerDegrees(rotation()); }
  void set_eulerAngles(const Vector3& degrees) { set_rotation(EulerDegrees(degrees)); }
  // The world scale, ignoring skew.
  Vector3 lossyScale() const;
  // Sets world position and rotation together (a physics body writing its pose).
  void SetPositionAndRotation(const Vector3& world_position, const Quaternion& world_rotation);

  glm::mat4 localToWorldMatrix() const;
  glm::mat4 worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }
  Vector3 TransformPoint(const Vector3& local) const;
  Vector3 InverseTransformPoint(const Vector3& world) const;
  Vector3 TransformDirection(const Vector3& local) const { return rotation() * local; }
  Vector3 InverseTransformDirection(const Vector3& world) const { return glm::inverse(rotation()) * world; }
  Vector3 forward() const { return rotation() * kForward; }
  Vector3 up() const { return rotation() * kWorldUp; }
  Vector3 right() const { return rotation() * kRight; }
  // Turns so that forward points at `target`, with `up` as up.
  void LookAt(const Vector3& target, const Vector3& up = kWorldUp);

  // --- hierarchy ---
  Transform* parent() const;
  // Moves this object under `parent` (null: a root of its scene) as the last child. With
  // `world_position_stays` the world placement is kept and the local one recomputed; else the local
  // placement is kept. Refused (returns false): a parent inside this object's own subtree; mixing a
  // template with live objects; a template part with no parent; anything being destroyed.
  bool SetParent(Transform* parent, bool world_position_stays = true);
  size_t childCount() const;
  Transform* GetChild(size_t index) const;
  // The direct child with this name, or a relative path of names separated by "/". Inactive children
  // count. First match in child order at each step.
  Transform* Find(std::string_view path) const;
  size_t GetSiblingIndex() const;
  void SetSiblingIndex(size_t index);
  void SetAsLastSibling();
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  bool IsChildOf(const Transform& ancestor) const;
  Transform& root() const;

 private:
  Vector3 local_position_{0, 0, 0};
  Quaternion local_rotation_ = IdentityRotation();
  Vector3 local_scale_{1, 1, 1};
};

}  // namespace engine
