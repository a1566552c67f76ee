/*
 * Adds closed eyes and a hidden mark to the base prop, and reverses both on waking.
 */
#include "play/Human.h"

#include "engine/reflect/Class.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/time/Tween.h"

TIPTOE_REFLECT(Human, PropBase) {
  t.field("angry", &Human::angry);
  t.field("eyes", &Human::eyes);
}

void Human::Awake() {
  PropBase::Awake();
  if (eyes) eyes->SetBlendShapeWeight(0, 100);
  if (angry) angry->SetActive(false);
}

void Human::Start() {
  PropBase::Start();
  engine::Camera* camera = engine::Camera::main();
  // The camera's position is read once here, so the mark does not follow later camera moves.
  if (angry && camera) {
    engine::Tween::LookAt(angry->transform(), camera->transform().position(), 0.1f, engine::AxisConstraint::X,
                          engine::kWorldUp);
  }
}

// Left empty so the base's contact handling does not run.
void Human::Contact(engine::GameObject*, engine::Rigidbody*) {}

void Human::PlayAwakeAnimation() {
  PropBase::PlayAwakeAnimation();
  if (eyes) eyes->SetBlendShapeWeight(0, 0);
  if (angry) angry->SetActive(true);
}
