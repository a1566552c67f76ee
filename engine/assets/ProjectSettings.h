// Project settings, from the content folder's project.json: tags, layer names, which layers do not
// collide, the fixed time step and the scene build list (index 0 launches, index 1 is the game).
//
//   {"tags": ["Human", …], "layers": {"8": "Ground", …}, "ignoredCollisions": [["Player", "Player"]],
//    "fixedTimestep": 0.02, "scenes": [{"name": "ZkFirstScene", "path": "scenes/ZkFirstScene.json"}, …]}
//
// The built-in tags ("Untagged", "MainCamera", …) and layers (0 "Default", 1 "TransparentFX",
// 2 "Ignore Raycast", 4 "Water", 5 "UI") are always there.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/reflect/Declare.h"

namespace engine {

struct SceneEntry {
  TIPTOE_RECORD(SceneEntry)
  std::string name;
  std::string path;
};

class ProjectSettings {
  TIPTOE_RECORD(ProjectSettings)

  static constexpr int kLayerCount = 32;

  // Loads project.json on first use. Throws ContentError when it is malformed.
  static const ProjectSettings& Get();
  // Replaces the settings (tests), or reloads from the content folder when null.
  static void Set(const ProjectSettings* settings);
  // Rises whenever the settings are loaded or replaced: what was read of them stays right while it stays
  // the same.
  static std::uint64_t version() { return version_; }

  bool IsTag(const std::string& tag) const;
  // -1 for an unknown name.
  int NameToLayer(const std::string& name) const;
  // "" for an unnamed layer.
  std::string LayerToName(int layer) const;
  bool LayersCollide(int a, int b) const;
  // The layers that collide with `layer`, bit per layer; 0 for a layer out of range.
  uint32_t CollisionRow(int layer) const {
    return layer >= 0 && layer < kLayerCount ? collides_[static_cast<size_t>(layer)] : 0;
  }

  std::vector<std::string> tags;
  std::map<int, std::string> layers;
  std::vector<std::vector<std::string>> ignoredCollisions;
  float fixedTimestep = 0.02f;
  std::vector<SceneEntry> scenes;

  // Checks names and indices and derives the collision table. Throws ContentError.
  void Validate(const std::string& file);

 private:
  std::array<uint32_t, kLayerCount> collides_{};  // bit b of row a: layers a and b collide
  static inline std::uint64_t version_ = 0;
};

}  // namespace engine
