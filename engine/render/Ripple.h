// Ripple: moving water on the mesh of its object's MeshRenderer — two trains of small waves that travel
// over it with time, seen through the light (the surface's normals tilt with the waves) and as brighter
// crests (the vertex colours). The renderer's mesh is copied on first use, so the shared model stays as
// loaded. It only moves the picture: while nothing is drawn (headless) it does no work.
//
//   {"type": "Ripple", "wavelength": 0.5, "speed": 0.3}
#pragma once

#include <memory>

#include "engine/reflect/Declare.h"
#include "engine/render/Mesh.h"
#include "engine/scene/Component.h"

namespace engine {

class Ripple : public Behaviour {
  TIPTOE_CLASS(Ripple)
 public:
  float wavelength = 0.5f;  // metres, in the world
  float speed = 0.3f;       // metres per second
  float tilt = 0.35f;       // the steepest slope of the surface
  float sheen = 0.25f;      // how much brighter a crest is than still water

  void LateUpdate() override;
  // Places the waves at `seconds` (LateUpdate uses the game's time).
  void Wave(float seconds);

 private:
  std::shared_ptr<Mesh> still_;
  std::shared_ptr<Mesh> moving_;
};

}  // namespace engine
