// Button: a push button — a click on it (press and release over it, with no drag taking the press
// away) raises onClick, if the button is active and interactable.
//
//   button.onClick.AddListener([] { GameMgr::Instance().StartLevel(); });
//
// Registered: "onClick" (read-only: true when it has listeners), the Selectable fields, and the
// operation "Press" (raises onClick as a click would, for tools and tests).
#pragma once

#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace engine {

class Button : public Selectable, public IPointerClickHandler {
  TIPTOE_CLASS(Button)
 public:
  UIEvent<> onClick;

  void OnPointerClick(PointerEventData& eventData) override;
  // Raises onClick unless the button is inactive or not interactable.
  void Press();
};

}  // namespace engine
