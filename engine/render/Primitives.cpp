#include "engine/render/Primitives.h"

#include <array>
#include <cmath>

#include "engine/reflect/Codec.h"

namespace engine {

namespace {

constexpr float kPi = 3.14159265358979f;

struct Builder {
  Mesh& mesh;

  uint32_t Vertex(const Vector3& p, const Vector3& n, const Vector2& uv) {
    mesh.vertices.push_back(p);
    mesh.normals.push_back(n);
    mesh.uv.push_back(uv);
    return static_cast<uint32_t>(mesh.vertices.size() - 1);
  }

  // Adds the triangle wound so that it faces `outward`; degenerate ones (at a pole) are dropped.
  void Triangle(uint32_t a, uint32_t b, uint32_t c, const Vector3& outward) {
    const auto& v = mesh.vertices;
    const Vector3 n = glm::cross(v[b] - v[a], v[c] - v[a]);
    if (glm::dot(n, n) < 1e-14f) return;
    if (glm::dot(n, outward) < 0) std::swap(b, c);
    mesh.triangles.insert(mesh.triangles.end(), {a, b, c});
  }

  // A flat rectangle from `origin` spanned by `u` and `v`, facing u × v.
  void Face(const Vector3& origin, const Vector3& u, const Vector3& v) {
    const Vector3 n = glm::normalize(glm::cross(u, v));
    const uint32_t a = Vertex(origin, n, {0, 0});
    const uint32_t b = Vertex(origin + u, n, {1, 0});
    const uint32_t c = Vertex(origin + u + v, n, {1, 1});
    const uint32_t d = Vertex(origin + v, n, {0, 1});
    Triangle(a, b, c, n);
    Triangle(a, c, d, n);
  }

  // A grid of rows × columns vertices from a function of (s, t) in 0..1 giving position and normal,
  // joined into quads that face along the normals.
  template <class F>
  void Grid(int columns, int rows, F&& at) {
    const uint32_t base = static_cast<uint32_t>(mesh.vertices.size());
    for (int r = 0; r < rows; ++r) {
      for (int c = 0; c < columns; ++c) {
        const float s = static_cast<float>(c) / static_cast<float>(columns - 1);
        const float t = static_cast<float>(r) / static_cast<float>(rows - 1);
        auto [p, n] = at(s, t);
        Vertex(p, n, {s, t});
      }
    }
    for (int r = 0; r + 1 < rows; ++r) {
      for (int c = 0; c + 1 < columns; ++c) {
        const uint32_t i00 = base + static_cast<uint32_t>(r * columns + c);
        const uint32_t i10 = i00 + 1;
        const uint32_t i01 = i00 + static_cast<uint32_t>(columns);
        const uint32_t i11 = i01 + 1;
        const Vector3 out = mesh.normals[i00] + mesh.normals[i10] + mesh.normals[i01] + mesh.normals[i11];
        Triangle(i00, i10, i11, out);
        Triangle(i00, i11, i01, out);
      }
    }
  }

  // A flat disc of radius r at height y, facing +y or -y.
  void Disc(float y, float r, bool up, int segments) {
    const Vector3 n(0, up ? 1.0f : -1.0f, 0);
    const uint32_t centre = Vertex({0, y, 0}, n, {0.5f, 0.5f});
    const uint32_t first = static_cast<uint32_t>(mesh.vertices.size());
    for (int i = 0; i <= segments; ++i) {
      const float a = 2 * kPi * static_cast<float>(i) / static_cast<float>(segments);
      Vertex({r * std::cos(a), y, r * std::sin(a)}, n,
             {0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)});
    }
    for (int i = 0; i < segments; ++i)
      Triangle(centre, first + static_cast<uint32_t>(i), first + static_cast<uint32_t>(i) + 1, n);
  }
};

// A point on a sphere of radius r around `centre`, latitude t (0 bottom .. 1 top), longitude s.
std::pair<Vector3, Vector3> SpherePoint(float s, float t, float r, const Vector3& centre) {
  const float theta = kPi * (1.0f - t);  // from the top pole down
  const float phi = 2 * kPi * s;
  const Vector3 n(std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi));
  return {centre + n * r, n};
}

void BuildCube(Builder& b) {
  const float h = 0.5f;
  b.Face({-h, -h, h}, {2 * h, 0, 0}, {0, 2 * h, 0});   // +z
  b.Face({h, -h, -h}, {-2 * h, 0, 0}, {0, 2 * h, 0});  // -z
  b.Face({h, -h, h}, {0, 0, -2 * h}, {0, 2 * h, 0});   // +x
  b.Face({-h, -h, -h}, {0, 0, 2 * h}, {0, 2 * h, 0});  // -x
  b.Face({-h, h, h}, {2 * h, 0, 0}, {0, 0, -2 * h});   // +y
  b.Face({-h, -h, -h}, {2 * h, 0, 0}, {0, 0, 2 * h});  // -y
}

void BuildSphere(Builder& b) {
  b.Grid(33, 17, [](float s, float t) { return SpherePoint(s, t, 0.5f, {0, 0, 0}); });
}

