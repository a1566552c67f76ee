// MiniGameInputField: a small companion of a text input field, added to its scene object by
// MiniGameManager::AddInputFieldComponent. Before its first frame it takes the InputField on its own
// object (an error line if there is none); its pointer-click and pointer-exit handlers do nothing, so the
// field's own handling of presses is untouched.
#pragma once

#include "engine/reflect/Declare.h"
#include "engine/scene/Component.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/InputField.h"

class MiniGameInputField : public engine::Behaviour,
                           public engine::IPointerClickHandler,
                           public engine::IPointerExitHandler {
  TIPTOE_CLASS(MiniGameInputField)

  // The field on this object, once Start ran.
  engine::Ref<engine::InputField> inputField;

  void Start() override;

  void OnPointerClick(engine::PointerEventData&) override {}
  void OnPointerExit(engine::PointerEventData&) override {}
};
