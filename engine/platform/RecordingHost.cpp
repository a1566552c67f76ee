/*
 * Calls and table changes take turns on one mutex, so each call is logged and answered as one
 * step.
 */
#include "engine/platform/RecordingHost.h"

#include <utility>

namespace engine {

std::string RecordingHost::CallStatic(const std::string& method, const std::vector<std::string>& args) {
  std::lock_guard lock(mutex_);
  // Logged before the lookup, so the throw below cannot skip it.
  calls_.push_back(HostCall{method, args});
  auto it = answers_.find(method);
  if (it == answers_.end()) return {};
  if (it->second.fails) throw HostError(it->second.kind, method, it->second.text);
  return it->second.text;
}

std::vector<HostCall> RecordingHost::Calls() const {
  std::lock_guard lock(mutex_);
  // The copy is made under the lock, so callers can read it while other threads add calls.
  return calls_;
}

void RecordingHost::ClearCalls() {
  std::lock_guard lock(mutex_);
  calls_.clear();
}

void RecordingHost::SetReturn(const std::string& method, std::string text) {
  std::lock_guard lock(mutex_);
  // A whole new Answer has fails = false, which ends an earlier SetFailure.
  answers_[method] = Answer{std::move(text)};
}

void RecordingHost::SetFailure(const std::string& method, HostError::Kind kind, std::string detail) {
  std::lock_guard lock(mutex_);
  answers_[method] = Answer{std::move(detail), true, kind};
}

}  // namespace engine
