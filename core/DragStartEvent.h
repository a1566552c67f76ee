// DragStartEvent: an event without payload. Raised when the player presses on a drag handle in the first
// level.
#pragma once

#include "core/CommonEventArgs.h"

class DragStartEvent final : public CommonEventArgs {
 public:
  static constexpr int EventId = IdOfClass("DragStartEvent");
  int Id() const override { return EventId; }
};
