// Component and Behaviour: the parts a game object is made of, and their lifecycle.
//
// The lifecycle (driven by World, in the frame order written in engine/runtime/Loop.h):
//   Awake      once, when the component is added to an object that is active in the hierarchy, or else
//              on the object's first activation;
//   OnEnable   each time it becomes enabled and active in the hierarchy (right after Awake the first time);
//   Start      once, before its first FixedUpdate/Update, at step 3 of a frame;
//   FixedUpdate, Update, LateUpdate  while enabled and active;
//   OnDisable  each time it stops being enabled and active (also before destruction);
//   OnDestroy  once, when destroyed, if Awake ran.
// Components of an object that is not in a scene (a prefab's template) get no callbacks at all.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Object.h"

namespace engine {

class GameObject;
class Transform;

class Component : public Object {
 public:
  static const TypeInfo& StaticType();
  const TypeInfo& GetType() const override { return StaticType(); }

  GameObject& gameObject() const { return *game_object_; }
  const Object* SceneObject() const override;
  Transform& transform() const;
  const std::string& tag() const;
  bool CompareTag(const std::string& tag) const;

  // True for components that are switched on; only Behaviours can be switched off.
  virtual bool IsEnabled() const { return true; }
  // Enabled, and its object active in the hierarchy (and in a scene).
  bool isActiveAndEnabled() const;

  template <class T>
  T* GetComponent() const;

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void FixedUpdate() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}

  bool awoken() const { return awoken_; }
  bool started() const { return started_; }

 protected:
  // Runs Awake/OnEnable/OnDisable as needed so the callbacks match the current state.
  void SyncEnabledState();

 private:
  friend class GameObject;
  friend class World;

  GameObject* game_object_ = nullptr;
  bool awoken_ = false;
  bool started_ = false;
  bool enable_notified_ = false;  // OnEnable ran and OnDisable has not yet
  bool dying_ = false;            // its destruction callbacks are running or have run
  bool destroy_notified_ = false;
};

class Behaviour : public Component {
 public:
  static const TypeInfo& StaticType();
  const TypeInfo& GetType() const override { return StaticType(); }

  bool enabled() const { return enabled_; }
  void set_enabled(bool enabled);
  bool IsEnabled() const override { return enabled_; }

 private:
  bool enabled_ = true;
};

}  // namespace engine
