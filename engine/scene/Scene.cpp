/*
 * Keeps a scene's root objects in an ordered list that owns them, setting a root's scene_ on entry
 * and clearing it on exit, since the objects below find their scene through that pointer.
 */
#include "engine/scene/Scene.h"

#include <algorithm>
#include <stdexcept>

#include "engine/scene/GameObject.h"

namespace engine {

Scene::~Scene() = default;

std::vector<GameObject*> Scene::roots() const {
  std::vector<GameObject*> out;
  out.reserve(roots_.size());
  for (const auto& r : roots_)
    out.push_back(r.get());
  return out;
}

GameObject& Scene::AddRoot(std::unique_ptr<GameObject> object) {
  if (object->parent_) throw std::logic_error("a scene root cannot have a parent");
  object->scene_ = this;
  roots_.push_back(std::move(object));
  return *roots_.back();
}

std::unique_ptr<GameObject> Scene::RemoveRoot(GameObject& object) {
  auto it = std::find_if(roots_.begin(), roots_.end(), [&](const auto& r) { return r.get() == &object; });
  if (it == roots_.end()) return nullptr;
  std::unique_ptr<GameObject> out = std::move(*it);
  roots_.erase(it);
  out->scene_ = nullptr;
  return out;
}

// Returns the number of roots when the object is not among them, which SetRootIndex tests for.
size_t Scene::RootIndex(const GameObject& object) const {
  for (size_t i = 0; i < roots_.size(); ++i) {
    if (roots_[i].get() == &object) return i;
  }
  return roots_.size();
}

void Scene::SetRootIndex(GameObject& object, size_t index) {
  const size_t from = RootIndex(object);
  if (from == roots_.size()) return;
  std::unique_ptr<GameObject> moving = std::move(roots_[from]);
  roots_.erase(roots_.begin() + static_cast<std::ptrdiff_t>(from));
  // The index counts places after the removal: with roots A, B, C, moving A to 5 clamps to 2 and
  // gives B, C, A.
  index = std::min(index, roots_.size());
  roots_.insert(roots_.begin() + static_cast<std::ptrdiff_t>(index), std::move(moving));
}

}  // namespace engine
