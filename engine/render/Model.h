// Model: a mesh loaded from a glTF 2.0 binary file (.glb) of the content folder, drawn by a MeshRenderer
// or a SkinnedMeshRenderer that names it:
//   {"type": "MeshRenderer", "model": {"asset": "models/cat.glb"}, "sharedMaterial": …}
//
// The file's default scene is flattened into one mesh, so a model costs one draw call whatever its
// parts: every node's primitives (triangles) are placed by the node hierarchy's transforms (matrix or
// translation, rotation, scale), and each primitive's base colour (its material's factor × its COLOR_0)
// becomes the vertices' colour, multiplied by the renderer's material colour when drawn. A base-colour
// picture (PNG, embedded in the file) becomes the model's texture; a model has at most one, and then
// every primitive uses it. Morph targets become the mesh's blend shapes, in order, named by the mesh's
// "extras": {"targetNames": […]} — weight 100 is the target in full.
//
// The file's bytes are read through the content folder and parsed in memory. Anything malformed — not a
// glTF binary, a buffer outside the file, an accessor or buffer view out of range, an index past the
// vertices, primitives that disagree on their morph targets — fails the load with a ContentError that
// names the file and what is wrong; nothing reads past what the file holds.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/render/Mesh.h"
#include "engine/render/Sprite.h"

namespace engine {

class Model : public Asset {
 public:
  static const TypeInfo& StaticType();
  const TypeInfo& GetType() const override { return StaticType(); }

  const std::shared_ptr<Mesh>& mesh() const { return mesh_; }
  // The base-colour picture, or null.
  const Sprite* texture() const { return texture_.get(); }

  // Parses a glTF binary held in memory. Throws ContentError ("<path>: <what is wrong>").
  static std::unique_ptr<Model> FromGlb(const std::vector<uint8_t>& bytes, const std::string& path);

 private:
  std::shared_ptr<Mesh> mesh_;
  std::unique_ptr<Sprite> texture_;
};

}  // namespace engine
