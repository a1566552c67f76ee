// World: the live objects of the running game — the loaded scenes, the components in creation order,
// destruction, lookups and messages to named objects.
//
// There is one world per process (World::Get()). Tests start from a clean one with World::Reset().
// Every iteration is in creation order or hierarchy order, never over an unordered container, so a run
// with a fixed delta is deterministic.
//
// Destruction: Destroy(object) takes effect at the end of the frame; DestroyImmediate(object) runs the
// callbacks (OnDisable, OnDestroy) of the object and its children at once and detaches it, so it counts
// as missing immediately. Memory is released at the end of the frame in both cases.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Object.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace engine {

class Component;
class GameObject;
class Transform;
struct TypeInfo;

class World {
 public:
  static World& Get();
  // Destroys every object of every scene and starts again with an empty active scene named "Untitled".
  static void Reset();

  Scene& activeScene() { return *active_; }
  Scene& persistentScene() { return *persistent_; }
  // Replaces the active scene with a new empty one (the old one's objects are destroyed at once).
  Scene& ReplaceActiveScene(std::string name, int build_index);
  // Moves a root object into the persistent scene.
  void DontDestroyOnLoad(GameObject& object);

  // Brings a template hierarchy (an object in no scene) to life as a root of `scene` (the active scene
  // when null) or as the last child of `parent`: its components are registered in hierarchy order and,
  // if it is active, Awake and OnEnable run before this returns. Under a `parent` that is itself part of
  // a template, the object joins that template instead (this is how templates are assembled) and gets
  // no callbacks. A destroyed `parent` is refused (std::invalid_argument).
  GameObject& Spawn(std::unique_ptr<GameObject> root, Scene* scene = nullptr, Transform* parent = nullptr);
  // Several roots at once (a scene being loaded): all are placed and registered first, then activated
  // in root order, so every Awake can already find every object of the scene.
  void SpawnAll(std::vector<std::unique_ptr<GameObject>> roots, Scene& scene);

  // --- destruction ---
  static void Destroy(Object* object);
  static void DestroyImmediate(Object* object);

  // --- the frame's lifecycle steps (see engine/runtime/Loop.h for their place in the frame) ---
  void RunStart();
  void RunFixedUpdate();
  void RunUpdate();
  void RunLateUpdate();
  // Deferred destroys, then the memory of everything destroyed this frame is released.
  void EndOfFrame();

  // --- lookups (loaded scenes: the active scene's roots, then the persistent scene's) ---
  std::vector<GameObject*> Roots() const;
  // A path of names from a root, "A/B/C"; first match at each step (the first root of that name, then
  // its first child of the next name, …); inactive objects included.
  GameObject* FindPath(std::string_view path) const;
  // The first active object with this name (or path), as GameObject.Find does.
  GameObject* Find(std::string_view name_or_path) const;
  GameObject* FindWithTag(std::string_view tag) const;
  std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag) const;
  // The first component of the type on an active object, in creation order.
  Component* FindObjectOfType(const TypeInfo& type, bool include_inactive = false) const;
  std::vector<Component*> FindObjectsOfType(const TypeInfo& type, bool include_inactive = false) const;
  template <class T>
  T* FindObjectOfType(bool include_inactive = false) const {
    return static_cast<T*>(FindObjectOfType(T::StaticType(), include_inactive));
  }
  // Every object of the loaded scenes in hierarchy order (pre-order, roots in order).
  std::vector<GameObject*> AllObjects() const;

  // Calls the operation registered as `method` on the first component of the first active object named
  // `object_name` that has one, with `text` as its argument (or none, for an operation without).
  // Returns false (and logs nothing) when no object or no such operation exists.
  bool SendMessage(std::string_view object_name, std::string_view method, const std::string& text);

  // Components in creation order, for the frame loop. Dead ones are skipped and dropped at EndOfFrame.
  size_t componentCount() const { return components_.size(); }

 private:
  friend class GameObject;
  friend class Component;
  World();
  void Register(Component& component);
  void DestroyNow(GameObject& object);
  // Destroys every root of `scene`, and those its destroy callbacks add; false when there were none.
  bool DestroyRoots(Scene& scene);
  void DestroyNow(Component& component);
  void Graveyard(std::unique_ptr<GameObject> object);
  void Graveyard(std::unique_ptr<Component> component);
  template <class F>
  void ForEachRunnable(F&& f);

  std::unique_ptr<Scene> active_;
  std::unique_ptr<Scene> persistent_;
  std::vector<Component*> components_;
  std::vector<Ref<Object>> pending_destroy_;
  std::vector<std::unique_ptr<GameObject>> dead_objects_;
  std::vector<std::unique_ptr<Component>> dead_components_;
  std::vector<std::unique_ptr<Scene>> dead_scenes_;
};

}  // namespace engine
