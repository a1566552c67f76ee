// OnEndTirggerEvent: an event without payload. Raised in every frame in which the exit test holds while the
// game is not over.
#pragma once

#include "core/CommonEventArgs.h"

class OnEndTirggerEvent final : public CommonEventArgs {
 public:
  static constexpr int EventId = IdOfClass("OnEndTirggerEvent");
  int Id() const override { return EventId; }
};
