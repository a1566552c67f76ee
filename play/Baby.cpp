/*
 * Switches the baby from asleep to crying when PlayerTigger is called, after Start has set the
 * sleeping look.
 */
#include "play/Baby.h"

#include "engine/reflect/Class.h"
#include "engine/scene/GameObject.h"

TIPTOE_REFLECT(Baby, PropBase) {
  t.field("mesh", &Baby::mesh);
  t.field("cry", &Baby::cry);
}

void Baby::Start() {
  PropBase::Start();
  if (mesh) {
    mesh->SetBlendShapeWeight(0, 100);
    mesh->SetBlendShapeWeight(1, 0);
  }
  if (cry) cry->SetActive(false);
}

void Baby::PlayerTigger() {
  PropBase::PlayerTigger();
  if (mesh) {
    // Both weights change together, so the sleeping shape does not mix with the crying one.
    mesh->SetBlendShapeWeight(0, 0);
    mesh->SetBlendShapeWeight(1, 100);
  }
  TriggerSlider();
  if (cry) cry->SetActive(true);
  PlayAwakeAnimation();
  WakeOthersLater();
}
