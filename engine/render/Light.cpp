/*
 * Registers the fields of the light and the flat ambient colour with reflection, and finds the
 * light in use by searching the world on each call, with nothing cached.
 */
#include "engine/render/Light.h"

#include "engine/reflect/Class.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"

namespace engine {

TIPTOE_REFLECT(Light, Behaviour) {
  t.field("color", &Light::color);
  t.field("intensity", &Light::intensity);
  t.field("shadows", &Light::shadows);
  t.field("shadowStrength", &Light::shadowStrength);
  t.field("hemisphereAmbient", &Light::hemisphereAmbient);
  t.field("ambientSky", &Light::ambientSky);
  t.field("ambientGround", &Light::ambientGround);
}

TIPTOE_REFLECT(RenderSettings, void) {
  t.static_field("ambientLight", &RenderSettings::ambientLight);
}

// Disabled lights are passed over, so switching one off hands over to the next that the search
// returns.
Light* Light::Active() {
  for (Component* c : World::Get().FindObjectsOfType(Light::StaticType())) {
    auto* light = static_cast<Light*>(c);
    if (light->enabled()) return light;
  }
  return nullptr;
}

Vector3 Light::direction() const {
  return transform().forward();
}

}  // namespace engine
