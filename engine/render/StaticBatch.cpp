/*
 * Merges still, opaque renderers into a few world-space meshes. Combine walks the renderers under
 * a root, sorts them by BatchKey into parts, and has Append copy each mesh into its part with
 * placement and tint applied. A merged renderer is flagged batched_, which also keeps a later
 * Combine from taking it twice.
 */
#include "engine/render/StaticBatch.h"

#include <glm/gtc/matrix_inverse.hpp>
#include <map>
#include <tuple>

#include "engine/reflect/Class.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace engine {

TIPTOE_REFLECT(StaticBatch, Behaviour) {
  t.readonly("merged", &StaticBatch::merged);
  t.readonly("meshes", [](const StaticBatch& b) { return static_cast<int>(b.parts().size()); });
}

namespace {

// What a merged mesh keeps of its renderers: the ones that agree here draw as one.
using BatchKey = std::tuple<const Sprite*, bool, int, bool, int>;

void Append(Mesh& out, const Mesh& mesh, const glm::mat4& model, const Color& tint) {
  const Mesh* src = &mesh;
  std::shared_ptr<Mesh> smoothed;
  // Normals are computed on a clone, since the mesh may be shared with other renderers.
  if (mesh.normals.size() != mesh.vertices.size()) {
    smoothed = mesh.Clone();
    smoothed->RecalculateNormals();
    src = smoothed.get();
  }
  // Keeps normals perpendicular under uneven scale: stretching x by 2 must halve a normal's x, not
  // double it.
  const glm::mat3 normal_matrix = glm::inverseTranspose(glm::mat3(model));
  // A mirroring matrix, such as scale (-1, 1, 1), reverses the winding. Swapping two corners
  // restores it: with base 24, triangle 0, 1, 2 becomes 24, 26, 25.
  const bool mirrored = glm::determinant(glm::mat3(model)) < 0;
  const auto base = static_cast<uint32_t>(out.vertices.size());
  for (size_t i = 0; i < src->vertices.size(); ++i) {
    out.vertices.emplace_back(model * glm::vec4(src->vertices[i], 1.0f));
    out.normals.push_back(glm::normalize(normal_matrix * src->normals[i]));
    // Missing uvs and colours are filled in so that every array stays as long as the vertices,
    // whichever meshes are mixed.
    out.uv.push_back(i < src->uv.size() ? src->uv[i] : Vector2(0, 0));
    const Color c = i < src->colors.size() ? src->colors[i] : Color{};
    out.colors.push_back({c.r * tint.r, c.g * tint.g, c.b * tint.b, c.a});
  }
  for (size_t i = 0; i + 2 < src->triangles.size(); i += 3) {
    const uint32_t a = src->triangles[i], b = src->triangles[i + 1], c = src->triangles[i + 2];
    out.triangles.insert(out.triangles.end(),
                         {base + a, base + (mirrored ? c : b), base + (mirrored ? b : c)});
  }
}

}  // namespace

StaticBatch& StaticBatch::Combine(GameObject& root) {
  StaticBatch* batch = root.GetComponent<StaticBatch>();
  if (!batch) batch = &root.AddComponent<StaticBatch>();
  // Lives for this call only, so a repeated Combine adds new parts and leaves the vertices of
  // earlier ones alone.
  std::map<BatchKey, size_t> index;
  for (MeshRenderer* r : root.GetComponentsInChildren<MeshRenderer>(false)) {
    const Material& m = r->drawMaterial();
    if (!r->isStatic || r->batched_ || !r->enabled() || !r->mesh() || m.isTransparent()) continue;
    const BatchKey kind{r->drawTexture(), m.lit, m.renderQueue, r->castShadows, r->gameObject().layer()};
    // The size before the insertion is the index the new part is about to get.
    auto [at, added] = index.try_emplace(kind, batch->parts_.size());
    if (added) {
      Part& part = batch->parts_.emplace_back();
      part.mesh = std::make_shared<Mesh>(root.name() + " static " + std::to_string(at->second));
      part.material = m.Copy();
      // The tint is already in the vertex colours and would otherwise be applied twice.
      part.material->color = {1, 1, 1, 1};
      part.texture = r->drawTexture();
      part.castShadows = r->castShadows;
      part.layer = r->gameObject().layer();
    }
    Append(*batch->parts_[at->second].mesh, *r->mesh(), r->transform().localToWorldMatrix(), m.color);
    r->batched_ = true;
    ++batch->merged_;
  }
  for (Part& part : batch->parts_) {
    part.mesh->RecalculateBounds();
    part.mesh->MarkChanged();
  }
  return *batch;
}

}  // namespace engine