void BuildCylinder(Builder& b) {
  constexpr int kSegments = 32;
  b.Grid(kSegments + 1, 2, [](float s, float t) {
    const float a = 2 * kPi * s;
    const Vector3 n(std::cos(a), 0, std::sin(a));
    return std::pair{Vector3(0.5f * n.x, -1.0f + 2.0f * t, 0.5f * n.z), n};
  });
  b.Disc(1.0f, 0.5f, true, kSegments);
  b.Disc(-1.0f, 0.5f, false, kSegments);
}

void BuildCapsule(Builder& b) {
  // Two hemispheres of radius 0.5 joined by a 1 high tube: 2 high in all. The grid's rows run from the
  // bottom pole to the top one; the middle two rows sit on the tube's ends.
  constexpr int kHalfRows = 9;
  const int rows = 2 * kHalfRows;
  b.Grid(33, rows, [&](float s, float t) {
    const int row = static_cast<int>(std::lround(t * static_cast<float>(rows - 1)));
    const bool top = row >= kHalfRows;
    const int k = top ? row - kHalfRows : row;  // 0..kHalfRows-1 within its hemisphere
    const float lat = top ? 0.5f + 0.5f * static_cast<float>(k) / (kHalfRows - 1)
                          : 0.5f * static_cast<float>(k) / (kHalfRows - 1);
    return SpherePoint(s, lat, 0.5f, {0, top ? 0.5f : -0.5f, 0});
  });
  // Texture rows: spread evenly over the height.
  for (size_t i = 0; i < b.mesh.vertices.size(); ++i)
    b.mesh.uv[i].y = (b.mesh.vertices[i].y + 1.0f) * 0.5f;
}

void BuildPlane(Builder& b) {
  b.Grid(11, 11, [](float s, float t) {
    return std::pair{Vector3(5.0f - 10.0f * s, 0, 5.0f - 10.0f * t), Vector3(0, 1, 0)};
  });
}

void BuildQuad(Builder& b) {
  b.Face({0.5f, -0.5f, 0}, {-1, 0, 0}, {0, 1, 0});
  // Seen from the default camera (at -z, looking along +z, right = +x) the texture reads left to right.
  for (Vector2& uv : b.mesh.uv)
    uv.x = 1.0f - uv.x;
}

}  // namespace

std::shared_ptr<Mesh> Primitives::Make(PrimitiveType type) {
  if (type == PrimitiveType::None) return nullptr;
  auto mesh = std::make_shared<Mesh>(Name(type));
  Builder b{*mesh};
  switch (type) {
    case PrimitiveType::Cube:
      BuildCube(b);
      break;
    case PrimitiveType::Sphere:
      BuildSphere(b);
      break;
    case PrimitiveType::Capsule:
      BuildCapsule(b);
      break;
    case PrimitiveType::Cylinder:
      BuildCylinder(b);
      break;
    case PrimitiveType::Plane:
      BuildPlane(b);
      break;
    case PrimitiveType::Quad:
      BuildQuad(b);
      break;
    case PrimitiveType::None:
      break;
  }
  mesh->RecalculateBounds();
  return mesh;
}

std::shared_ptr<Mesh> Primitives::Get(PrimitiveType type) {
  // Kept for the whole process (never destroyed, so no GPU release runs during static destruction).
  static auto* shared = new std::array<std::shared_ptr<Mesh>, 6>();
  const int i = static_cast<int>(type);
  if (i < 0 || i >= 6) return nullptr;
  auto& slot = (*shared)[static_cast<size_t>(i)];
  if (!slot) slot = Make(type);
  return slot;
}

std::optional<PrimitiveType> Primitives::FromName(std::string_view name) {
  for (int i = -1; i <= 5; ++i) {
    const auto type = static_cast<PrimitiveType>(i);
    if (name == Name(type)) return type;
  }
  return std::nullopt;
}

const char* Primitives::Name(PrimitiveType type) {
  switch (type) {
    case PrimitiveType::Sphere:
      return "Sphere";
    case PrimitiveType::Capsule:
      return "Capsule";
    case PrimitiveType::Cylinder:
      return "Cylinder";
    case PrimitiveType::Cube:
      return "Cube";
    case PrimitiveType::Plane:
      return "Plane";
    case PrimitiveType::Quad:
      return "Quad";
    case PrimitiveType::None:
      break;
  }
  return "None";
}

const TypeInfo& Codec<PrimitiveType>::Type() {
  static const TypeInfo t = detail::MakeValueType<PrimitiveType>("PrimitiveType", ValueKind::Int);
  return t;
}

Json Codec<PrimitiveType>::Write(PrimitiveType v) {
  return static_cast<int>(v);
}

void Codec<PrimitiveType>::Read(PrimitiveType& v, const Json& j, ReadContext& ctx) {
  if (j.is_string()) {
    const auto type = Primitives::FromName(j.get<std::string>());
    if (!type)
      ctx.Fail("\"" + j.get<std::string>() +
               "\" is not a primitive (Cube, Sphere, Capsule, Cylinder, Plane, Quad)");
    v = *type;
    return;
  }
  int i = 0;
  Codec<int>::Read(i, j, ctx);
  if (i < -1 || i > 5) ctx.Fail("primitive number " + std::to_string(i) + " is out of range");
  v = static_cast<PrimitiveType>(i);
}

}  // namespace engine
