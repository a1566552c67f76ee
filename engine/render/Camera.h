// Camera: a view of the scene — perspective or orthographic — and the maths between the world and the
// screen. The main camera is the first enabled camera on an active object tagged "MainCamera".
//
//   Camera* cam = Camera::main();
//   Vector3 s = cam->WorldToScreenPoint(handle.position());   // x, y in pixels (origin bottom-left),
//                                                              // z = depth in front of the camera
//   Vector3 w = cam->ScreenToWorldPoint({x, y, s.z});          // back to the world at that depth
//   Ray ray = cam->ScreenPointToRay({x, y});                   // from the near plane into the scene
//
// The camera looks along its transform's forward (+z) with its up as screen up and its right() as
// screen right. Screen coordinates cover the camera's viewport `rect` (fractions of the screen, whole
// screen by default) on a screen of Screen::width() × Screen::height() pixels — the window's drawable,
// or the virtual screen headless — so the maths is the same with and without a window.
// Cameras render in order of `depth` (lower first); clearFlags chooses what is cleared first.
#pragma once

#include "engine/base/Math.h"
#include "engine/reflect/Declare.h"
#include "engine/render/Ray.h"
#include "engine/scene/Component.h"

namespace engine {

enum class CameraClearFlags : int { SolidColor = 0, Depth = 1, Nothing = 2 };

class Camera : public Behaviour {
  TIPTOE_CLASS(Camera)
 public:
  float fieldOfView = 60.0f;  // vertical, degrees
  bool orthographic = false;
  float orthographicSize = 5.0f;  // half the view's height in world units
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000.0f;
  float depth = 0.0f;
  CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
  Color backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
  int cullingMask = -1;                  // layers drawn (bit per layer)
  Vector4 rect{0.0f, 0.0f, 1.0f, 1.0f};  // viewport: x, y, width, height as fractions of the screen

  // The first enabled camera on an active object tagged "MainCamera", or null.
  static Camera* main();

  // The viewport in pixels: x, y, width, height.
  Vector4 pixelRect() const;
  float aspect() const;
  // World → camera space, in GL's convention (the camera looks down -z there).
  glm::mat4 worldToCameraMatrix() const;
  // Camera space → clip space.
  glm::mat4 projectionMatrix() const;

  Vector3 WorldToScreenPoint(const Vector3& world) const;
  // `screen.z` is the depth in front of the camera (world units along its forward).
  Vector3 ScreenToWorldPoint(const Vector3& screen) const;
  // Viewport points are screen points as fractions of the viewport (0..1), z the depth.
  Vector3 WorldToViewportPoint(const Vector3& world) const;
  Vector3 ViewportToWorldPoint(const Vector3& viewport) const;
  // From the near plane through the screen point; its direction is unit length.
  Ray ScreenPointToRay(const Vector2& screen) const;
  Ray ScreenPointToRay(const Vector3& screen) const { return ScreenPointToRay(Vector2(screen)); }

  bool DrawsLayer(int layer) const { return layer >= 0 && layer < 32 && (cullingMask >> layer) & 1; }
};

}  // namespace engine
