/*
 * Handles each trigger entry in two independent halves, first the splash and then the check for
 * the sleeper's body, so a missing template is logged and the level is still lost.
 */
#include "play/Water.h"

#include "common/GameObjectPool.h"
#include "core/GameMgr.h"
#include "engine/base/Log.h"
#include "engine/physics/Collider.h"
#include "engine/reflect/Class.h"
#include "engine/scene/Transform.h"

TIPTOE_REFLECT(Water, engine::Behaviour) {
  t.field("obj", &Water::obj);
  t.field("audioSource", &Water::audioSource);
}

void Water::OnTriggerEnter(engine::Collider& other) {
  if (obj) {
    Common::GameObjectPool& pool = Common::GameObjectPool::Instance();
    engine::GameObject& splash = pool.CreateObject("shuihua", *obj, other.transform().position(),
                                                   engine::IdentityRotation(), nullptr, false);
    pool.CollectObject(splash, 1);
  } else {
    engine::Debug::LogError(gameObject().name() + ": the water has no splash template");
  }
  // Runs per collider, so a body with several tagged colliders starts the sound once for each.
  if (other.CompareTag("Human")) {
    GameMgr::Instance().ChangeGameState(GameState::Lose);
    if (audioSource) audioSource->Play();
  }
}
