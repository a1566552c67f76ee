// Scene loading by name or build index, from the scene list of the project settings. A scene file has
// the prefab format; its children are the scene's roots (its own name and components are ignored).
// Loading destroys the active scene's objects at once, then brings the new scene's objects to life: all
// are placed first, then activated in root order, so every Awake already sees the whole scene.
#pragma once

#include <string>

namespace engine {

class Scene;

class SceneManager {
 public:
  // Throws ContentError for an unknown scene or a malformed scene file (the old scene stays).
  static Scene& LoadScene(const std::string& name);
  static Scene& LoadScene(int build_index);
  static Scene& GetActiveScene();
  static int sceneCountInBuildSettings();
};

}  // namespace engine
