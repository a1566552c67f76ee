/*
 * Sends pointer clicks and the registered Press operation through one check of the button's state
 * before onClick reaches its listeners.
 */
#include "engine/ui/Button.h"

#include "engine/reflect/Class.h"

namespace engine {

TIPTOE_REFLECT(Button, Selectable) {
  t.readonly("onClick", [](const Button& b) { return b.onClick.listenerCount() > 0; });
  t.method("Press", &Button::Press);
}

void Button::OnPointerClick(PointerEventData&) {
  Press();
}

void Button::Press() {
  if (!isActiveAndEnabled() || !IsInteractable()) return;
  onClick.Invoke();
}

}  // namespace engine
