// EventMgr: the game's publish/subscribe bus. Receivers register a listener for an event id; whoever raises
// an event of that id calls every registered listener synchronously, on the main thread.
//
//   // in the receiver (a component), on creation; on destruction the same with RemoveListener and a
//   // delegate built afresh from the same pair:
//   EventMgr::Instance().AddListener(WakeUpEvent::EventId, EventMgr::EventDelegate::Bind(this, &Cat::Wake));
//   // the sender:
//   EventMgr::Instance().Fire(WakeUpEvent::EventId, WakeUpEvent(&gameObject()));
//
// A listener is identified only by its key, which is the same for every delegate bound to the same receiver
// and method, so a receiver unregisters with a delegate built afresh. Fire dispatches over a copy of the
// listeners: a listener may add or remove listeners (itself included) while being called; one removed
// during a dispatch is still called in it, one added is first called by the next Fire. A failure thrown by
// a listener is not caught: it ends the dispatch and reaches the caller of Fire.
//
// Listeners do not own their receivers. A receiver that is an engine object is tracked by a Ref: if it is
// destroyed without unregistering, its listener is skipped instead of calling into a dead object.
#pragma once

#include <cstddef>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <type_traits>
#include <utility>

#include "common/MonoSingleton.h"
#include "core/CommonEventArgs.h"
#include "engine/reflect/CodecDecl.h"

class EventMgr : public Common::MonoSingleton<EventMgr> {
  TIPTOE_CLASS(EventMgr)

 public:
  // A listener: one receiver object and one of its methods, taking the event.
  //
  // The key is an id handed out once per distinct (receiver, method) pair: the receiver is identified by
  // the address of its most-derived object, the method by the bytes of its member-function pointer. Unlike
  // a hash, this gives equal keys exactly for equal pairs (two listeners can never collide and replace one
  // another), and it orders listeners by first registration, so dispatch order is repeatable. A receiver
  // that reuses the memory of a destroyed one gets that one's key, which is harmless: the old receiver can
  // no longer be called.
  class EventDelegate {
   public:
    EventDelegate() = default;

    // A null receiver or method gives an empty delegate, which the bus ignores.
    template <class C, class B>
    static EventDelegate Bind(C* receiver, void (B::*method)(CommonEventArgs&)) {
      static_assert(std::is_base_of_v<B, C>, "the method must belong to the receiver's class");
      using Method = void (B::*)(CommonEventArgs&);
      static_assert(sizeof(Method) <= kMethodSize && std::is_trivially_copyable_v<Method>);
      EventDelegate d;
      if (!receiver || !method) return d;
      d.receiver_ = receiver;
      std::memcpy(d.method_, &method, sizeof(Method));
      d.call_ = [](void* r, const unsigned char* m, CommonEventArgs& e) {
        Method fn;
        std::memcpy(&fn, m, sizeof(Method));
        (static_cast<C*>(r)->*fn)(e);
      };
      if constexpr (std::is_base_of_v<engine::Object, C>) d.life_ = receiver->life();
      const void* identity = receiver;
      if constexpr (std::is_polymorphic_v<C>) identity = dynamic_cast<const void*>(receiver);
      d.key_ = KeyOf(identity, d.method_);
      return d;
    }

    // Bound to a receiver and a method.
    explicit operator bool() const { return call_ != nullptr; }
    // False once a receiver that is an engine object has been destroyed.
    bool receiverAlive() const { return call_ && (!life_ || life_->alive); }
    int key() const { return key_; }

    // Calls the method on the receiver; does nothing for an empty delegate or a destroyed receiver.
    void operator()(CommonEventArgs& eve) const {
      if (receiverAlive()) call_(receiver_, method_, eve);
    }

   private:
    static constexpr size_t kMethodSize = 2 * sizeof(void*);
    using Thunk = void (*)(void* receiver, const unsigned char* method, CommonEventArgs& eve);
    static int KeyOf(const void* identity, const unsigned char (&method)[kMethodSize]);

    void* receiver_ = nullptr;
    Thunk call_ = nullptr;
    std::shared_ptr<engine::ObjectLife> life_;  // set for engine objects only
    alignas(void*) unsigned char method_[kMethodSize] = {};
    int key_ = 0;
  };

  // Event id → listener key → listener.
  std::map<int, std::map<int, EventDelegate>> eventListeners;

  // Adds the handler under its key, replacing a listener with the same key. An empty handler, or one whose
  // receiver is already destroyed, is ignored.
  void AddListener(int eventID, const EventDelegate& handler);
  // Removes the handler's key; drops the event's entry when it has no listener left. Holds the bus's lock
  // for the whole edit. An empty handler, or an id or key the bus does not hold, is ignored.
  void RemoveListener(int eventID, const EventDelegate& handLer);
  // Calls every listener of the event, over a copy of its listeners (see the top of the file).
  void Fire(int eventID, CommonEventArgs& eve);
  void Fire(int eventID, CommonEventArgs&& eve) { Fire(eventID, eve); }
  // Removes the event's entry with all its listeners.
  void ClearEvents(int eventID);

  void OnDestroy() override;

 private:
  std::mutex lock_;
};

// The listener map is registered as a field for the automation driver: a listener reads as true.
namespace engine {
template <>
struct Codec<EventMgr::EventDelegate> {
  static const TypeInfo& Type();
  static Json Write(const EventMgr::EventDelegate& d);
  static void Read(EventMgr::EventDelegate& d, const Json& j, ReadContext& ctx);
  // Listeners belong to their receivers; a cloned bus starts with empty ones, which are never called.
  static void Copy(EventMgr::EventDelegate& dst, const EventMgr::EventDelegate&, const CloneMap&) {
    dst = {};
  }
};
}  // namespace engine
