#include "play/XianRenZhang.h"

#include "core/GameMgr.h"
#include "engine/reflect/Class.h"

TIPTOE_REFLECT(XianRenZhang, PropBase) {
  t.field("MaxValue", &XianRenZhang::MaxValue);
}

void XianRenZhang::Contact(engine::GameObject* other, engine::Rigidbody* body) {
  if (GameMgr::Instance().IsGameOver || !other || other->layer() != Playerlayer) return;
  // The body's velocity as the step left it (after the contact was resolved), not the impact speed.
  const float speed = body ? glm::length(body->velocity()) : 0.0f;
  AddNoise(speed >= 1.0f ? MaxValue : Value);
}
