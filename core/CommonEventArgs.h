// CommonEventArgs: the base of every event raised on the EventMgr bus.
//
// Each event class has a static EventId, unique per class, that callers pass to AddListener, RemoveListener
// and Fire together with an event of the same class:
//
//   EventMgr::Instance().Fire(WakeUpEvent::EventId, WakeUpEvent(&gameObject()));
//
// The id is a hash of the class name, computed at compile time, so it is the same in every run and needs
// no start-up order. Ids are never stored or sent; only their uniqueness matters (the test of the event
// classes checks it). Events are created fresh for each firing.
#pragma once

#include <cstdint>
#include <string_view>

class CommonEventArgs {
 public:
  virtual ~CommonEventArgs() = default;

  // The EventId of the event's class.
  virtual int Id() const = 0;
  // Forgets the event's payload.
  virtual void Clear() {}

 protected:
  CommonEventArgs() = default;
  CommonEventArgs(const CommonEventArgs&) = default;
  CommonEventArgs& operator=(const CommonEventArgs&) = default;

  // 32-bit FNV-1a of the class name.
  static constexpr int IdOfClass(std::string_view class_name) {
    uint32_t hash = 2166136261u;
    for (const char c : class_name) {
      hash ^= static_cast<uint8_t>(c);
      hash *= 16777619u;
    }
    return static_cast<int>(hash);
  }
};
