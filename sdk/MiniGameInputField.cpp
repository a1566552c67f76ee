#include "sdk/MiniGameInputField.h"

TIPTOE_REFLECT(MiniGameInputField, engine::Behaviour) {}
