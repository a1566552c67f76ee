// GameObject: a named node of the scene hierarchy with a tag, a layer, an own active flag, exactly one
// Transform (its first component) and any number of other components.
//
// Ownership follows the hierarchy: a root object belongs to its Scene (or to the prefab it is the
// template of), a child to its parent. Everyone else holds a Ref. Objects not in a scene are templates:
// they keep their data but get no lifecycle callbacks and are never active in the hierarchy.
//
//   GameObject& door = GameObject::Create("Door");        // a root of the active scene
//   auto& body = door.AddComponent<Rigidbody>();          // Awake and OnEnable run now (door is active)
//   door.transform().SetParent(&room.transform());
//   World::Destroy(&door);                                // at the end of the frame
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Component.h"

namespace engine {

class Scene;
class Transform;

class GameObject final : public Object {
 public:
  static const TypeInfo& StaticType();
  const TypeInfo& GetType() const override { return StaticType(); }

  // A new object outside any scene (a template). Use Create() for a live object.
  explicit GameObject(std::string name = "GameObject", bool rect_transform = false);
  ~GameObject() override;

  // A new root object of `scene` (the active scene when null), active, with a plain Transform.
  static GameObject& Create(std::string name = "GameObject", Scene* scene = nullptr);

  Transform& transform() const { return *transform_; }
  const Object* SceneObject() const override { return this; }

  // --- components ---
  template <class T>
  T& AddComponent() {
    auto component = std::make_unique<T>();
    T& ref = *component;
    Attach(std::move(component));
    return ref;
  }
  Component& AddComponent(const TypeInfo& type);

  template <class T>
  T* GetComponent() const {
    static const char key = 0;  // one address per T
    if (const Lookup* hit = Remembered(&key)) return static_cast<T*>(hit->answer);
    for (const auto& c : components_) {
      if (c->IsAlive()) {
        if (T* t = dynamic_cast<T*>(c.get())) {
          Remember(&key, c.get(), t);
          return t;
        }
      }
    }
    Remember(&key, nullptr, nullptr);
    return nullptr;
  }
  Component* GetComponent(const TypeInfo& type) const;
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_) {
      if (c->IsAlive()) {
        if (T* t = dynamic_cast<T*>(c.get())) out.push_back(t);
      }
    }
    return out;
  }
  // This object first, then its descendants depth-first in child order.
  template <class T>
  T* GetComponentInChildren(bool include_inactive = false) const {
    if (!include_inactive && !activeInHierarchy()) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (GameObject* child : children()) {
      if (T* t = child->GetComponentInChildren<T>(include_inactive)) return t;
    }
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool include_inactive = false) const {
    std::vector<T*> out;
    CollectInChildren(out, include_inactive);
    return out;
  }
  template <class T>
  T* GetComponentInParent() const {
    for (const GameObject* go = this; go; go = go->parent_) {
      if (T* t = go->GetComponent<T>()) return t;
    }
    return nullptr;
  }
  // Live components in order (the Transform first).
  std::vector<Component*> components() const;
  // Calls `f` with each of them, the same order, without building the list.
  template <class F>
  void ForEachComponent(F&& f) const {
    for (const auto& c : components_) {
      if (c->IsAlive()) f(c.get());
    }
  }
  // Changes whenever a component is added or removed: what was found among the components stays true
  // while this stays the same.
  std::uint32_t componentsVersion() const { return components_version_; }
  // Changes whenever a component is added to or removed from any object: what was found among the
  // components of any number of objects stays true while this stays the same.
  static std::uint64_t allComponentsVersion() { return all_components_version_; }

  // --- state ---
  const std::string& tag() const { return tag_; }
  void set_tag(std::string tag) { tag_ = std::move(tag); }
  bool CompareTag(const std::string& tag) const { return tag_ == tag; }
  int layer() const { return layer_; }
  void set_layer(int layer) {
    if (layer != layer_) ++layers_version_;
    layer_ = layer;
  }
  // Rises whenever any object's layer changes: layers read while it stays the same are still right.
  static std::uint64_t layersVersion() { return layers_version_; }
  bool activeSelf() const { return active_self_; }
  // Own flag and every ancestor's flag, and in a scene.
  bool activeInHierarchy() const;
  void SetActive(bool active);
  Scene* scene() const;

  // --- hierarchy (Transform exposes the same as scene-node operations) ---
  GameObject* parent() const { return parent_; }
  std::vector<GameObject*> children() const;
  size_t childCount() const { return children_.size(); }
  GameObject* child(size_t index) const {
    return index < children_.size() ? children_[index].get() : nullptr;
  }
  // Takes `child` (a template: in no scene, no parent) as the last child. A live parent brings the child
  // to life as World::Spawn does.
  GameObject& AddChild(std::unique_ptr<GameObject> child);
  // Gives up every child of a template (scene files are built under one holder, then split into roots).
  std::vector<std::unique_ptr<GameObject>> TakeChildren();

 private:
  friend class Component;
  friend class Transform;
  friend class Scene;
  friend class World;

  void Attach(std::unique_ptr<Component> component);
  // Sets the parent link, and the transform's copy of it (Transform::parent).
  void LinkParent(GameObject* parent);
  template <class T>
  void CollectInChildren(std::vector<T*>& out, bool include_inactive) const {
    if (!include_inactive && !activeInHierarchy()) return;
    for (T* t : GetComponents<T>())
      out.push_back(t);
    for (GameObject* child : children())
      child->CollectInChildren(out, include_inactive);
  }
  // Lifecycle callbacks after this subtree became active (true) or inactive (false) in the hierarchy.
  void NotifyActiveChanged(bool active);

  static inline std::uint64_t layers_version_ = 0;

  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool active_self_ = true;
  bool destroying_ = false;  // its destruction callbacks are running or have run
  Scene* scene_ = nullptr;   // only roots know; children ask their root
  GameObject* parent_ = nullptr;
  std::vector<std::unique_ptr<GameObject>> children_;
  std::vector<std::unique_ptr<Component>> components_;
  std::uint32_t components_version_ = 0;
  static inline std::uint64_t all_components_version_ = 1;
  Transform* transform_ = nullptr;

  // The last few GetComponent answers, by a key per asked type, while the component list stays the same:
  // components only join or leave with a new version, and the dead never come back, so an answer stands
  // while its component lives (or, for none found, while the version holds).
  struct Lookup {
    const void* key = nullptr;
    const Component* component = nullptr;  // the component found, or null
    void* answer = nullptr;                // it as the type asked for
    std::uint32_t version = 0;
  };
  const Lookup* Remembered(const void* key) const {
    for (const Lookup& l : lookups_) {
      if (l.key == key && l.version == components_version_ && (!l.component || l.component->IsAlive()))
        return &l;
    }
    return nullptr;
  }
  void Remember(const void* key, const Component* component, void* answer) const {
    lookups_[next_lookup_] = {key, component, answer, components_version_};
    next_lookup_ = (next_lookup_ + 1) % kLookups;
  }
  static constexpr int kLookups = 4;
  mutable Lookup lookups_[kLookups];
  mutable int next_lookup_ = 0;
};

template <class T>
T* Component::GetComponent() const {
  return game_object_->GetComponent<T>();
}

}  // namespace engine
