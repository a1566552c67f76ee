/*
 * Turns the bytes of a .glb into one mesh and an optional picture. tinygltf parses the container;
 * Builder then walks the nodes from the scene's roots and bakes each node's world transform into
 * the vertices it appends. Reader decodes the raw accessors for it and checks their ranges. Morph
 * offsets gather beside the mesh and become blend shapes after the walk, when the vertex count is
 * final. Faults found on the way throw ContentError, so no half-built model is returned.
 */
#include "engine/render/Model.h"

#include <cstring>
#include <fstream>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <limits>
#include <map>

#include "engine/assets/Assets.h"
#include "engine/reflect/Class.h"

// tinygltf parses the container and the JSON; pictures are decoded by the stb_image the engine already
// builds (Sprite.cpp), files outside the .glb are never opened.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wconversion"
#pragma GCC diagnostic ignored "-Wsign-conversion"
#pragma GCC diagnostic ignored "-Wshadow"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wold-style-cast"
#pragma GCC diagnostic ignored "-Wdouble-promotion"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#define TINYGLTF_IMPLEMENTATION
#define TINYGLTF_NO_STB_IMAGE
#define TINYGLTF_NO_STB_IMAGE_WRITE
#define TINYGLTF_NO_EXTERNAL_IMAGE
#define TINYGLTF_NO_FS
#include <stb_image.h>
#include <tiny_gltf.h>
#pragma GCC diagnostic pop

