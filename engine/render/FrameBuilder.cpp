// Graphics::BuildFrame: the scene → a Frame (cameras, sorted draws, light, particle billboards).
#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/platform/Vibration.h"
#include "engine/platform/Window.h"
#include "engine/render/Graphics.h"
#include "engine/render/Light.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/StaticBatch.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"

namespace engine {

namespace {

// The particles' default picture: a soft round dot.
const Sprite& SoftDot() {
  // Built on the first call and never deleted, so the reference and its view stay usable until the
  // program ends.
  static Sprite* dot = [] {
    auto* s = new Sprite();
    s->set_name("ParticleDot");
    constexpr int kSize = 32;
    std::vector<uint8_t> px;
    px.reserve(kSize * kSize * 4);
    for (int y = 0; y < kSize; ++y) {
      for (int x = 0; x < kSize; ++x) {
        // Samples at the pixel's centre and maps 0..32 to -1..1, so column 0 gives -0.96875 and
        // column 31 gives 0.96875, and the dot is symmetric.
        const float dx = (static_cast<float>(x) + 0.5f) / kSize * 2 - 1;
        const float dy = (static_cast<float>(y) + 0.5f) / kSize * 2 - 1;
        const float r = std::sqrt(dx * dx + dy * dy);
        // The corners lie farther than 1 from the middle and would go negative; the clamp makes
        // them fully clear.
        const float a = std::clamp(1.0f - r, 0.0f, 1.0f);
        // Squaring the falloff softens the rim: halfway out a is 0.5 and alpha is 64. The four
        // middle pixels have r of about 0.044 and reach 233, not 255.
        px.insert(px.end(), {255, 255, 255, static_cast<uint8_t>(std::lround(255.0f * a * a))});
      }
    }
    s->SetPixels(kSize, kSize, std::move(px));
    return s;
  }();
  return *dot;
}

// Distance in front of the camera. View space looks down -z, so a point at z = -5 has depth 5, and
// larger means farther in every sort here.
float ViewDepth(const glm::mat4& view, const Vector3& world) {
  return -(view * glm::vec4(world, 1.0f)).z;
}

// Turns one system into a batch of camera-facing quads plus a single draw that points at it. It
// runs once per camera, because the corners and the order depend on the view; pass.view must
// already be set.
void AddParticles(Frame& frame, CameraPass& pass, const Camera& camera, const ParticleSystem& ps) {
  // Also keeps the average depth below from dividing by zero.
  if (ps.particles().empty()) return;
  struct Item {
    Vector3 position;
    float depth, size;
    Color color;
  };
  std::vector<Item> items;
  items.reserve(ps.particles().size());
  const Vector3 scale = ps.transform().lossyScale();
  // A quad has one size, so the largest axis stands for a non-uniform scale: (1, 3, 2) turns size
  // 0.5 into 1.5. Outside Local space the size is used as it is.
  const float size_scale =
      ps.simulationSpace == ParticleSpace::Local ? std::max({scale.x, scale.y, scale.z}) : 1.0f;
  for (const ParticleSystem::Particle& p : ps.particles()) {
    const Vector3 w = ps.WorldPosition(p);
    items.push_back({w, ViewDepth(pass.view, w), p.size * size_scale, ps.ColorAt(p)});
  }
  // Back to front within the system, so alpha-blended particles overlap correctly.
  std::stable_sort(items.begin(), items.end(),
                   [](const Item& a, const Item& b) { return a.depth > b.depth; });

  // The camera's own axes span each quad, which keeps it facing the screen however the camera
  // turns.
  const Vector3 right = camera.transform().right();
  const Vector3 up = camera.transform().up();
  SpriteBatch batch;
  const Sprite* picture = ps.texture ? ps.texture.get() : &SoftDot();
  // A texture that is set but has no valid view falls back to the dot as well; DrawSprites skips a
  // batch whose texture is not valid.
  batch.texture = picture->view().valid() ? picture->view() : SoftDot().view();
  // Batches share one vertex array, so first is taken before this system appends. After 10
  // particles (60 vertices) the next batch starts at 60.
  batch.first = static_cast<uint32_t>(frame.sprite_vertices.size());
  batch.additive = ps.additive;
  float depth_sum = 0;
  for (const Item& it : items) {
    // Half the size to each side of the centre, so size is the full edge length.
    const Vector3 r = right * (it.size * 0.5f), u = up * (it.size * 0.5f);
    const Vector3 c[4] = {it.position - r - u, it.position + r - u, it.position + r + u, it.position - r + u};
    // Corners run bottom-left, bottom-right, top-right, top-left. V is 1 at the bottom, which puts
    // the picture's first row at the top.
    const Vector2 uv[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    // Two triangles sharing the diagonal from corner 0 to corner 2: six vertices a particle, which
    // batch.count relies on.
    for (int k : {0, 1, 2, 0, 2, 3})
      frame.sprite_vertices.push_back({c[k], uv[k], it.color});
    depth_sum += it.depth;
  }
  batch.count = static_cast<uint32_t>(items.size() * 6);
  frame.world_batches.push_back(batch);

  MeshDraw d;
  d.transparent = true;
  d.lit = false;
  // The whole system sorts against other transparent draws as one item at its mean depth:
  // particles at 4 and 6 sort as 5. They do not interleave with meshes that stand among them.
  d.depth = depth_sum / static_cast<float>(items.size());
  d.object_id = ps.gameObject().GetInstanceID();
  // The index of the batch just pushed. An index stays right when world_batches grows and moves
  // its storage; a pointer would not.
  d.sprites = static_cast<int>(frame.world_batches.size() - 1);
  pass.draws.push_back(d);
}

// The light's view of the casters: an orthographic box around their bounds, looking along the light.
glm::mat4 ShadowMatrix(const Vector3& direction, const Bounds& bounds) {
  const Vector3 centre = bounds.center();
  // The lower limit keeps the eye apart from the centre when the bounds shrink to a point; lookAt
  // would otherwise normalise a zero vector.
  const float radius = std::max(glm::length(bounds.extents()), 0.01f);
  // For a nearly vertical light the y axis is almost parallel to the view direction and gives
  // lookAt no usable sideways axis, so z takes over.
  const Vector3 up = std::abs(direction.y) > 0.99f ? Vector3(0, 0, 1) : Vector3(0, 1, 0);
  const glm::mat4 view = glm::lookAt(centre - direction * (radius * 2.0f), centre, up);
  Vector3 lo(1e30f), hi(-1e30f);
  for (int i = 0; i < 8; ++i) {
    // Each bit of i picks min or max on one axis: i = 5 is max x, min y, max z.
    const Vector3 corner((i & 1) ? bounds.max.x : bounds.min.x, (i & 2) ? bounds.max.y : bounds.min.y,
                         (i & 4) ? bounds.max.z : bounds.min.z);
    const Vector3 v(view * glm::vec4(corner, 1.0f));
    lo = glm::min(lo, v);
    hi = glm::max(hi, v);
  }
  // View space looks down -z: near and far are the negated z extents. The far plane reaches well past
  // the casters, to the floor their shadows fall on.
  return glm::ortho(lo.x, hi.x, lo.y, hi.y, -hi.z - 0.05f, -lo.z + radius) * view;
}

// One thing to draw: a renderer, or one mesh of a static batch.
struct Source {
  // The pointers are borrowed from the scene's components; the list itself lives for one
  // BuildFrame call.
  const Mesh* mesh;
  glm::mat4 model;
  const Material* material;
  const Sprite* texture;
  bool cast_shadows;
  int layer;
  int object_id;
  Bounds bounds;  // in the world
};

// Gathers what can be drawn once per frame, without regard to any camera. Renderers marked batched
// are left out, while static batches add their parts in the second loop.
std::vector<Source> Sources(World& world) {
  std::vector<Source> out;
  for (Component* c : world.FindObjectsOfType(Renderer::StaticType())) {
    const auto* r = static_cast<const Renderer*>(c);
    if (!r->enabled() || r->batched() || !r->drawMesh()) continue;
    out.push_back({r->drawMesh(), r->transform().localToWorldMatrix(), &r->drawMaterial(), r->drawTexture(),
                   r->castShadows, r->gameObject().layer(), r->gameObject().GetInstanceID(),
                   r->worldBounds()});
  }
  for (Component* c : world.FindObjectsOfType(StaticBatch::StaticType())) {
    const auto* b = static_cast<const StaticBatch*>(c);
    if (!b->enabled()) continue;
    for (const StaticBatch::Part& p : b->parts()) {
      // An identity matrix and the mesh's own bounds serve as world values, so a part's vertices
      // must already be in world space. All parts of a batch share its object id.
      out.push_back({p.mesh.get(), glm::mat4(1.0f), p.material.get(), p.texture, p.castShadows, p.layer,
                     b->gameObject().GetInstanceID(), p.mesh->bounds()});
    }
  }
  return out;
}

// The opaque, lit things that some camera draws and that cast shadows, with the light's matrix over them.
void AddShadowCasters(Frame& frame, const std::vector<Source>& sources, const std::vector<Camera*>& cameras) {
  Bounds all;
  bool any = false;
  for (const Source& s : sources) {
    if (!s.cast_shadows || !s.material->lit || s.material->isTransparent()) continue;
    // A caster that no enabled camera draws would only stretch the light's box and waste shadow
    // map texels.
    if (std::none_of(cameras.begin(), cameras.end(), [&](const Camera* c) { return c->DrawsLayer(s.layer); }))
      continue;
    // DrawShadowMap reads only the mesh and the matrix, so material and depth stay at their
    // defaults.
    MeshDraw d;
    d.mesh = s.mesh;
    d.model = s.model;
    d.object_id = s.object_id;
    frame.shadow_casters.push_back(d);
    // The first caster seeds the box, so the default value of Bounds never widens it.
    all.min = any ? glm::min(all.min, s.bounds.min) : s.bounds.min;
    all.max = any ? glm::max(all.max, s.bounds.max) : s.bounds.max;
    any = true;
  }
  // Without casters the matrix stays as it was reset; the backend skips the shadow map when the
  // caster list is empty.
  if (any) frame.light.shadow_matrix = ShadowMatrix(frame.light.direction, all);
}

}  // namespace

// Refills the frame from the world as it is now. The order matters: the light comes first, since
// the shadow matrix needs its direction, then cameras and sources, then the casters, then one pass
// per camera.
void Graphics::BuildFrame(Frame& frame) {
  frame.width = Screen::width();
  frame.height = Screen::height();
  frame.left = Screen::left();
  frame.drawable_width = Screen::drawableWidth();
  frame.shake = Vibration::ViewShake();
  // Draws hold indices into world_batches, and batches hold offsets into sprite_vertices, so these
  // lists must be emptied together. Screen batches have to be added after this call, which clears
  // them.
  frame.cameras.clear();
  frame.sprite_vertices.clear();
  frame.world_batches.clear();
  frame.screen_batches.clear();
  frame.shadow_casters.clear();

  frame.light = {};
  // Sky and ground start equal, giving an even ambient light; this also holds when there is no
  // active light.
  frame.light.ambient = frame.light.ground = RenderSettings::ambientLight;
  const Light* light = Light::Active();
  if (light) {
    frame.light.enabled = true;
    frame.light.direction = glm::normalize(light->direction());
    // Intensity is folded into the colour and not clamped: red 0.5 at intensity 3 becomes 1.5.
    frame.light.color = {light->color.r * light->intensity, light->color.g * light->intensity,
                         light->color.b * light->intensity, 1.0f};
    if (light->hemisphereAmbient) {
      frame.light.ambient = light->ambientSky;
      frame.light.ground = light->ambientGround;
    }
    frame.light.shadows = light->shadows != LightShadows::None;
    frame.light.soft = light->shadows == LightShadows::Soft;
    frame.light.shadow_strength = std::clamp(light->shadowStrength, 0.0f, 1.0f);
  }

  World& world = World::Get();
  std::vector<Camera*> cameras;
  for (Component* c : world.FindObjectsOfType(Camera::StaticType())) {
    if (static_cast<Camera*>(c)->enabled()) cameras.push_back(static_cast<Camera*>(c));
  }
  // Lower depth draws first, so a later camera lands on top; cameras of equal depth keep the order
  // they were found in.
  std::stable_sort(cameras.begin(), cameras.end(),
                   [](const Camera* a, const Camera* b) { return a->depth < b->depth; });

  const std::vector<Source> sources = Sources(world);
  std::vector<ParticleSystem*> systems;
  for (Component* c : world.FindObjectsOfType(ParticleSystem::StaticType())) {
    auto* ps = static_cast<ParticleSystem*>(c);
    if (ps->particleCount() > 0) systems.push_back(ps);
  }

  if (frame.light.shadows) AddShadowCasters(frame, sources, cameras);

  for (const Camera* camera : cameras) {
    // The reference holds until the next emplace_back on frame.cameras, and nothing in the loop
    // body adds a camera.
    CameraPass& pass = frame.cameras.emplace_back();
    // Set before any draw is added, because ViewDepth and AddParticles read pass.view.
    pass.view = camera->worldToCameraMatrix();
    pass.projection = camera->projectionMatrix();
    pass.viewport = camera->pixelRect();
    pass.clear = camera->clearFlags;
    pass.background = camera->backgroundColor;
    for (const Source& s : sources) {
      if (!camera->DrawsLayer(s.layer)) continue;
      MeshDraw d;
      d.mesh = s.mesh;
      d.model = s.model;
      d.color = s.material->color;
      // Otherwise the draw keeps an empty texture view, and DrawCamera draws the mesh untextured.
      if (s.texture && s.texture->view().valid()) d.texture = s.texture->view();
      d.lit = s.material->lit;
      d.transparent = s.material->isTransparent();
      d.queue = s.material->renderQueue;
      // One depth for the whole object, taken at the centre of its world bounds, so large or
      // overlapping transparent objects sort only roughly.
      d.depth = ViewDepth(pass.view, s.bounds.center());
      d.object_id = s.object_id;
      pass.draws.push_back(d);
    }
    for (const ParticleSystem* ps : systems) {
      if (camera->DrawsLayer(ps->gameObject().layer())) AddParticles(frame, pass, *camera, *ps);
    }
    // Opaque before transparent; opaque near to far (less overdraw), transparent far to near (correct
    // blending). Stable, so equal depths keep creation order and frames repeat exactly.
    std::stable_sort(pass.draws.begin(), pass.draws.end(), [](const MeshDraw& a, const MeshDraw& b) {
      if (a.transparent != b.transparent) return !a.transparent;
      // The queue outranks distance within each group: queue 1 at depth 9 draws before queue 2 at
      // depth 1. Particle draws carry MeshDraw's default queue.
      if (a.queue != b.queue) return a.queue < b.queue;
      return a.transparent ? a.depth > b.depth : a.depth < b.depth;
    });
  }
}

}  // namespace engine
