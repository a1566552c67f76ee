// Selectable: the base of the controls a player operates — Button, Toggle, Slider, InputField — with an
// interactable switch and a colour transition that shows the control's state on its target graphic.
//
// States: Disabled when not interactable (its own switch off, or a canvas group above it not
// interactable); Pressed while a pointer that pressed it is down and inside it; Highlighted while a
// pointer is inside it; else Normal. With the ColorTint transition the target graphic (the Graphic on
// the control's own object unless set) is tinted by the state's colour × colorMultiplier; the authored
// colour of the graphic is left alone. The tint is applied at LateUpdate, so a state change shows in
// the same frame. A press selects the control (EventSystem.h).
//
// Handlers are virtual: a control that replaces the hover feedback overrides OnPointerEnter without
// calling this one. Registered fields: "interactable", "transition", "colors" (normalColor,
// highlightedColor, pressedColor, disabledColor, colorMultiplier), "targetGraphic".
// Not here: sprite-swap and animation transitions, navigation between controls.
#pragma once

#include "engine/reflect/Declare.h"
#include "engine/scene/Component.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/Graphic.h"

namespace engine {

struct ColorBlock {
  TIPTOE_RECORD(ColorBlock)
  Color normalColor{1, 1, 1, 1};
  Color highlightedColor{0.9607843f, 0.9607843f, 0.9607843f, 1};
  Color pressedColor{0.7843137f, 0.7843137f, 0.7843137f, 1};
  Color disabledColor{0.7843137f, 0.7843137f, 0.7843137f, 0.5019608f};
  float colorMultiplier = 1.0f;
};

class Selectable : public Behaviour,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public ISelectHandler,
                   public IDeselectHandler {
  TIPTOE_CLASS(Selectable)
 public:
  enum class Transition : int { None = 0, ColorTint = 1 };
  enum class SelectionState : int { Normal = 0, Highlighted = 1, Pressed = 2, Disabled = 3 };

  Transition transition = Transition::ColorTint;
  ColorBlock colors;
  Ref<Graphic> targetGraphic;

  bool interactable() const { return interactable_; }
  void set_interactable(bool on);
  // Its own switch and every canvas group above it.
  bool IsInteractable() const;
  SelectionState currentSelectionState() const;
  bool isPointerInside() const { return pointer_inside_; }
  bool isPointerDown() const { return pointer_down_; }
  bool hasSelection() const { return has_selection_; }
  // Makes it the event system's selection.
  void Select();

  void OnPointerEnter(PointerEventData& eventData) override;
  void OnPointerExit(PointerEventData& eventData) override;
  void OnPointerDown(PointerEventData& eventData) override;
  void OnPointerUp(PointerEventData& eventData) override;
  void OnSelect(BaseEventData& eventData) override;
  void OnDeselect(BaseEventData& eventData) override;

  void Awake() override;
  void OnDisable() override;
  void LateUpdate() override;

 protected:
  // Applies the state's tint to the target graphic now.
  void ApplyTransition();

 private:
  bool interactable_ = true;
  bool pointer_inside_ = false;
  bool pointer_down_ = false;
  bool has_selection_ = false;
};

}  // namespace engine
