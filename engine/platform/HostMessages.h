// HostMessages: the queue that carries the host application's messages to the main thread.
//
// The host answers on threads of its own ("the video ended", "the request finished"). Each answer is a
// message to a named scene object: Post it from any thread; the frame loop calls Drain on the main thread
// at the start of every frame and routes each message to SendMessage(object, method, text).
//
//   HostMessages::Global().Post("ViRazi", "onVideoEnd", "1");            // any thread
//   HostMessages::Global().Drain([&](const HostMessage& m) { ... });     // main thread
//
// Messages are delivered in the order they were posted. A drain delivers what was queued when it began;
// messages posted meanwhile (even by the handler itself) wait for the next drain, so a handler that
// answers itself cannot keep a frame from ending. If the handler throws, the exception propagates; the
// message it was handling is spent (a message that always fails must not jam the queue) and the ones after
// it stay queued, ahead of newer ones.
//
// The queue does not look inside messages: whether the object or method exists is SendMessage's concern.
#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <string>

namespace engine {

struct HostMessage {
  std::string object;  // name of the scene object that receives it
  std::string method;  // name the receiving component registered the handler under
  std::string text;

  bool operator==(const HostMessage&) const = default;
};

class HostMessages {
 public:
  HostMessages() = default;
  HostMessages(const HostMessages&) = delete;
  HostMessages& operator=(const HostMessages&) = delete;

  void Post(HostMessage message);
  void Post(std::string object, std::string method, std::string text);

  // Delivers the messages queued before the call, oldest first; returns how many were delivered.
  // Main thread only (one drain at a time).
  std::size_t Drain(const std::function<void(const HostMessage&)>& deliver);

  std::size_t Pending() const;

  // The process's queue: the one the host's native entry point posts into and the frame loop drains.
  static HostMessages& Global();

 private:
  mutable std::mutex mutex_;
  std::deque<HostMessage> queue_;
};

}  // namespace engine
