// TransformHelper: stateless helpers on scene nodes — finding children and components below a node,
// turning a node towards a direction, ground-plane vector conversions, and one-component edits of a node's
// position and scale.
//
// The search orders are part of the contract, callers rely on them:
//   FindChildByName        the direct child of that name first (Transform::Find, so a relative path
//                          "A/B" works too), then each child's subtree in child order, recursively; the
//                          first match wins. The start node itself never matches.
//   GetAllChildCompontent  breadth-first from the start node (included), at most one component per node.
// Both include inactive objects.
//
// Rotations are in world space with world up (0, 1, 0); forward is +z. The component setters read one
// vector property, change one component and write the whole vector back, so under a parent a world
// setter keeps the other two world components.
#pragma once

#include <deque>
#include <string_view>
#include <vector>

#include "engine/base/Math.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

class TransformHelper {
 public:
  TransformHelper() = delete;

  // --- lookups and components ---
  static engine::Transform* FindChildByName(const engine::Transform& start, std::string_view name);

  template <class T>
  static std::vector<T*> GetAllChildCompontent(const engine::Transform& start) {
    std::vector<T*> found;
    std::deque<const engine::Transform*> queue{&start};
    while (!queue.empty()) {
      const engine::Transform* node = queue.front();
      queue.pop_front();
      if (T* component = node->gameObject().GetComponent<T>()) found.push_back(component);
      for (size_t i = 0; i < node->childCount(); ++i)
        queue.push_back(node->GetChild(i));
    }
    return found;
  }

  template <class T>
  static T& GetOrAddCompontent(const engine::Transform& node) {
    engine::GameObject& owner = node.gameObject();
    if (T* existing = owner.GetComponent<T>()) return *existing;
    return owner.AddComponent<T>();
  }

  static void SetActive(const engine::Transform& node, bool active) { node.gameObject().SetActive(active); }

  // --- rotation ---
  // The frame time the turning operations use unless given one: the frame's scaled delta.
  static float FrameTime();

  // Turns the node from its current world rotation towards forward = `direction` (up = world up) by the
  // factor clamp(deltaTime × rotateSpeed, 0, 1), normalised linear interpolation along the shorter arc.
  // A zero direction (squared length below 1e-10) changes nothing.
  static void LookAtDirection(engine::Transform& node, const engine::Vector3& direction, float rotateSpeed,
                              float deltaTime = FrameTime());
  static void LookAtPosition(engine::Transform& node, const engine::Vector3& position, float rotateSpeed,
                             float deltaTime = FrameTime());
  // Turns the node at once to face the ground-plane point (x, z); a point straight above or below changes
  // nothing.
  static void LookAt2D(engine::Transform& node, const engine::Vector2& point);

  // --- ground-plane conversions (the 2-vector's second component is the world z) ---
  static engine::Vector2 ToVector2(const engine::Vector3& v) { return {v.x, v.z}; }
  static engine::Vector3 ToVector3(const engine::Vector2& v) { return {v.x, 0, v.y}; }
  static engine::Vector3 ToVector3(const engine::Vector2& v, float y) { return {v.x, y, v.y}; }

  // --- one-component edits ---
  static void SetPositionX(engine::Transform& node, float newValue) {
    EditPosition(node, 0, newValue, false);
  }
  static void SetPositionY(engine::Transform& node, float newValue) {
    EditPosition(node, 1, newValue, false);
  }
  static void SetPositionZ(engine::Transform& node, float newValue) {
    EditPosition(node, 2, newValue, false);
  }
  static void AddPositionX(engine::Transform& node, float deltaValue) {
    EditPosition(node, 0, deltaValue, true);
  }
  static void AddPositionY(engine::Transform& node, float deltaValue) {
    EditPosition(node, 1, deltaValue, true);
  }
  static void AddPositionZ(engine::Transform& node, float deltaValue) {
    EditPosition(node, 2, deltaValue, true);
  }

  static void SetLocalPositionX(engine::Transform& node, float newValue) {
    EditLocalPosition(node, 0, newValue, false);
  }
  static void SetLocalPositionY(engine::Transform& node, float newValue) {
    EditLocalPosition(node, 1, newValue, false);
  }
  static void SetLocalPositionZ(engine::Transform& node, float newValue) {
    EditLocalPosition(node, 2, newValue, false);
  }
  static void AddLocalPositionX(engine::Transform& node, float deltaValue) {
    EditLocalPosition(node, 0, deltaValue, true);
  }
  static void AddLocalPositionY(engine::Transform& node, float deltaValue) {
    EditLocalPosition(node, 1, deltaValue, true);
  }
  static void AddLocalPositionZ(engine::Transform& node, float deltaValue) {
    EditLocalPosition(node, 2, deltaValue, true);
  }

  static void SetLocalScaleX(engine::Transform& node, float newValue) {
    EditLocalScale(node, 0, newValue, false);
  }
  static void SetLocalScaleY(engine::Transform& node, float newValue) {
    EditLocalScale(node, 1, newValue, false);
  }
  static void SetLocalScaleZ(engine::Transform& node, float newValue) {
    EditLocalScale(node, 2, newValue, false);
  }
  static void AddLocalScaleX(engine::Transform& node, float deltaValue) {
    EditLocalScale(node, 0, deltaValue, true);
  }
  static void AddLocalScaleY(engine::Transform& node, float deltaValue) {
    EditLocalScale(node, 1, deltaValue, true);
  }
  static void AddLocalScaleZ(engine::Transform& node, float deltaValue) {
    EditLocalScale(node, 2, deltaValue, true);
  }

 private:
  static void EditPosition(engine::Transform& node, int axis, float value, bool add);
  static void EditLocalPosition(engine::Transform& node, int axis, float value, bool add);
  static void EditLocalScale(engine::Transform& node, int axis, float value, bool add);
};
