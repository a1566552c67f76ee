// Transform: a game object's place in the hierarchy and in the world.
//
// Local position, rotation and scale are stored; world values are derived through the parents on
// demand. Children are ordered; SetParent keeps the world placement by default, or keeps the local one.
// Rotations are quaternions; Euler angles are degrees (see Math.h for the order).
//
// Change stamps: every change of a transform's local placement or of its parent takes the next value of
// one counter shared by all transforms (setting a value equal to the old one counts too). A reader that
// keeps the counter's value from its last look can tell cheaply whether a world placement may have moved
// since (MovedSince, RescaledSince walk to the root and compare one number per level) and whether the
// hierarchy changed anywhere at all (hierarchyVersion).
#pragma once

#include <cstdint>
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
  void set_localPosition(const Vector3& p) {
    local_position_ = p;
    Moved();
  }
  const Quaternion& localRotation() const { return local_rotation_; }
  void set_localRotation(const Quaternion& q) {
    local_rotation_ = glm::normalize(q);
    Moved();
  }
  const Vector3& localScale() const { return local_scale_; }
  void set_localScale(const Vector3& s) {
    local_scale_ = s;
    Rescaled();
  }
  Vector3 localEulerAngles() const { return ToEulerDegrees(local_rotation_); }
  void set_localEulerAngles(const Vector3& degrees) {
    local_rotation_ = EulerDegrees(degrees);
    Moved();
  }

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
  Transform* parent() const { return parent_; }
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

  // --- change stamps ---
  // The shared counter's current value: every change so far has a stamp at most this.
  static std::uint64_t changeCount() { return change_count_; }
  // Rises whenever any object gets a new parent (or loses its parent).
  static std::uint64_t hierarchyVersion() { return hierarchy_version_; }
  // Whether this transform's world placement, or only its world scale, may differ from what it was when
  // the counter stood at `stamp`: some transform from this one up to the root (excluding `above` and what
  // is over it, when given) changed since.
  bool MovedSince(std::uint64_t stamp, const Transform* above = nullptr) const;
  bool RescaledSince(std::uint64_t stamp) const;

 private:
  friend class GameObject;
  friend class World;
  friend class RectTransform;

  void Moved() {
    moved_at_ = ++change_count_;
    if (feeds_layout_) LayoutMoved();
  }
  void Rescaled() { moved_at_ = rescaled_at_ = last_rescale_ = ++change_count_; }
  // Its object's parent link was set or cleared.
  void Reparented() {
    Rescaled();
    ++hierarchy_version_;
    if (feeds_layout_) LayoutMoved();
  }
  // A RectTransform's local placement or parent changed: the UI layout must look at it again.
  void LayoutMoved();

  static inline std::uint64_t change_count_ = 0;
  static inline std::uint64_t hierarchy_version_ = 0;
  static inline std::uint64_t last_rescale_ = 0;  // the newest rescaled_at_ of any transform

  Transform* parent_ = nullptr;  // the parent object's transform, kept by GameObject with its parent link
  Vector3 local_position_{0, 0, 0};
  Quaternion local_rotation_ = IdentityRotation();
  Vector3 local_scale_{1, 1, 1};
  std::uint64_t moved_at_ = ++change_count_;               // any change: position, rotation, scale, parent
  std::uint64_t rescaled_at_ = last_rescale_ = moved_at_;  // scale or parent
  bool feeds_layout_ = false;                              // a RectTransform
};

}  // namespace engine
