/*
 * Keeps an on/off state and funnels every change through Set, which updates the graphic, then the
 * group, then the listeners. A click goes through the same path once the interactable and group
 * checks pass.
 */
#include "engine/ui/Toggle.h"

#include "engine/reflect/Class.h"

namespace engine {

TIPTOE_REFLECT(Toggle, Selectable) {
  t.field("graphic", &Toggle::graphic);
  t.field("group", &Toggle::group);
  t.property("isOn", &Toggle::isOn, &Toggle::set_isOn);
  t.readonly("onValueChanged", [](const Toggle& tg) { return tg.onValueChanged.listenerCount() > 0; });
  t.method("SetIsOnWithoutNotify", &Toggle::SetIsOnWithoutNotify);
}

void Toggle::set_isOn(bool on) {
  Set(on, true);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
  Set(on, false);
}

void Toggle::Set(bool on, bool notify) {
  // Stops here when nothing changes, so a listener that sets the same value again does not loop.
  if (is_on_ == on) return;
  is_on_ = on;
  ShowGraphic();
  // Runs after is_on_ is set, so listeners of the toggles being turned off already see this one
  // on.
  if (on && group) group->TurnOthersOff(*this, notify);
  if (notify) onValueChanged.Invoke(on);
}

void Toggle::ShowGraphic() {
  if (!graphic) return;
  Color tint = graphic->tint();
  tint.a = is_on_ ? 1.0f : 0.0f;
  graphic->SetTint(tint);
}

void Toggle::OnPointerClick(PointerEventData&) {
  if (!isActiveAndEnabled() || !IsInteractable()) return;
  if (is_on_ && group && !group->allowSwitchOff) return;  // the chosen radio button stays chosen
  set_isOn(!is_on_);
}

void Toggle::OnEnable() {
  Selectable::OnEnable();
  ShowGraphic();
}

void Toggle::LateUpdate() {
  Selectable::LateUpdate();
  // The graphic may have been (re)assigned since the last change.
  ShowGraphic();
}

}  // namespace engine
