/*
 * Builds a game object's component list and child tree, and turns changes of active state into
 * lifecycle callbacks. Whether an object is live is not stored on it: scene() and
 * activeInHierarchy() climb the parent links to the root, which alone knows its scene. Attach
 * takes in each new component and wakes it only when a scene is found. SetActive sends a changed
 * state down the subtree through NotifyActiveChanged.
 */
#include "engine/scene/GameObject.h"

#include <stdexcept>

#include "engine/reflect/Class.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"

namespace engine {

TIPTOE_REFLECT(GameObject, void) {
  t.property("name", &GameObject::name, [](GameObject& go, const std::string& n) { go.set_name(n); });
  t.property("tag", &GameObject::tag, [](GameObject& go, const std::string& tag) { go.set_tag(tag); });
  t.property("layer", &GameObject::layer, &GameObject::set_layer);
  t.property("active", &GameObject::activeSelf, &GameObject::SetActive);
  t.readonly("activeInHierarchy", &GameObject::activeInHierarchy);
  t.readonly("transform", [](const GameObject& go) { return Ref<Transform>(&go.transform()); });
  t.method("SetActive", &GameObject::SetActive);
  t.method("CompareTag", &GameObject::CompareTag);
}

GameObject::GameObject(std::string name, bool rect_transform) : Object(std::move(name)) {
  if (rect_transform) {
    AddComponent<RectTransform>();
  } else {
    AddComponent<Transform>();
  }
}

GameObject::~GameObject() = default;

// The transform keeps its own copy of the parent link, so the two must change together. The lists
// that own the object are left to the caller.
void GameObject::LinkParent(GameObject* parent) {
  parent_ = parent;
  if (transform_) transform_->parent_ = parent ? parent->transform_ : nullptr;
}

GameObject& GameObject::Create(std::string name, Scene* scene) {
  return World::Get().Spawn(std::make_unique<GameObject>(std::move(name)), scene);
}

void GameObject::Attach(std::unique_ptr<Component> component) {
  Component* c = component.get();
  if (auto* t = dynamic_cast<Transform*>(c)) {
    if (transform_) throw std::logic_error("a game object has exactly one Transform: " + name());
    transform_ = t;
    t->parent_ = parent_ ? parent_->transform_ : nullptr;
  }
  c->game_object_ = this;
  c->set_name(name());
  components_.push_back(std::move(component));
  // Raised before the component can run a callback, so an Awake that calls GetComponent is not
  // served an answer remembered from before this component joined.
  ++components_version_;
  ++all_components_version_;
  if (scene()) {
    World::Get().Register(*c);
    c->SyncEnabledState();
  }
}

Component& GameObject::AddComponent(const TypeInfo& type) {
  // A type that is no component, or has no create function, leaves made null; the cast then yields
  // null as well and leads to the throw.
  std::unique_ptr<Object> made = type.IsA(Component::StaticType()) && type.create ? type.create() : nullptr;
  auto* component = dynamic_cast<Component*>(made.get());
  if (!component) throw std::invalid_argument(type.name + " is not a component that can be added");
  Attach(std::unique_ptr<Component>(static_cast<Component*>(made.release())));
  return *component;
}

Component* GameObject::GetComponent(const TypeInfo& type) const {
  // The key is the address of the TypeInfo, which cannot coincide with the template version's
  // keys, as those are addresses of its own statics. A miss is remembered too, with a null
  // component.
  if (const Lookup* hit = Remembered(&type)) return static_cast<Component*>(hit->answer);
  for (const auto& c : components_) {
    if (c->IsAlive() && c->GetType().IsA(type)) {
      Remember(&type, c.get(), c.get());
      return c.get();
    }
  }
  Remember(&type, nullptr, nullptr);
  return nullptr;
}

std::vector<Component*> GameObject::components() const {
  std::vector<Component*> out;
  out.reserve(components_.size());
  for (const auto& c : components_) {
    if (c->IsAlive()) out.push_back(c.get());
  }
  return out;
}

GameObject& GameObject::AddChild(std::unique_ptr<GameObject> child) {
  if (child->parent_ || child->scene_)
    throw std::logic_error("AddChild takes an object that has no place yet");
  if (scene()) return World::Get().Spawn(std::move(child), nullptr, &transform());
  child->LinkParent(this);
  child->transform().Reparented();
  children_.push_back(std::move(child));
  return *children_.back();
}

std::vector<std::unique_ptr<GameObject>> GameObject::TakeChildren() {
  if (scene()) throw std::logic_error("TakeChildren is for templates");
  std::vector<std::unique_ptr<GameObject>> out = std::move(children_);
  children_.clear();
  for (auto& child : out) {
    child->LinkParent(nullptr);
    child->transform().Reparented();
  }
  return out;
}

std::vector<GameObject*> GameObject::children() const {
  std::vector<GameObject*> out;
  out.reserve(children_.size());
  for (const auto& c : children_)
    out.push_back(c.get());
  return out;
}

Scene* GameObject::scene() const {
  const GameObject* root = this;
  while (root->parent_)
    root = root->parent_;
  return root->scene_;
}

bool GameObject::activeInHierarchy() const {
  const GameObject* go = this;
  for (; go; go = go->parent_) {
    if (!go->active_self_) return false;
    // Reached only if every flag up to the root is on. IsAlive is asked of this object, not of its
    // ancestors.
    if (!go->parent_) return go->scene_ != nullptr && IsAlive();
  }
  return false;
}

void GameObject::SetActive(bool active) {
  if (active_self_ == active) return;
  // Under an inactive ancestor the state is false both before and after, so only the flag changes
  // and no callback runs.
  const bool before = activeInHierarchy();
  active_self_ = active;
  if (activeInHierarchy() != before) NotifyActiveChanged(activeInHierarchy());
}

// Each component works out its state afresh from the hierarchy in SyncEnabledState; the argument
// is only handed down.
void GameObject::NotifyActiveChanged(bool active) {
  // Callbacks may add, remove or destroy anything: walk snapshots and re-check as we go.
  std::vector<Ref<Component>> components;
  for (const auto& c : components_)
    components.emplace_back(c.get());
  for (const Ref<Component>& c : components) {
    if (c) c->SyncEnabledState();
  }
  std::vector<Ref<GameObject>> kids;
  for (const auto& c : children_)
    kids.emplace_back(c.get());
  for (const Ref<GameObject>& child : kids) {
    // An earlier callback may have moved this child to another parent. A child whose own flag is
    // off is inactive whatever happens above it, so its subtree is skipped.
    if (child && child->parent_ == this && child->active_self_) child->NotifyActiveChanged(active);
  }
}

}  // namespace engine
