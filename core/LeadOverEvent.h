// LeadOverEvent: an event without payload. Raised when the game-start tutorial has run out of steps.
#pragma once

#include "core/CommonEventArgs.h"

class LeadOverEvent final : public CommonEventArgs {
 public:
  static constexpr int EventId = IdOfClass("LeadOverEvent");
  int Id() const override { return EventId; }
};
