/*
 * Turns a scene name or build index into the active scene. Both LoadScene overloads look the entry
 * up in the project settings' scene list and throw ContentError when there is none, before the
 * world is touched. They then share Load, which clones the file's hierarchy and hands its roots to
 * World.
 */
#include "engine/assets/SceneManager.h"

#include "engine/assets/Assets.h"
#include "engine/assets/Prefab.h"
#include "engine/assets/ProjectSettings.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace engine {

namespace {

Scene& Load(const SceneEntry& entry, int index) {
  // Build (and validate) the whole scene before anything of the old one goes.
  const Prefab* file = Assets::Load<Prefab>(entry.path);
  std::unique_ptr<GameObject> holder = CloneHierarchy(file->root());
  // The holder stands for the file's root and dies with this function; only its children move on
  // into the world.
  std::vector<std::unique_ptr<GameObject>> roots = holder->TakeChildren();
  World& world = World::Get();
  Scene& scene = world.ReplaceActiveScene(entry.name, index);
  world.SpawnAll(std::move(roots), scene);
  return scene;
}

}  // namespace

Scene& SceneManager::LoadScene(const std::string& name) {
  const auto& scenes = ProjectSettings::Get().scenes;
  for (size_t i = 0; i < scenes.size(); ++i) {
    // The first match wins when entries share a name.
    if (scenes[i].name == name) return Load(scenes[i], static_cast<int>(i));
  }
  throw ContentError("no scene named \"" + name + "\" in the build list");
}

Scene& SceneManager::LoadScene(int build_index) {
  const auto& scenes = ProjectSettings::Get().scenes;
  if (build_index < 0 || static_cast<size_t>(build_index) >= scenes.size()) {
    throw ContentError("no scene at build index " + std::to_string(build_index));
  }
  return Load(scenes[static_cast<size_t>(build_index)], build_index);
}

Scene& SceneManager::GetActiveScene() {
  return World::Get().activeScene();
}

int SceneManager::sceneCountInBuildSettings() {
  return static_cast<int>(ProjectSettings::Get().scenes.size());
}

}  // namespace engine
