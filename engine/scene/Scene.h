// Scene: a named set of root game objects. The world holds the active scene (the one loaded last) and
// the persistent scene, whose objects survive scene loads (DontDestroyOnLoad).
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace engine {

class GameObject;

class Scene {
 public:
  Scene(std::string name, int build_index) : name_(std::move(name)), build_index_(build_index) {}
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  const std::string& name() const { return name_; }
  int buildIndex() const { return build_index_; }
  std::vector<GameObject*> roots() const;
  size_t rootCount() const { return roots_.size(); }

  // Takes ownership of a root (last in root order). The object must have no parent.
  GameObject& AddRoot(std::unique_ptr<GameObject> object);
  // Gives up ownership of a root.
  std::unique_ptr<GameObject> RemoveRoot(GameObject& object);
  void SetRootIndex(GameObject& object, size_t index);
  size_t RootIndex(const GameObject& object) const;

 private:
  std::string name_;
  int build_index_;
  std::vector<std::unique_ptr<GameObject>> roots_;
};

}  // namespace engine
