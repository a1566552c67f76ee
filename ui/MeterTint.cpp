/*
 * Recolours an image from a slider's position: Awake caches the image, and LateUpdate passes the
 * slider's value to ColorAt and stores the blend.
 */
#include "ui/MeterTint.h"

#include <algorithm>
#include <cmath>

#include "engine/reflect/Class.h"

TIPTOE_REFLECT(MeterTint, engine::Behaviour) {
  t.field("slider", &MeterTint::slider);
  t.field("colors", &MeterTint::colors);
  t.method("ColorAt", &MeterTint::ColorAt);
}

void MeterTint::Awake() {
  image = gameObject().GetComponent<engine::Image>();
}

void MeterTint::LateUpdate() {
  const engine::Slider* shown = slider.get();
  engine::Image* fill = image.get();
  if (!shown || !fill || colors.empty()) return;
  fill->color = ColorAt(shown->normalizedValue());
}

engine::Color MeterTint::ColorAt(float fraction) const {
  if (colors.empty()) return {};
  // The negated test also catches NaN, which must not reach the cast to size_t below.
  if (colors.size() == 1 || !(fraction > 0)) return colors.front();
  const float at = std::min(fraction, 1.0f) * static_cast<float>(colors.size() - 1);
  // Capped so that low + 1 is a valid index: with three colours, a full slider gives at = 2, low =
  // 1 and k = 1, which is exactly the last colour.
  const size_t low = std::min(static_cast<size_t>(std::floor(at)), colors.size() - 2);
  const float k = at - static_cast<float>(low);
  const engine::Color& a = colors[low];
  const engine::Color& b = colors[low + 1];
  return {a.r + (b.r - a.r) * k, a.g + (b.g - a.g) * k, a.b + (b.b - a.b) * k, a.a + (b.a - a.a) * k};
}
