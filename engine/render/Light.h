// Light: a directional light (sunlight: parallel rays along the object's forward axis) and the scene's
// ambient light.
//
// Lit materials are shaded as  colour × texture × (ambient + light colour × intensity × max(0, n·-dir))
// with the first enabled light on an active object; further lights are ignored, and so are shadows.
// The ambient light is RenderSettings::ambientLight (also settable as "RenderSettings.ambientLight").
#pragma once

#include "engine/base/Math.h"
#include "engine/reflect/Declare.h"
#include "engine/scene/Component.h"

namespace engine {

class Light : public Behaviour {
  TIPTOE_CLASS(Light)
 public:
  Color color{1.0f, 0.96f, 0.84f, 1.0f};
  float intensity = 1.0f;

  // The light that shades lit materials this frame, or null.
  static Light* Active();
  // The direction the light travels in the world (its object's forward).
  Vector3 direction() const;
};

class RenderSettings {
  TIPTOE_RECORD(RenderSettings)
 public:
  static inline Color ambientLight{0.32f, 0.34f, 0.40f, 1.0f};
};

}  // namespace engine
