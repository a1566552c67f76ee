// MiniGameInputField: a small input-field component that MiniGameManager::AddInputFieldComponent adds to
// a scene object. Its pointer handlers do nothing.
//
// For now it has no fields: the text input field it takes from its own object comes with the UI toolkit.
#pragma once

#include "engine/reflect/Class.h"
#include "engine/scene/Component.h"

class MiniGameInputField : public engine::Behaviour {
  TIPTOE_CLASS(MiniGameInputField)

  void OnPointerClick() {}
  void OnPointerExit() {}
};
