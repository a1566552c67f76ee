// WorldPointerEvents: the 3D half of the event system — presses that hit no UI, sent to the object under
// the pointer, then hold and release to that same object. EventSystem.h documents the behaviour and the
// public entry points; this is its state, kept apart from the UI pointer handling.
#pragma once

#include <functional>
#include <vector>

#include "engine/platform/Input.h"
#include "engine/ui/PointerEventData.h"

namespace engine {

class WorldPointerEvents {
 public:
  using Raycaster = std::function<Object*(const Ray&)>;

  static void SetRaycaster(Raycaster raycaster);
  static void SetBlockedByUI(bool blocked);
  // Step 5, after the UI events: `over_ui(id)` tells whether that pointer's press hit a UI element.
  static void Process(const std::vector<Pointer>& pointers, const std::function<bool(int)>& over_ui);
  static GameObject* Target(int pointer_id);
  static void Reset();
};

}  // namespace engine
