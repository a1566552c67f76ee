/*
 * Turns the screen size into one canvas scale factor by blending its width and height ratios to a
 * reference resolution; unusable sizes or results give 1.
 */
#include "engine/ui/CanvasScaler.h"

#include <algorithm>
#include <cmath>

#include "engine/platform/Window.h"
#include "engine/reflect/Class.h"

namespace engine {

TIPTOE_REFLECT(CanvasScaler, Behaviour) {
  t.field("referenceResolution", &CanvasScaler::referenceResolution);
  t.property("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight, &CanvasScaler::set_matchWidthOrHeight);
  t.readonly("scaleFactor", &CanvasScaler::scaleFactor);
}

void CanvasScaler::set_matchWidthOrHeight(float match) {
  match_ = std::isfinite(match) ? std::clamp(match, 0.0f, 1.0f) : 0.0f;
}

float CanvasScaler::ScaleFactorFor(float screen_width, float screen_height) const {
  const Vector2 ref = referenceResolution;
  // Written as a negated test so that NaN, which fails every comparison, also returns 1.
  if (!(ref.x > 0 && ref.y > 0 && screen_width > 0 && screen_height > 0)) return 1.0f;
  // Blending in log space: a screen twice as wide and half as tall as the reference scales by 1 at 0.5.
  const float log_width = std::log2(screen_width / ref.x);
  const float log_height = std::log2(screen_height / ref.y);
  // With reference 720×1280, a 1440×1280 screen has logs 1 and 0: match 0 gives factor 2, match
  // 0.5 about 1.41.
  const float factor = std::exp2(log_width + (log_height - log_width) * match_);
  return std::isfinite(factor) && factor > 0 ? factor : 1.0f;
}

float CanvasScaler::scaleFactor() const {
  return ScaleFactorFor(static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
}

}  // namespace engine