namespace engine {

TIPTOE_REFLECT(Model, Asset) {
  t.readonly("vertexCount", [](const Model& m) { return m.mesh() ? m.mesh()->vertexCount() : 0; });
  t.readonly("blendShapeCount", [](const Model& m) { return m.mesh() ? m.mesh()->blendShapeCount() : 0; });
  // The loader is registered along with the type's fields. It passes the asset path on as well as
  // the bytes, because the path names the mesh and starts the error messages.
  Assets::RegisterLoader(
      Model::StaticType(), {".glb"},
      [](const std::filesystem::path& full, const std::string& path, const TypeInfo&) {
        return std::unique_ptr<Object>(Model::FromGlb(Assets::ReadBytes(full, path), path));
      });
}

namespace {

// tinygltf calls this for an embedded picture while it parses. The signature is the library's,
// which is why several parameters go unnamed and unused.
bool DecodePicture(tinygltf::Image* image, const int index, std::string* error, std::string*, int, int,
                   const unsigned char* bytes, int size, void*) {
  int w = 0, h = 0, channels = 0;
  // The last argument asks for 4 channels whatever the file has, so the pixels are RGBA even for a
  // grey or RGB picture. `channels` receives the file's own count and is not used for the size.
  stbi_uc* data = stbi_load_from_memory(bytes, size, &w, &h, &channels, 4);
  if (!data) {
    *error = "image " + std::to_string(index) + " is not a readable PNG";
    return false;
  }
  image->width = w;
  image->height = h;
  image->component = 4;
  image->bits = 8;
  image->pixel_type = TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE;
  // The pixels are copied into the image's vector because the stb buffer has to be released with
  // stbi_image_free. A 2 by 2 picture takes 2 * 2 * 4 = 16 bytes.
  image->image.assign(data, data + static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
  stbi_image_free(data);
  return true;
}

// Reads one glTF file's parts into a mesh, checking every index and range on the way.
class Reader {
 public:
  // Both arguments are kept as references, so the parsed file and the path must outlive the
  // reader.
  Reader(const tinygltf::Model& gltf, const std::string& path) : gltf_(gltf), path_(path) {}

  // Being noreturn, it can end a branch of a function that returns a value, as in Component.
  [[noreturn]] void Fail(const std::string& what) const { throw ContentError(path_ + ": " + what); }

  // The accessor's elements as floats, `width` of them each (fewer components are padded with `pad`).
  std::vector<float> Floats(int index, int width, float pad, const std::string& role) const {
    const tinygltf::Accessor& a = Accessor(index, role);
    const int components = tinygltf::GetNumComponentsInType(static_cast<uint32_t>(a.type));
    // Fewer components than `width` are padded, but more are refused: they would spill into the
    // next element's place in the output.
    if (components < 1 || components > width)
      Fail(role + ": accessor " + std::to_string(index) + " has the wrong type");
    // Filling with `pad` first means the loop writes just the components the file has. An RGB
    // colour read with width 4 and pad 1 becomes (r, g, b, 1), which is opaque.
    std::vector<float> out(a.count * static_cast<size_t>(width), pad);
    const Span s = Elements(a, index, role);
    for (size_t i = 0; i < a.count; ++i) {
      const uint8_t* e = s.data + i * s.stride;
      for (int c = 0; c < components; ++c)
        out[i * static_cast<size_t>(width) + static_cast<size_t>(c)] = Component(a, e, c, role);
    }
    return out;
  }

  // Reads a primitive's indices, widening 8-bit and 16-bit ones to 32 bits. They are checked
  // against that primitive's own vertex count, before Builder shifts them to their place in the
  // whole mesh.
  std::vector<uint32_t> Indices(int index, size_t vertex_count) const {
    const tinygltf::Accessor& a = Accessor(index, "indices");
    if (a.type != TINYGLTF_TYPE_SCALAR) Fail("indices: accessor " + std::to_string(index) + " is not scalar");
    const Span s = Elements(a, index, "indices");
    std::vector<uint32_t> out(a.count);
    for (size_t i = 0; i < a.count; ++i) {
      const uint8_t* e = s.data + i * s.stride;
      uint32_t v = 0;
      switch (a.componentType) {
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
          v = *e;
          break;
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT:
          v = Read<uint16_t>(e);
          break;
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT:
          v = Read<uint32_t>(e);
          break;
        default:
          Fail("indices: accessor " + std::to_string(index) + " is not of unsigned integers");
      }
      // Indices count from 0, so with 24 vertices 23 is the last one accepted.
      if (v >= vertex_count)
        Fail("index " + std::to_string(v) + " is past the " + std::to_string(vertex_count) + " vertices");
      out[i] = v;
    }
    return out;
  }

 private:
  // Where the first element starts, and the bytes from one element to the next. It points into the
  // parsed file's buffers and owns nothing.
  struct Span {
    const uint8_t* data;
    size_t stride;
  };

  // Copies the bytes out instead of casting the pointer, since a value inside the buffer need not
  // be aligned for its type.
  template <class T>
  static T Read(const uint8_t* p) {
    T v;
    std::memcpy(&v, p, sizeof v);
    return v;
  }

  // Looks an accessor up for both Floats and Indices. Sparse ones are refused because their
  // replacement values lie outside the plain element range that Elements returns.
  const tinygltf::Accessor& Accessor(int index, const std::string& role) const {
    if (index < 0 || static_cast<size_t>(index) >= gltf_.accessors.size())
      Fail(role + ": no accessor " + std::to_string(index));
    const tinygltf::Accessor& a = gltf_.accessors[static_cast<size_t>(index)];
    if (a.sparse.isSparse) Fail(role + ": accessor " + std::to_string(index) + " is sparse (not supported)");
    return a;
  }

  // Where the accessor's elements lie, after checking that all of them lie inside its buffer view and
  // the view inside its buffer.
  Span Elements(const tinygltf::Accessor& a, int index, const std::string& role) const {
    const std::string name = role + ": accessor " + std::to_string(index);
    if (a.bufferView < 0 || static_cast<size_t>(a.bufferView) >= gltf_.bufferViews.size())
      Fail(name + " names no buffer view");
    const tinygltf::BufferView& view = gltf_.bufferViews[static_cast<size_t>(a.bufferView)];
    if (view.buffer < 0 || static_cast<size_t>(view.buffer) >= gltf_.buffers.size())
      Fail(name + ": its buffer view names no buffer");
    const std::vector<unsigned char>& buffer = gltf_.buffers[static_cast<size_t>(view.buffer)].data;
    // The offset is compared first, so the subtraction after it cannot wrap below zero.
    if (view.byteOffset > buffer.size() || view.byteLength > buffer.size() - view.byteOffset)
      Fail(name + ": its buffer view lies outside its buffer");
    const int size = tinygltf::GetComponentSizeInBytes(static_cast<uint32_t>(a.componentType)) *
                     tinygltf::GetNumComponentsInType(static_cast<uint32_t>(a.type));
    if (size <= 0) Fail(name + " has an unknown component type");
    const size_t element = static_cast<size_t>(size);
    // A stride of 0 means the elements are tightly packed. Interleaved data gives a larger one,
    // such as 24 when a 12-byte position is followed by a 12-byte normal.
    const size_t stride = view.byteStride ? view.byteStride : element;
    if (stride < element) Fail(name + ": its buffer view's stride is shorter than an element");
    // Leaves before the range check, where count - 1 would wrap round to a huge number for an
    // empty accessor.
    if (a.count == 0) return {buffer.data() + view.byteOffset, stride};
    const size_t room = a.byteOffset <= view.byteLength ? view.byteLength - a.byteOffset : 0;
    // Dividing the room avoids the overflow that count * stride could cause with a large count.
    // The last element needs its own bytes but not a full stride: with 44 bytes of room, 12-byte
    // elements and a stride of 16, (44 - 12) / 16 = 2, so 3 elements fit and a fourth fails.
    if (a.byteOffset > view.byteLength || element > room || (a.count - 1) > (room - element) / stride)
      Fail(name + " is out of range: " + std::to_string(a.count) + " elements from byte " +
           std::to_string(a.byteOffset) + " do not fit in its buffer view of " +
           std::to_string(view.byteLength) + " bytes");
    return {buffer.data() + view.byteOffset + a.byteOffset, stride};
  }

  // Decodes one component of the element at `e`. Normalized integers are scaled to the range 0 to
  // 1, so the byte 51 becomes 51 / 255 = 0.2; others keep their value as a float.
  float Component(const tinygltf::Accessor& a, const uint8_t* e, int c, const std::string& role) const {
    const size_t at = static_cast<size_t>(c);
    switch (a.componentType) {
      case TINYGLTF_COMPONENT_TYPE_FLOAT:
        return Read<float>(e + at * 4);
      case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
        return a.normalized ? e[at] / 255.0f : e[at];
      case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
        const float v = Read<uint16_t>(e + at * 2);
        return a.normalized ? v / 65535.0f : v;
      }
      default:
        Fail(role + ": components of type " + std::to_string(a.componentType) + " are not supported");
    }
  }

  const tinygltf::Model& gltf_;
  const std::string& path_;
};

glm::mat4 NodeMatrix(const tinygltf::Node& node) {
  // A node gives either a whole matrix or separate parts, and the matrix wins. Both glTF and glm
  // store it column by column, so the 16 values go across in order.
  if (node.matrix.size() == 16) {
    glm::mat4 m;
    for (int i = 0; i < 16; ++i)
      glm::value_ptr(m)[i] = static_cast<float>(node.matrix[static_cast<size_t>(i)]);
    return m;
  }
  // Parts that the node leaves out count as identity. The product is translation * rotation *
  // scale, so a point is scaled first: with scale 2 and translation (1, 0, 0), the point (1, 0, 0)
  // lands on (3, 0, 0).
  glm::mat4 m(1.0f);
  if (node.translation.size() == 3)
    m = glm::translate(m, Vector3(node.translation[0], node.translation[1], node.translation[2]));
  // glTF stores a quaternion as x, y, z, w, while this glm constructor takes w first.
  if (node.rotation.size() == 4)
    m *=
        glm::mat4_cast(glm::quat(static_cast<float>(node.rotation[3]), static_cast<float>(node.rotation[0]),
                                 static_cast<float>(node.rotation[1]), static_cast<float>(node.rotation[2])));
  if (node.scale.size() == 3) m = glm::scale(m, Vector3(node.scale[0], node.scale[1], node.scale[2]));
  return m;
}

// The mesh being built from the file's nodes.
struct Builder {
  const tinygltf::Model& gltf;
  const Reader& reader;
  Mesh& mesh;
  int texture = -1;  // the image every primitive draws with, or -1
  bool seen_primitive = false;
  int targets = -1;  // morph targets of every primitive, -1 before the first
  // Indexed by morph target, then by vertex of the whole mesh. Each primitive extends them in step
  // with mesh.vertices.
  std::vector<std::vector<Vector3>> shape_positions, shape_normals;
  std::vector<std::string> shape_names;
  bool named = false;
  // The number of Node calls now open, not the number of nodes visited.
  int depth = 0;

