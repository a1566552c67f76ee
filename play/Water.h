// Water: a trigger volume. Whatever enters it makes a splash — a pooled copy of `obj` under the key
// "shuihua" at the entering collider's position, given back to the pool after one second — and a collider
// tagged "Human" (the sleeper's body) loses the level and plays `audioSource`. The water does not look at
// whether play runs: every such collider requests the loss again, even after a win.
#pragma once

#include "engine/assets/Prefab.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/Collision.h"
#include "engine/reflect/Declare.h"
#include "engine/scene/Component.h"

class Water : public engine::Behaviour, public engine::CollisionListener {
  TIPTOE_CLASS(Water)

  engine::Ref<engine::Prefab> obj;
  engine::Ref<engine::AudioSource> audioSource;

  void OnTriggerEnter(engine::Collider& other) override;
};
