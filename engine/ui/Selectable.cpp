/*
 * Turns pointer and selection events into flags, derives one state from them, and tints the target
 * graphic to match. Handlers set their flag and call ApplyTransition at once; LateUpdate applies
 * it again each frame, which picks up changes that raise no event here, such as a canvas group
 * switching off or a new colour. Selection goes through EventSystem, and has_selection_ changes
 * only in OnSelect and OnDeselect.
 */
#include "engine/ui/Selectable.h"

#include <algorithm>

#include "engine/reflect/Class.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"

namespace engine {

TIPTOE_REFLECT(ColorBlock, void) {
  t.field("normalColor", &ColorBlock::normalColor);
  t.field("highlightedColor", &ColorBlock::highlightedColor);
  t.field("pressedColor", &ColorBlock::pressedColor);
  t.field("disabledColor", &ColorBlock::disabledColor);
  t.field("colorMultiplier", &ColorBlock::colorMultiplier);
}

TIPTOE_REFLECT(Selectable, Behaviour) {
  // A property rather than a field, so writes through reflection also drop the selection and
  // refresh the tint.
  t.property("interactable", &Selectable::interactable, &Selectable::set_interactable);
  t.field("transition", &Selectable::transition);
  t.field("colors", &Selectable::colors);
  t.field("targetGraphic", &Selectable::targetGraphic);
  t.readonly("currentSelectionState", &Selectable::currentSelectionState);
  t.method("IsInteractable", &Selectable::IsInteractable);
  t.method("Select", &Selectable::Select);
}

void Selectable::set_interactable(bool on) {
  if (interactable_ == on) return;
  interactable_ = on;
  // Gives up the selection only if this object still holds it, so another control's selection is
  // left alone.
  if (!on && has_selection_ && EventSystem::currentSelectedGameObject() == &gameObject())
    EventSystem::SetSelectedGameObject(nullptr);
  ApplyTransition();
}

bool Selectable::IsInteractable() const {
  return interactable_ && CanvasGroup::Of(gameObject()).interactable;
}

// The order of the tests is the priority. A pointer dragged off while held gives Normal, and
// Pressed again when it returns, because pointer_down_ lasts until OnPointerUp.
Selectable::SelectionState Selectable::currentSelectionState() const {
  if (!IsInteractable()) return SelectionState::Disabled;
  if (pointer_down_ && pointer_inside_) return SelectionState::Pressed;
  if (pointer_inside_) return SelectionState::Highlighted;
  return SelectionState::Normal;
}

void Selectable::Select() {
  EventSystem::SetSelectedGameObject(&gameObject());
}

void Selectable::OnPointerEnter(PointerEventData&) {
  pointer_inside_ = true;
  ApplyTransition();
}

void Selectable::OnPointerExit(PointerEventData&) {
  pointer_inside_ = false;
  ApplyTransition();
}

void Selectable::OnPointerDown(PointerEventData&) {
  if (IsInteractable()) Select();
  // Recorded even when not interactable, so a control switched on under a held pointer shows
  // Pressed.
  pointer_down_ = true;
  ApplyTransition();
}

void Selectable::OnPointerUp(PointerEventData&) {
  pointer_down_ = false;
  ApplyTransition();
}

void Selectable::OnSelect(BaseEventData&) {
  has_selection_ = true;
}

void Selectable::OnDeselect(BaseEventData&) {
  has_selection_ = false;
}

void Selectable::Awake() {
  // A graphic assigned beforehand wins over the object's own.
  if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
}

void Selectable::OnDisable() {
  pointer_inside_ = false;
  pointer_down_ = false;
  // Set directly, because ApplyTransition does nothing for a control that is not active and
  // enabled.
  if (transition == Transition::ColorTint && targetGraphic) targetGraphic->SetTint(Color{});
}

void Selectable::LateUpdate() {
  ApplyTransition();
}

void Selectable::ApplyTransition() {
  if (transition != Transition::ColorTint || !targetGraphic || !isActiveAndEnabled()) return;
  Color c;
  switch (currentSelectionState()) {
    case SelectionState::Normal:
      c = colors.normalColor;
      break;
    case SelectionState::Highlighted:
      c = colors.highlightedColor;
      break;
    case SelectionState::Pressed:
      c = colors.pressedColor;
      break;
    case SelectionState::Disabled:
      c = colors.disabledColor;
      break;
  }
  const float m = colors.colorMultiplier;
  // Alpha is multiplied as well, and each channel is capped at 1: with multiplier 1.5, the default
  // disabled colour's 0.784 becomes 1 and its alpha 0.502 becomes about 0.753.
  targetGraphic->SetTint(
      {std::min(1.0f, c.r * m), std::min(1.0f, c.g * m), std::min(1.0f, c.b * m), std::min(1.0f, c.a * m)});
}

}  // namespace engine