  // Adds a node's primitives and then its children, passing its world matrix down. A mesh named by
  // two nodes is added twice, once under each transform.
  void Node(int index, const glm::mat4& parent) {
    if (index < 0 || static_cast<size_t>(index) >= gltf.nodes.size())
      reader.Fail("no node " + std::to_string(index));
    // glTF children are plain indices, so a file can make a node its own descendant. The limit
    // turns that endless recursion into an error at the 65th level.
    if (++depth > 64) reader.Fail("the node hierarchy is deeper than 64 or loops");
    const tinygltf::Node& node = gltf.nodes[static_cast<size_t>(index)];
    const glm::mat4 world = parent * NodeMatrix(node);
    if (node.mesh >= 0) {
      if (static_cast<size_t>(node.mesh) >= gltf.meshes.size())
        reader.Fail("node " + std::to_string(index) + " names no mesh " + std::to_string(node.mesh));
      const tinygltf::Mesh& m = gltf.meshes[static_cast<size_t>(node.mesh)];
      for (const tinygltf::Primitive& p : m.primitives)
        Primitive(m, p, world);
    }
    for (int child : node.children)
      Node(child, world);
    // Undone on the way out so that siblings do not add up; 100 children of one root still sit at
    // depth 2.
    --depth;
  }

  // Appends one primitive to the shared arrays. The checks on picture and target count run before
  // the first vertex is added, and each array gets one entry per vertex even where the file has no
  // such attribute, so their sizes stay equal.
  void Primitive(const tinygltf::Mesh& m, const tinygltf::Primitive& p, const glm::mat4& world) {
    // Triangles are also glTF's default, so an unset mode, -1 here, is accepted.
    if (p.mode != TINYGLTF_MODE_TRIANGLES && p.mode != -1)
      reader.Fail("mesh \"" + m.name + "\": only triangles are drawn");
    const auto position = p.attributes.find("POSITION");
    if (position == p.attributes.end()) reader.Fail("mesh \"" + m.name + "\": a primitive without positions");
    const std::vector<float> pos = reader.Floats(position->second, 3, 0, "POSITION");
    const size_t n = pos.size() / 3;
    // Reads an optional attribute: empty when the primitive lacks it, otherwise exactly n
    // elements, so the vertex loop can index it without further checks.
    auto attribute = [&](const char* name, int width, float pad) {
      const auto it = p.attributes.find(name);
      if (it == p.attributes.end()) return std::vector<float>{};
      std::vector<float> values = reader.Floats(it->second, width, pad, name);
      if (values.size() / static_cast<size_t>(width) != n)
        reader.Fail(std::string(name) + " and POSITION differ in count in mesh \"" + m.name + "\"");
      return values;
    };
    const std::vector<float> normals = attribute("NORMAL", 3, 0);
    const std::vector<float> uv = attribute("TEXCOORD_0", 2, 0);
    const std::vector<float> colors = attribute("COLOR_0", 4, 1);

    // The material's base colour goes into the vertex colours, which lets parts with different
    // colours share one mesh.
    Color base{1, 1, 1, 1};
    int picture = -1;
    if (p.material >= 0) {
      if (static_cast<size_t>(p.material) >= gltf.materials.size())
        reader.Fail("mesh \"" + m.name + "\" names no material " + std::to_string(p.material));
      const tinygltf::PbrMetallicRoughness& pbr =
          gltf.materials[static_cast<size_t>(p.material)].pbrMetallicRoughness;
      if (pbr.baseColorFactor.size() == 4)
        base = {static_cast<float>(pbr.baseColorFactor[0]), static_cast<float>(pbr.baseColorFactor[1]),
                static_cast<float>(pbr.baseColorFactor[2]), static_cast<float>(pbr.baseColorFactor[3])};
      if (pbr.baseColorTexture.index >= 0) {
        if (static_cast<size_t>(pbr.baseColorTexture.index) >= gltf.textures.size())
          reader.Fail("a material names no texture " + std::to_string(pbr.baseColorTexture.index));
        picture = gltf.textures[static_cast<size_t>(pbr.baseColorTexture.index)].source;
        if (picture < 0 || static_cast<size_t>(picture) >= gltf.images.size())
          reader.Fail("a texture names no image " + std::to_string(picture));
      }
    }
    // seen_primitive is needed because -1 is also a valid answer, meaning no picture. If the first
    // part has none and the second names image 0, the file is refused.
    if (seen_primitive && picture != texture)
      reader.Fail("a model draws with one picture, on every part or none");
    texture = picture;
    if (picture >= 0 && uv.empty()) reader.Fail("mesh \"" + m.name + "\": a picture without TEXCOORD_0");

    const int count = static_cast<int>(p.targets.size());
    if (targets >= 0 && count != targets)
      reader.Fail("morph targets do not match: mesh \"" + m.name + "\" has " + std::to_string(count) +
                  " where an earlier primitive has " + std::to_string(targets));
    // The first primitive fixes the number of targets for the whole model, 0 included; -1 marks
    // that none has been read yet. Placeholder names fill the list in case the file gives none.
    if (targets < 0) {
      targets = count;
      shape_positions.assign(static_cast<size_t>(count), {});
      shape_normals.assign(static_cast<size_t>(count), {});
      for (int t = 0; t < count; ++t)
        shape_names.push_back("Shape" + std::to_string(t));
    }
    // The names come from the first mesh that gives them.
    static const tinygltf::Value kNone;
    const tinygltf::Value& names =
        m.extras.IsObject() && m.extras.Has("targetNames") ? m.extras.Get("targetNames") : kNone;
    if (!named && names.IsArray()) {
      named = true;
      // Stops at the shorter of the two lists. With three targets and two names, the third stays
      // "Shape2"; surplus names are ignored.
      for (int t = 0; t < count && static_cast<size_t>(t) < names.ArrayLen(); ++t) {
        if (names.Get(t).IsString()) shape_names[static_cast<size_t>(t)] = names.Get(t).Get<std::string>();
      }
    }
    seen_primitive = true;

    // Taken before any vertex is added, since a primitive's indices start from 0. If 24 vertices
    // are already there, its index 2 becomes 26.
    const uint32_t first = static_cast<uint32_t>(mesh.vertices.size());
    // The inverse transpose keeps normals at right angles to the surface when the scale is uneven.
    // It changes their length, so they are normalized again below.
    const glm::mat3 normal_matrix = glm::transpose(glm::inverse(glm::mat3(world)));
    for (size_t i = 0; i < n; ++i) {
      mesh.vertices.push_back(Vector3(world * glm::vec4(pos[i * 3], pos[i * 3 + 1], pos[i * 3 + 2], 1.0f)));
      const Vector3 nrm = normals.empty() ? Vector3(0, 1, 0)
                                          : Vector3(normals[i * 3], normals[i * 3 + 1], normals[i * 3 + 2]);
      const float len = glm::length(normal_matrix * nrm);
      mesh.normals.push_back(len > 1e-12f ? normal_matrix * nrm / len : Vector3(0, 1, 0));
      // glTF measures v from the top of the picture and the engine's meshes from the bottom, so
      // 0.25 becomes 0.75.
      mesh.uv.push_back(uv.empty() ? Vector2(0, 0) : Vector2(uv[i * 2], 1.0f - uv[i * 2 + 1]));
      Color c = base;
      if (!colors.empty())
        c = {c.r * colors[i * 4], c.g * colors[i * 4 + 1], c.b * colors[i * 4 + 2], c.a * colors[i * 4 + 3]};
      mesh.colors.push_back(c);
    }
    for (int t = 0; t < count; ++t) {
      const std::map<std::string, int>& target = p.targets[static_cast<size_t>(t)];
      std::vector<Vector3>& dp = shape_positions[static_cast<size_t>(t)];
      std::vector<Vector3>& dn = shape_normals[static_cast<size_t>(t)];
      dp.resize(first, Vector3(0));
      dn.resize(first, Vector3(0));
      // A target may leave out positions or normals. Zeros then stand in, which keeps one offset
      // per vertex.
      auto deltas = [&](const char* name) {
        const auto it = target.find(name);
        if (it == target.end()) return std::vector<float>(n * 3, 0.0f);
        std::vector<float> d = reader.Floats(it->second, 3, 0, std::string("morph target ") + name);
        if (d.size() / 3 != n)
          reader.Fail("morph target " + std::to_string(t) + " of mesh \"" + m.name + "\" has " +
                      std::to_string(d.size() / 3) + " vertices where the primitive has " +
                      std::to_string(n));
        return d;
      };
      const std::vector<float> p3 = deltas("POSITION");
      const std::vector<float> n3 = deltas("NORMAL");
      for (size_t i = 0; i < n; ++i) {
        // An offset is a difference between two points, so the 3 by 3 part is used: rotation and
        // scale apply, but the node's translation must not.
        dp.push_back(glm::mat3(world) * Vector3(p3[i * 3], p3[i * 3 + 1], p3[i * 3 + 2]));
        dn.push_back(normal_matrix * Vector3(n3[i * 3], n3[i * 3 + 1], n3[i * 3 + 2]));
      }
    }

    if (p.indices >= 0) {
      for (uint32_t index : reader.Indices(p.indices, n))
        mesh.triangles.push_back(first + index);
    } else {
      // Without indices the vertices form triangles in the order they are stored, three at a time.
      for (uint32_t i = 0; i < n; ++i)
        mesh.triangles.push_back(first + i);
    }
    // Checked after each primitive, so the total was a multiple of 3 before this one and the
    // message names the right mesh.
    if (mesh.triangles.size() % 3 != 0)
      reader.Fail("mesh \"" + m.name + "\": a triangle list not a multiple of 3");
  }
};

}  // namespace

// Parses, walks the scene, then finishes the mesh and its picture. `path` is not opened here: it
// serves for messages and, without folder and extension, as the mesh's name.
std::unique_ptr<Model> Model::FromGlb(const std::vector<uint8_t>& bytes, const std::string& path) {
  tinygltf::TinyGLTF parser;
  // tinygltf's own picture decoder is compiled out above, so this has to be set before loading.
  parser.SetImageLoader(&DecodePicture, nullptr);
  tinygltf::Model gltf;
  std::string error, warning;
  // The parser takes the length as an unsigned int; a larger size would be cut short by the cast
  // below.
  if (bytes.size() > std::numeric_limits<unsigned int>::max()) throw ContentError(path + ": too large");
  if (!parser.LoadBinaryFromMemory(&gltf, &error, &warning, bytes.data(),
                                   static_cast<unsigned int>(bytes.size()))) {
    while (!error.empty() && (error.back() == '\n' || error.back() == ' '))
      error.pop_back();
    throw ContentError(path + ": not a readable glTF binary: " + (error.empty() ? "unknown fault" : error));
  }
  const Reader reader(gltf, path);
  auto model = std::make_unique<Model>();
  model->mesh_ = std::make_shared<Mesh>(std::filesystem::path(path).stem().string());
  Builder builder{.gltf = gltf,
                  .reader = reader,
                  .mesh = *model->mesh_,
                  .shape_positions = {},
                  .shape_normals = {},
                  .shape_names = {}};
  std::vector<int> roots;
  if (!gltf.scenes.empty()) {
    // A file that names no default scene has -1 here, and its first scene is used.
    const size_t scene = gltf.defaultScene >= 0 ? static_cast<size_t>(gltf.defaultScene) : 0;
    if (scene >= gltf.scenes.size()) reader.Fail("no scene " + std::to_string(scene));
    roots = gltf.scenes[scene].nodes;
  } else {
    for (size_t i = 0; i < gltf.nodes.size(); ++i)
      roots.push_back(static_cast<int>(i));
  }
  for (int root : roots)
    builder.Node(root, glm::mat4(1.0f));
  Mesh& mesh = *model->mesh_;
  if (mesh.vertices.empty()) reader.Fail("no triangles in the default scene");
  // Has to follow the walk: AddBlendShape refuses offsets whose count differs from the mesh's
  // vertices, and both reach their full length when the last primitive is in.
  for (size_t t = 0; t < builder.shape_names.size(); ++t)
    mesh.AddBlendShape(builder.shape_names[t], std::move(builder.shape_positions[t]),
                       std::move(builder.shape_normals[t]));
  // The vertices were appended directly, so the bounds are still empty until this call.
  mesh.RecalculateBounds();
  if (const std::string fault = mesh.Validate(); !fault.empty()) reader.Fail(fault);
  if (builder.texture >= 0) {
    const tinygltf::Image& image = gltf.images[static_cast<size_t>(builder.texture)];
    // Confirms that the decoded pixels match the stated size before they are handed to the sprite.
    if (image.image.size() != static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 4)
      reader.Fail("image " + std::to_string(builder.texture) + " has no RGBA pixels");
    model->texture_ = std::make_unique<Sprite>();
    model->texture_->set_name(mesh.name());
    model->texture_->SetPixels(image.width, image.height, image.image);
  }
  return model;
}

}  // namespace engine
