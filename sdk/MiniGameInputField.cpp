/*
 * Looks for the InputField on its own object once, in Start, and registers the reference for
 * reflection; it stays null when none is found.
 */
#include "sdk/MiniGameInputField.h"

#include "engine/base/Log.h"
#include "engine/reflect/Class.h"
#include "engine/scene/GameObject.h"

TIPTOE_REFLECT(MiniGameInputField, engine::Behaviour) {
  t.field("inputField", &MiniGameInputField::inputField);
}

void MiniGameInputField::Start() {
  inputField = GetComponent<engine::InputField>();
  if (!inputField) engine::Debug::LogError("MiniGameInputField: no InputField on " + gameObject().name());
}
