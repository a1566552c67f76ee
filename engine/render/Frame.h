// Frame: everything one rendered frame draws, as plain data — the cameras with their sorted draw lists,
// the light, the particle billboards and the screen-space (UI) geometry. Graphics builds it from the
// scene; a backend draws it (the GL ES backend) or keeps it (the null backend, headless), so tests can
// read what would have been drawn.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/base/Math.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"

namespace engine {

// A vertex of screen-space quads, text and particles: position, texture coordinate, colour.
struct SpriteVertex {
  Vector3 position;
  Vector2 uv;
  Color color;
};

// A run of SpriteVertex triangles that share a texture and a blend.
struct SpriteBatch {
  TextureView texture;
  uint32_t first = 0;  // into Frame::sprite_vertices
  uint32_t count = 0;  // vertices, 3 per triangle
  bool additive = false;
  bool clipped = false;
  Vector4 clip{0, 0, 0, 0};  // scissor rectangle in pixels: x, y (bottom-left), width, height
};

struct MeshDraw {
  const Mesh* mesh = nullptr;  // null for particle billboards (see `sprites`)
  glm::mat4 model{1.0f};
  Color color{1, 1, 1, 1};
  TextureView texture;  // invalid: untextured
  bool lit = true;
  bool transparent = false;
  int queue = 0;
  float depth = 0;    // distance of the bounds' centre in front of the camera
  int object_id = 0;  // the drawn game object's instance id
  int sprites = -1;   // a SpriteBatch index for particles, drawn in world space
};

struct CameraPass {
  glm::mat4 view{1.0f};
  glm::mat4 projection{1.0f};
  Vector4 viewport{0, 0, 0, 0};  // pixels
  CameraClearFlags clear = CameraClearFlags::SolidColor;
  Color background{0, 0, 0, 1};
  std::vector<MeshDraw> draws;  // opaque first, then transparent from back to front
};

struct FrameLight {
  bool enabled = false;
  Vector3 direction{0, 0, 1};  // the way the light travels
  Color color{1, 1, 1, 1};     // × intensity
  Color ambient{0, 0, 0, 1};   // from above (all round when it equals `ground`)
  Color ground{0, 0, 0, 1};    // from below
  // Shadows: the light's view of Frame::shadow_casters, world → clip space of the shadow map.
  bool shadows = false;
  bool soft = false;  // filtered edges (several taps) rather than one
  float shadow_strength = 1.0f;
  glm::mat4 shadow_matrix{1.0f};
};

struct Frame {
  int width = 0;  // the game's picture (Screen::width/height)
  int height = 0;
  int left = 0;  // where the picture starts in the drawable; the bars beside it are black
  int drawable_width = 0;
  Vector2 shake{0, 0};  // pixels the whole picture is moved (the desktop's vibration)
  FrameLight light;
  std::vector<CameraPass> cameras;
  std::vector<MeshDraw> shadow_casters;  // drawn into the shadow map first (mesh and model only)
  std::vector<SpriteVertex> sprite_vertices;
  std::vector<SpriteBatch> world_batches;   // particles (indexed by MeshDraw::sprites)
  std::vector<SpriteBatch> screen_batches;  // the UI, in draw order, after every camera

  // Every draw the frame asks of the GPU: shadow casters, camera draws, UI batches.
  int drawCalls() const {
    int n = static_cast<int>(screen_batches.size() + shadow_casters.size());
    for (const CameraPass& c : cameras)
      n += static_cast<int>(c.draws.size());
    return n;
  }
  void Clear() { *this = Frame{}; }
};

}  // namespace engine
