// Light: a directional light (sunlight, moonlight: parallel rays along the object's forward axis), its
// shadows and the scene's ambient light.
//
// Lit materials are shaded as
//   colour × texture × (ambient + light colour × intensity × max(0, n·-dir) × (1 − shadow × strength))
// with the first enabled light on an active object; further lights are ignored.
// Ambient: a hemisphere when the light has `hemisphereAmbient` — `ambientSky` on faces turned up,
// `ambientGround` on faces turned down, mixed by the normal's height in between — else the flat
// RenderSettings::ambientLight (also settable as "RenderSettings.ambientLight").
// Shadows (`shadows` Hard or Soft): a shadow map seen from the light over the bounds of every opaque, lit
// renderer that casts shadows (Renderer::castShadows); Soft filters the edges. The null backend draws
// nothing, but the frame still lists the casters and counts their draws.
#pragma once

#include "engine/base/Math.h"
#include "engine/reflect/Declare.h"
#include "engine/scene/Component.h"

namespace engine {

enum class LightShadows : int { None = 0, Hard = 1, Soft = 2 };

class Light : public Behaviour {
  TIPTOE_CLASS(Light)
 public:
  Color color{1.0f, 0.96f, 0.84f, 1.0f};
  float intensity = 1.0f;
  LightShadows shadows = LightShadows::None;
  float shadowStrength = 1.0f;  // 0: shadows take nothing away, 1: all of this light
  bool hemisphereAmbient = false;
  Color ambientSky{0.32f, 0.34f, 0.40f, 1.0f};
  Color ambientGround{0.32f, 0.34f, 0.40f, 1.0f};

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
