#include "engine/scene/Component.h"

#include "engine/reflect/Class.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace engine {

TIPTOE_REFLECT(Component, void) {
  t.readonly("gameObject", [](const Component& c) { return Ref<GameObject>(&c.gameObject()); });
  t.readonly("transform", [](const Component& c) { return Ref<Transform>(&c.transform()); });
}

TIPTOE_REFLECT(Behaviour, Component) {
  t.property("enabled", &Behaviour::enabled, &Behaviour::set_enabled);
}

const Object* Component::SceneObject() const {
  return game_object_;
}
Transform& Component::transform() const {
  return game_object_->transform();
}
const std::string& Component::tag() const {
  return game_object_->tag();
}
bool Component::CompareTag(const std::string& tag) const {
  return game_object_->CompareTag(tag);
}

bool Component::isActiveAndEnabled() const {
  return IsEnabled() && game_object_->activeInHierarchy();
}

void Component::SyncEnabledState() {
  // Not yet on an object (a constructor switching its behaviour off), or on its way out: the destruction
  // sends the last callbacks, and nothing may wake on an object that is being destroyed.
  if (!game_object_ || !IsAlive() || destroy_notified_ || dying_ || game_object_->destroying_) return;
  const bool active = game_object_->activeInHierarchy();
  if (active && !awoken_) {
    awoken_ = true;
    Awake();
    if (!IsAlive() || destroy_notified_) return;
  }
  const bool should_run = IsEnabled() && game_object_->activeInHierarchy();
  if (should_run && !enable_notified_) {
    enable_notified_ = true;
    OnEnable();
  } else if (!should_run && enable_notified_) {
    enable_notified_ = false;
    OnDisable();
  }
}

void Behaviour::set_enabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  SyncEnabledState();
}

}  // namespace engine
