// WakeUpEvent: a creature prop woke up and wakes the others. WakeFromObj is the prop's own scene object,
// so a receiver can tell the sender from the rest; it reads as none once that object is destroyed.
#pragma once

#include <utility>

#include "core/CommonEventArgs.h"
#include "engine/scene/GameObject.h"

class WakeUpEvent final : public CommonEventArgs {
 public:
  static constexpr int EventId = IdOfClass("WakeUpEvent");

  explicit WakeUpEvent(engine::Ref<engine::GameObject> from = nullptr) : WakeFromObj(std::move(from)) {}
  int Id() const override { return EventId; }
  void Clear() override { WakeFromObj = nullptr; }

  engine::Ref<engine::GameObject> WakeFromObj;
};
