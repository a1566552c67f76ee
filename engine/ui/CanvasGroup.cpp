/*
 * Combines the alpha and the two switches of nested groups into one effect for an element. Of
 * recurses up to the root, then folds each object's group in through ApplyAll and Apply on the way
 * back down. Separately, OnEnable and OnDisable keep a shared list of groups, which
 * AnyIgnoresParents scans without a tree walk.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/reflect/Class.h"
#include "engine/ui/FastLookup.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace engine {

TIPTOE_REFLECT(CanvasGroup, Behaviour) {
  t.property("alpha", &CanvasGroup::alpha, &CanvasGroup::set_alpha);
  t.field("interactable", &CanvasGroup::interactable);
  t.field("blocksRaycasts", &CanvasGroup::blocksRaycasts);
  t.field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
}

namespace {

std::vector<Ref<CanvasGroup>>& EnabledGroups() {
  static std::vector<Ref<CanvasGroup>> groups;
  return groups;
}

}  // namespace

void CanvasGroup::set_alpha(float alpha) {
  // NaN compares false with both bounds, so the clamp alone would keep it; infinity gives 0, not
  // 1.
  alpha_ = std::isfinite(alpha) ? std::clamp(alpha, 0.0f, 1.0f) : 0.0f;
}

CanvasGroup::Effect CanvasGroup::Apply(const Effect& outer) const {
  if (ignoreParentGroups) return {alpha_, interactable, blocksRaycasts};
  // An outer alpha of 0.5 and an own alpha of 0.5 give 0.25; a switch off in outer stays off.
  return {outer.alpha * alpha_, outer.interactable && interactable, outer.blocksRaycasts && blocksRaycasts};
}

CanvasGroup::Effect CanvasGroup::ApplyAll(const GameObject& object, const Effect& outer) {
  const CanvasGroup* group = ui_lookup::FirstEnabled<CanvasGroup>(object);
  return group ? group->Apply(outer) : outer;
}

CanvasGroup::Effect CanvasGroup::Of(const GameObject& object) {
  // The root's groups first; asked every frame by each control, so without collecting the chain.
  const GameObject* parent = object.parent();
  const Effect outer = parent ? Of(*parent) : Effect{};
  return object.activeSelf() ? ApplyAll(object, outer) : outer;
}

bool CanvasGroup::AnyIgnoresParents() {
  std::vector<Ref<CanvasGroup>>& groups = EnabledGroups();
  // Dead references go first, because the test below dereferences every entry left.
  std::erase_if(groups, [](const Ref<CanvasGroup>& g) { return !g; });
  return std::any_of(groups.begin(), groups.end(),
                     [](const Ref<CanvasGroup>& g) { return g->ignoreParentGroups; });
}

void CanvasGroup::OnEnable() {
  EnabledGroups().push_back(Ref<CanvasGroup>(this));
}

void CanvasGroup::OnDisable() {
  std::erase_if(EnabledGroups(), [this](const Ref<CanvasGroup>& g) { return !g || g.get() == this; });
}

}  // namespace engine
