/*
 * Converts points between world, viewport and screen space and finds the scene's main camera.
 * World points go through the view and projection matrices to viewport fractions, then through
 * pixelRect to pixels; the reverse path rebuilds the camera-space point from its depth instead of
 * inverting the projection. In both directions z is the distance along the camera's forward axis,
 * so a converted point can be fed back. Matrices and rectangles are computed on each call, so they
 * follow the current transform and screen size.
 */
#include "engine/render/Camera.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/platform/Window.h"
#include "engine/reflect/Class.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"

namespace engine {

TIPTOE_REFLECT(Ray, void) {
  t.field("origin", &Ray::origin);
  t.field("direction", &Ray::direction);
}

Ray::Ray(const Vector3& from, const Vector3& along) : origin(from) {
  const float len = glm::length(along);
  // Scales to unit length, (3, 0, 4) becoming (0.6, 0, 0.8). A direction too short to divide by
  // becomes kForward.
  direction = len > 1e-12f ? along / len : kForward;
}

TIPTOE_REFLECT(Camera, Behaviour) {
  t.field("fieldOfView", &Camera::fieldOfView);
  t.field("orthographic", &Camera::orthographic);
  t.field("orthographicSize", &Camera::orthographicSize);
  t.field("nearClipPlane", &Camera::nearClipPlane);
  t.field("farClipPlane", &Camera::farClipPlane);
  t.field("depth", &Camera::depth);
  t.field("clearFlags", &Camera::clearFlags);
  t.field("backgroundColor", &Camera::backgroundColor);
  t.field("cullingMask", &Camera::cullingMask);
  t.field("rect", &Camera::rect);
  t.readonly("aspect", &Camera::aspect);
  t.method("WorldToScreenPoint", &Camera::WorldToScreenPoint);
  t.method("ScreenToWorldPoint", &Camera::ScreenToWorldPoint);
  t.method("WorldToViewportPoint", &Camera::WorldToViewportPoint);
  t.method("ViewportToWorldPoint", &Camera::ViewportToWorldPoint);
  t.method("ScreenPointToRay", [](const Camera& c, const Vector2& p) { return c.ScreenPointToRay(p); });
}

namespace {

// The first enabled camera on an active object tagged "MainCamera" in the subtree, in hierarchy order.
// Asked several times a frame (pointer events, the game's own rays): walks without collecting objects
// and stops at the first find.
Camera* FirstMainCameraIn(const GameObject& object) {
  // An inactive object hides its whole subtree, whatever the children's own flags say.
  if (!object.activeSelf()) return nullptr;
  // A tagged object without an enabled camera does not end the search; its children are still
  // tried.
  if (object.tag() == "MainCamera" && object.IsAlive()) {
    for (Camera* cam : object.GetComponents<Camera>()) {
      if (cam->enabled()) return cam;
    }
  }
  for (size_t i = 0; i < object.childCount(); ++i) {
    if (Camera* cam = FirstMainCameraIn(*object.child(i))) return cam;
  }
  return nullptr;
}

}  // namespace

Camera* Camera::main() {
  for (const GameObject* root : World::Get().Roots()) {
    if (Camera* cam = FirstMainCameraIn(*root)) return cam;
  }
  return nullptr;
}

Vector4 Camera::pixelRect() const {
  const float w = static_cast<float>(Screen::width());
  const float h = static_cast<float>(Screen::height());
  // `rect` holds fractions of the screen as x, y, width, height: (0.5, 0, 0.5, 1) on 1280 by 720
  // gives (640, 0, 640, 720).
  return {rect.x * w, rect.y * h, rect.z * w, rect.w * h};
}

float Camera::aspect() const {
  const Vector4 r = pixelRect();
  return r.w > 0 ? r.z / r.w : 1.0f;
}

glm::mat4 Camera::worldToCameraMatrix() const {
  // Rigid placement only: a scaled camera object does not scale the view. GL's camera space looks down
  // -z, ours along +z, hence the flip of z.
  const Transform& t = transform();
  const glm::mat4 placement = glm::translate(glm::mat4(1.0f), t.position()) * glm::mat4_cast(t.rotation());
  // The flip is applied after the inverse, in camera space: a point 5 units ahead ends at z = -5,
  // the side that glm's projections expect.
  return glm::scale(glm::mat4(1.0f), Vector3(1, 1, -1)) * glm::inverse(placement);
}

glm::mat4 Camera::projectionMatrix() const {
  const float a = aspect();
  if (orthographic) {
    // orthographicSize is half the visible height: size 5 at aspect 2 shows 20 by 10 units.
    return glm::ortho(-orthographicSize * a, orthographicSize * a, -orthographicSize, orthographicSize,
                      nearClipPlane, farClipPlane);
  }
  return glm::perspective(glm::radians(fieldOfView), a, nearClipPlane, farClipPlane);
}

Vector3 Camera::WorldToViewportPoint(const Vector3& world) const {
  const glm::vec4 view = worldToCameraMatrix() * glm::vec4(world, 1.0f);
  const glm::vec4 clip = projectionMatrix() * view;
  // In perspective w equals the depth and is 0 in the camera's own plane, so the floor prevents a
  // division by zero. Behind the camera w is negative, and the returned z is negative too.
  const float w = std::abs(clip.w) > 1e-12f ? clip.w : 1e-12f;
  return {(clip.x / w + 1.0f) * 0.5f, (clip.y / w + 1.0f) * 0.5f, -view.z};
}

Vector3 Camera::ViewportToWorldPoint(const Vector3& viewport) const {
  // The point at depth z on the line through the viewport point, in camera space, then into the world.
  const float ndc_x = viewport.x * 2.0f - 1.0f;
  const float ndc_y = viewport.y * 2.0f - 1.0f;
  const float depth_z = viewport.z;
  float half_h = orthographicSize;
  // The visible half height grows with depth in perspective: 60 degrees at depth 10 gives about
  // 5.77. An orthographic view keeps the same size at every depth.
  if (!orthographic) half_h = depth_z * std::tan(glm::radians(fieldOfView) * 0.5f);
  const glm::vec4 view(ndc_x * half_h * aspect(), ndc_y * half_h, -depth_z, 1.0f);
  return Vector3(glm::inverse(worldToCameraMatrix()) * view);
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
  const Vector3 v = WorldToViewportPoint(world);
  const Vector4 r = pixelRect();
  return {r.x + v.x * r.z, r.y + v.y * r.w, v.z};
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& screen) const {
  const Vector4 r = pixelRect();
  // An empty rectangle maps to 0 instead of dividing by zero.
  const float vx = r.z > 0 ? (screen.x - r.x) / r.z : 0.0f;
  const float vy = r.w > 0 ? (screen.y - r.y) / r.w : 0.0f;
  return ViewportToWorldPoint({vx, vy, screen.z});
}

Ray Camera::ScreenPointToRay(const Vector2& screen) const {
  const Vector3 near_point = ScreenToWorldPoint({screen.x, screen.y, nearClipPlane});
  // Orthographic rays are parallel, so they differ just in origin.
  if (orthographic) return Ray(near_point, transform().forward());
  // A second point one unit deeper gives the direction, which Ray normalises. The ray starts on
  // the near plane, not at the camera's position.
  const Vector3 far_point = ScreenToWorldPoint({screen.x, screen.y, nearClipPlane + 1.0f});
  return Ray(near_point, far_point - near_point);
}

}  // namespace engine
