/*
 * Compares the direction from the tagged part to the exit with a limit each frame and reports the
 * goal through EventMgr.
 */
#include "play/End.h"

#include "core/EventMgr.h"
#include "core/GameMgr.h"
#include "core/OnEndTirggerEvent.h"
#include "engine/reflect/Class.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"

TIPTOE_REFLECT(End, engine::Behaviour) {
  t.field("player", &End::player);
}

namespace {
constexpr float kPassZ = 0.15f;
// Shorter differences normalise to zero, so a part exactly at the exit passes.
constexpr float kNormalizeEpsilon = 1e-5f;
}  // namespace

void End::Start() {
  player = engine::World::Get().FindWithTag("End");
}

void End::Update() {
  if (GameMgr::Instance().IsGameOver || !player) return;
  const engine::Vector3 difference = transform().position() - player->transform().position();
  const float length = glm::length(difference);
  const engine::Vector3 d = length > kNormalizeEpsilon ? difference / length : engine::Vector3(0);
  // For a difference of (0, 0.3, 0.4) d.z is 0.8 and play goes on; for (0, 0.4, 0.03) it is about
  // 0.07 and the event fires.
  if (d.z <= kPassZ) EventMgr::Instance().Fire(OnEndTirggerEvent::EventId, OnEndTirggerEvent());
}
