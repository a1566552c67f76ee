// Primitives: the built-in meshes, made in code and shared by every renderer that names them.
//
//   std::shared_ptr<Mesh> cube = Primitives::Get(PrimitiveType::Cube);
//
// Sizes follow the usual conventions of game content: a cube of side 1, a sphere of diameter 1, a capsule
// and a cylinder 2 high and 1 across (along y), a plane of 10×10 facing up (+y) and a quad of 1×1 facing
// the default camera (-z); all centred on the origin, texture coordinates 0..1 across each face.
// Content names a primitive by name ("Cube") or by its number.
#pragma once

#include <memory>
#include <optional>
#include <string_view>

#include "engine/reflect/CodecDecl.h"
#include "engine/render/Mesh.h"

namespace engine {

// The numbers match the usual engine numbering, so content may give either.
enum class PrimitiveType : int {
  None = -1,
  Sphere = 0,
  Capsule = 1,
  Cylinder = 2,
  Cube = 3,
  Plane = 4,
  Quad = 5
};

class Primitives {
 public:
  // The shared mesh of a primitive (null for None). Made on first use, kept for the process.
  static std::shared_ptr<Mesh> Get(PrimitiveType type);
  // A fresh, unshared copy (to edit or morph).
  static std::shared_ptr<Mesh> Make(PrimitiveType type);

  static std::optional<PrimitiveType> FromName(std::string_view name);
  static const char* Name(PrimitiveType type);
};

// Read from a name ("Cube") or a number; written as the number.
template <>
struct Codec<PrimitiveType> : detail::PlainCopy<PrimitiveType> {
  static const TypeInfo& Type();
  static Json Write(PrimitiveType v);
  static void Read(PrimitiveType& v, const Json& j, ReadContext& ctx);
};

}  // namespace engine
