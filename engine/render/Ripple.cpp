/*
 * Animates a mesh by rewriting its normals and colours; the vertices stay where they are. Wave
 * reads from still_, the mesh as found, and writes to moving_, the clone it gives the renderer, so
 * each call starts from unchanged data and nothing builds up over time.
 */
#include "engine/render/Ripple.h"

#include <algorithm>
#include <cmath>

#include "engine/reflect/Class.h"
#include "engine/render/Graphics.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"

namespace engine {

TIPTOE_REFLECT(Ripple, Behaviour) {
  t.field("wavelength", &Ripple::wavelength);
  t.field("speed", &Ripple::speed);
  t.field("tilt", &Ripple::tilt);
  t.field("sheen", &Ripple::sheen);
}

void Ripple::LateUpdate() {
  if (Graphics::drawsPixels()) Wave(Time::time());
}

void Ripple::Wave(float seconds) {
  auto* renderer = gameObject().GetComponent<MeshRenderer>();
  if (!renderer || !renderer->mesh()) return;
  // True on the first call and again whenever other code gives the renderer a new mesh, which is
  // then cloned in turn.
  if (renderer->mesh() != moving_) {
    still_ = renderer->mesh();
    moving_ = still_->Clone();
    if (moving_->normals.size() != moving_->vertices.size()) moving_->RecalculateNormals();
    if (moving_->colors.size() != moving_->vertices.size())
      moving_->colors.assign(moving_->vertices.size(), {});
    renderer->SetMesh(moving_);
  }
  const Vector3 scale = transform().lossyScale();
  // Wave number 2π/wavelength: 0.5 gives about 12.57 per metre. The floor of 0.01 avoids dividing
  // by zero.
  const float k = 6.2831853f / std::max(wavelength, 0.01f);
  const float phase = k * speed * seconds;
  for (size_t i = 0; i < moving_->vertices.size(); ++i) {
    const Vector3 n0 = i < still_->normals.size() ? still_->normals[i] : Vector3(0, 1, 0);
    if (n0.y < 0.5f) continue;  // the sides and the bottom keep still
    // Two trains, across each other, of different lengths: the sum never repeats on the eye.
    const Vector3& v = still_->vertices[i];
    // Scaled to world lengths, so a stretched object shows more waves, not longer ones. Rotation
    // is left out: the waves follow the object's own axes.
    const float x = v.x * scale.x, z = v.z * scale.z;
    const float a = k * (0.8f * x + 0.6f * z) - phase;
    const float b = 1.37f * k * (-0.5f * x + 0.87f * z) - 1.2f * phase;
    const float height = 0.5f * (std::sin(a) + std::sin(b));
    const float dx = 0.5f * tilt * (0.8f * std::cos(a) - 0.5f * 1.37f * std::cos(b));
    const float dz = 0.5f * tilt * (0.6f * std::cos(a) + 0.87f * 1.37f * std::cos(b));
    // The world normal (-dx, 1, -dz), brought back through the object's scale.
    moving_->normals[i] = glm::normalize(Vector3(-dx * scale.x, scale.y, -dz * scale.z));
    const Color c = i < still_->colors.size() ? still_->colors[i] : Color{};
    // Only crests brighten; troughs keep the still colour. With sheen 0.25 a full crest takes 0.6
    // to 0.75, while 0.9 stops at 1.
    const float f = 1.0f + sheen * std::max(height, 0.0f);
    moving_->colors[i] = {std::min(c.r * f, 1.0f), std::min(c.g * f, 1.0f), std::min(c.b * f, 1.0f), c.a};
  }
  moving_->MarkChanged();
}

}  // namespace engine
