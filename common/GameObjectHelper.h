// GameObjectHelper: stateless helpers on scene objects and their whole hierarchies.
//
// ChangeObjectAndChildrenLayer walks the object and every descendant, inactive ones included. It gathers
// the nodes in s_CachedTransforms, a list kept for the life of the process so the walk allocates nothing
// once warm; the list is empty again when the call returns, and the call must not be started from inside
// another one.
//
// The time-scale switches act on the object's active hierarchy only: particle emitters and animation
// controllers on inactive objects are left alone.
#pragma once

#include <string>
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

class GameObjectHelper {
 public:
  GameObjectHelper() = delete;

  // The object's first component of type T, added first if it has none.
  template <class T>
  static T& GetOrAddComponent(engine::GameObject& object) {
    if (T* existing = object.GetComponent<T>()) return *existing;
    return object.AddComponent<T>();
  }

  // Sets the layer of the object and of all its descendants.
  static void ChangeObjectAndChildrenLayer(engine::GameObject& object, int layer);
  // The same with the layer named in the project settings; an unknown name gives each object layer -1,
  // as the engine's own layer lookup answers.
  static void ChangeObjectAndChildrenLayer(engine::GameObject& object, const std::string& layer);

  // Every particle emitter in the active hierarchy runs on unscaled time (keeps playing at time scale 0).
  static void RemoveParticalTimeScale(engine::GameObject& object);
  // Every particle emitter in the active hierarchy plays (with its children); its time setting stays.
  static void ReplayParticalTimeScale(engine::GameObject& object);
  // Every animation controller in the active hierarchy updates on unscaled time.
  static void RemoveAnimatorTimeScale(engine::GameObject& object);
  // Every animation controller in the active hierarchy plays its current state on all layers, keeping
  // the normalised time; its update mode stays.
  static void RePlayAnimatorTimeScale(engine::GameObject& object);

  // Scratch list of ChangeObjectAndChildrenLayer; empty between calls.
  static inline std::vector<engine::Transform*> s_CachedTransforms;
};
