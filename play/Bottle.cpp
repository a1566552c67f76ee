/*
 * Breaks a bottle on ground contact if Start measured it high enough above the floor, swapping the
 * intact mesh for the pieces.
 */
#include "play/Bottle.h"

#include "engine/physics/Physics.h"
#include "engine/reflect/Class.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

TIPTOE_REFLECT(Bottle, PropBase) {
  t.field("Hight", &Bottle::Hight);
  t.field("isCanBroken", &Bottle::isCanBroken);
  t.field("mesh", &Bottle::mesh);
  t.field("borke", &Bottle::borke);
  t.field("Effect", &Bottle::Effect);
}

void Bottle::Awake() {
  PropBase::Awake();
  if (borke) borke->SetActive(false);
}

void Bottle::Start() {
  PropBase::Start();
  // A negative layer cannot be used as a shift count for the mask.
  if (Groundlayer < 0) return;
  const engine::Vector3 position = transform().position();
  // With Hight 0.5, a floor 1.2 below makes it breakable. A miss within 10 units keeps the
  // authored isCanBroken.
  if (auto hit = engine::Physics::Raycast(position, -transform().up(), 10.0f, 1 << Groundlayer)) {
    isCanBroken = glm::distance(hit->point, position) > Hight;
  }
}

void Bottle::GroundTigger() {
  PropBase::GroundTigger();
  if (!isCanBroken) return;
  if (borke) {
    borke->SetActive(true);
    if (Effect) Effect->SetActive(true);
  }
  if (mesh) mesh->SetActive(false);
  TriggerSlider();
  if (audioSource && audioSource->clip()) audioSource->Play();
}
