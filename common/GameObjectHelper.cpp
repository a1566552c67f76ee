/*
 * Applies one change across an object's hierarchy. The layer setters first flatten the tree into
 * the shared scratch list and then write to each node, while the time-scale helpers go straight
 * through the components that GetComponentsInChildren returns.
 */
#include "common/GameObjectHelper.h"

#include "engine/assets/ProjectSettings.h"
#include "engine/render/Animator.h"
#include "engine/render/ParticleSystem.h"

namespace {

// Appends the node before its children, depth first, and never clears the list, so callers must
// hand it an empty one.
void Collect(engine::Transform& node, std::vector<engine::Transform*>& out) {
  out.push_back(&node);
  for (size_t i = 0; i < node.childCount(); ++i)
    Collect(*node.GetChild(i), out);
}

}  // namespace

void GameObjectHelper::ChangeObjectAndChildrenLayer(engine::GameObject& object, int layer) {
  Collect(object.transform(), s_CachedTransforms);
  for (engine::Transform* node : s_CachedTransforms)
    node->gameObject().set_layer(layer);
  // Clearing keeps the capacity for the next call; entries left behind would have their layer
  // changed again by that call.
  s_CachedTransforms.clear();
}

void GameObjectHelper::ChangeObjectAndChildrenLayer(engine::GameObject& object, const std::string& layer) {
  Collect(object.transform(), s_CachedTransforms);
  const engine::ProjectSettings& settings = engine::ProjectSettings::Get();
  for (engine::Transform* node : s_CachedTransforms)
    node->gameObject().set_layer(settings.NameToLayer(layer));
  s_CachedTransforms.clear();
}

void GameObjectHelper::RemoveParticalTimeScale(engine::GameObject& object) {
  for (engine::ParticleSystem* ps : object.GetComponentsInChildren<engine::ParticleSystem>())
    ps->useUnscaledTime = true;
}

void GameObjectHelper::ReplayParticalTimeScale(engine::GameObject& object) {
  // Play(true) also starts child emitters, so a nested one can be reached through its parent as
  // well as on its own turn.
  for (engine::ParticleSystem* ps : object.GetComponentsInChildren<engine::ParticleSystem>())
    ps->Play(true);
}

void GameObjectHelper::RemoveAnimatorTimeScale(engine::GameObject& object) {
  for (engine::Animator* animator : object.GetComponentsInChildren<engine::Animator>()) {
    animator->updateMode = engine::AnimatorUpdateMode::UnscaledTime;
  }
}

void GameObjectHelper::RePlayAnimatorTimeScale(engine::GameObject& object) {
  for (engine::Animator* animator : object.GetComponentsInChildren<engine::Animator>()) {
    animator->Play(0, -1, engine::Animator::kKeepTime);
  }
}
