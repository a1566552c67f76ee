/*
 * Stores listeners by event id and then by key, and hands fired events to them. Keys come from a
 * table shared by all delegates, which is how a delegate bound afresh finds the entry it should
 * remove. Fire works on copies, and each copy checks its receiver just before the call. To
 * reflection a listener is only a true or false value.
 */
#include "core/EventMgr.h"

#include <array>
#include <vector>

#include "engine/reflect/Class.h"

namespace engine {

const TypeInfo& Codec<EventMgr::EventDelegate>::Type() {
  static const TypeInfo t = detail::MakeValueType<EventMgr::EventDelegate>("Callback", ValueKind::Callback);
  return t;
}

Json Codec<EventMgr::EventDelegate>::Write(const EventMgr::EventDelegate& d) {
  return static_cast<bool>(d);
}

// A JSON value cannot name a receiver and a method, so reading reports a failure and leaves the
// delegate alone.
void Codec<EventMgr::EventDelegate>::Read(EventMgr::EventDelegate&, const Json&, ReadContext& ctx) {
  ctx.Fail("a listener cannot be set");
}

}  // namespace engine

TIPTOE_REFLECT(EventMgr, engine::Behaviour) {
  Common::ReflectSingleton(t);
  t.field("eventListeners", &EventMgr::eventListeners);
}

int EventMgr::EventDelegate::KeyOf(const void* identity, const unsigned char (&method)[kMethodSize]) {
  using Pair = std::pair<const void*, std::array<unsigned char, kMethodSize>>;
  static std::mutex keys_lock;
  static auto* keys = new std::map<Pair, int>();  // never destroyed: listeners may unregister at exit
  Pair pair{identity, {}};
  // All the bytes take part in the comparison, including those a shorter method pointer leaves
  // unused; Bind starts from a zeroed buffer, so they match.
  std::memcpy(pair.second.data(), method, kMethodSize);
  std::lock_guard<std::mutex> hold(keys_lock);
  // A known pair keeps its old id, as try_emplace then ignores the new number: the first pair gets
  // 1, a second gets 2, the first again gets 1. Pairs are not removed, so ids are not reused, and
  // 0 is left for unbound delegates.
  auto [it, added] = keys->try_emplace(pair, static_cast<int>(keys->size()) + 1);
  return it->second;
}

void EventMgr::AddListener(int eventID, const EventDelegate& handler) {
  // Tested before the map is touched, because the [] below creates the event's entry.
  if (!handler.receiverAlive()) return;
  std::map<int, EventDelegate>& listeners = eventListeners[eventID];
  // Erased first because emplace would leave an existing listener in place.
  listeners.erase(handler.key());
  listeners.emplace(handler.key(), handler);
}

void EventMgr::RemoveListener(int eventID, const EventDelegate& handLer) {
  if (!handLer) return;
  std::lock_guard<std::mutex> hold(lock_);
  auto it = eventListeners.find(eventID);
  if (it == eventListeners.end()) return;
  it->second.erase(handLer.key());
  if (it->second.empty()) eventListeners.erase(it);
}

void EventMgr::Fire(int eventID, CommonEventArgs& eve) {
  auto it = eventListeners.find(eventID);
  if (it == eventListeners.end() || it->second.empty()) return;
  // Listeners may edit the map (and so invalidate `it`) while being called.
  std::vector<EventDelegate> snapshot;
  snapshot.reserve(it->second.size());
  for (const auto& [key, listener] : it->second)
    snapshot.push_back(listener);
  // A receiver destroyed by an earlier listener in this loop is skipped. The listeners share one
  // event object, so a change made by one is seen by the next.
  for (const EventDelegate& listener : snapshot)
    listener(eve);
}

void EventMgr::ClearEvents(int eventID) {
  eventListeners.erase(eventID);
}

void EventMgr::OnDestroy() {
  eventListeners.clear();
}
