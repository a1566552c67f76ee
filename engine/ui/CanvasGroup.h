// CanvasGroup: one switchboard for a whole subtree of UI — its alpha, whether its elements can be hit by
// the pointer, whether its controls react.
//
//   group.set_alpha(0.5f);          // the subtree draws at half opacity
//   group.blocksRaycasts = false;   // pointer presses go through it, to whatever lies behind
//   group.interactable = false;     // its buttons, toggles, sliders and input fields stop reacting
//
// Groups nest: the alphas of every enabled group on an active object from the element up to the canvas
// multiply, and the two switches are AND-ed — unless a group has ignoreParentGroups, which starts the
// reckoning again from itself. One group per object counts: the first on it. A disabled group (or one on
// an inactive object) counts as absent.
#pragma once

#include "engine/reflect/Declare.h"
#include "engine/scene/Component.h"

namespace engine {

class CanvasGroup : public Behaviour {
  TIPTOE_CLASS(CanvasGroup)
 public:
  bool interactable = true;
  bool blocksRaycasts = true;
  bool ignoreParentGroups = false;

  float alpha() const { return alpha_; }
  // Clamped to 0…1 (a non-number counts as 0).
  void set_alpha(float alpha);

  // The combined effect of the groups on an element.
  struct Effect {
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
  };
  // `outer` changed by this group.
  Effect Apply(const Effect& outer) const;
  // `outer` changed by the object's group, if it has an enabled one (a tree walk's step).
  static Effect ApplyAll(const GameObject& object, const Effect& outer);
  // Every group from the root down to `object` (inclusive).
  static Effect Of(const GameObject& object);
  // Whether an enabled group on an active object has ignoreParentGroups. While none has, nothing under a
  // group that blocks no raycasts can be hit, and hit tests pass over the whole subtree.
  static bool AnyIgnoresParents();

  void OnEnable() override;
  void OnDisable() override;

 private:
  float alpha_ = 1.0f;
};

}  // namespace engine
