#include "engine/platform/HostMessages.h"

#include <utility>

namespace engine {

void HostMessages::Post(HostMessage message) {
  std::lock_guard lock(mutex_);
  queue_.push_back(std::move(message));
}

void HostMessages::Post(std::string object, std::string method, std::string text) {
  Post(HostMessage{std::move(object), std::move(method), std::move(text)});
}

std::size_t HostMessages::Drain(const std::function<void(const HostMessage&)>& deliver) {
  // Take the whole batch at once so the handler runs without the lock: it may post, and a host thread
  // posting meanwhile never waits on game code.
  std::deque<HostMessage> batch;
  {
    std::lock_guard lock(mutex_);
    batch.swap(queue_);
  }
  std::size_t delivered = 0;
  try {
    for (; delivered < batch.size(); ++delivered)
      deliver(batch[delivered]);
  } catch (...) {
    // Put back what was not delivered, in front of anything posted since, so nothing is lost or reordered.
    std::lock_guard lock(mutex_);
    queue_.insert(queue_.begin(),
                  std::make_move_iterator(batch.begin() + static_cast<std::ptrdiff_t>(delivered) + 1),
                  std::make_move_iterator(batch.end()));
    throw;
  }
  return delivered;
}

std::size_t HostMessages::Pending() const {
  std::lock_guard lock(mutex_);
  return queue_.size();
}

HostMessages& HostMessages::Global() {
  // Never destroyed: a host thread may still post while the process exits.
  static auto* queue = new HostMessages;
  return *queue;
}

}  // namespace engine
