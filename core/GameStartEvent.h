// GameStartEvent: an event without payload. Raised each time play begins (every entry to the Gaming state).
#pragma once

#include "core/CommonEventArgs.h"

class GameStartEvent final : public CommonEventArgs {
 public:
  static constexpr int EventId = IdOfClass("GameStartEvent");
  int Id() const override { return EventId; }
};
