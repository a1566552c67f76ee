#include "engine/base/Log.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <deque>
#include <filesystem>
#include <memory>
#include <mutex>
#include <system_error>
#include <utility>

namespace engine {

namespace {

struct Subscriber {
  int id = 0;
  LogCallback callback;
  // Read by a notification in progress without the lock; cleared by Unsubscribe.
  std::atomic<bool> active{true};
};

struct LogState {
  std::mutex mutex;
  bool echo = true;
  std::FILE* file = nullptr;
  // The folder named by SetFolder, and the one the file was opened (or failed to open) for; when they
  // differ, the next line reopens the file.
  std::filesystem::path folder;
  std::filesystem::path file_folder;
  std::deque<LogEntry> history;
  std::int64_t next_index = 0;
  std::vector<std::shared_ptr<Subscriber>> subscribers;
  int next_id = 1;
};

// Never destroyed: static destructors of other modules may still log while the process exits.
LogState& GetLogState() {
  static LogState* state = new LogState;
  return *state;
}

thread_local bool t_notifying = false;

const char* Prefix(LogType kind) {
  switch (kind) {
    case LogType::Error:
      return "error: ";
    case LogType::Assert:
      return "assert: ";
    case LogType::Warning:
      return "warning: ";
    case LogType::Log:
      return "log: ";
    case LogType::Exception:
      return "exception: ";
  }
  return "?: ";
}

// Opens the file in the folder it follows (failures go to stderr only), set aside first when it has grown
// past kRotateBytes.
void OpenFile(LogState& s) {
  const std::filesystem::path path = s.file_folder / "tiptoe.log";
  std::error_code ec;
  if (std::filesystem::file_size(path, ec) > Log::kRotateBytes && !ec) {
    std::filesystem::rename(path, s.file_folder / "tiptoe.log.old", ec);
  }
  s.file = std::fopen(path.c_str(), "ab");
  if (s.file == nullptr) {
    std::fprintf(stderr, "error: cannot open the log file %s: %s\n", path.c_str(), std::strerror(errno));
  }
}

// Keeps the file pointing into `folder`. Failures go to stderr only: logging them would come back here.
void FollowFolder(LogState& s, const std::filesystem::path& folder) {
  if (folder == s.file_folder) return;
  if (s.file != nullptr) std::fclose(s.file);
  s.file = nullptr;
  s.file_folder = folder;
  if (folder.empty()) return;
  OpenFile(s);
}

// Resets the re-entry flag however the notification ends, a throwing subscriber included.
struct NotifyingScope {
  NotifyingScope() { t_notifying = true; }
  ~NotifyingScope() { t_notifying = false; }
  NotifyingScope(const NotifyingScope&) = delete;
  NotifyingScope& operator=(const NotifyingScope&) = delete;
};

}  // namespace

void Log::Write(LogType kind, const std::string& text, const std::string& stack) {
  LogState& s = GetLogState();
  std::vector<std::shared_ptr<Subscriber>> subscribers;
  {
    const std::lock_guard lock(s.mutex);
    std::string line = Prefix(kind) + text + "\n";
    if (!stack.empty()) line += stack.back() == '\n' ? stack : stack + "\n";
    if (s.echo) std::fwrite(line.data(), 1, line.size(), stderr);
    FollowFolder(s, s.folder);
    if (s.file != nullptr) {
      std::fwrite(line.data(), 1, line.size(), s.file);
      std::fflush(s.file);
      // A long session (or a peer that makes it log on every request) must not fill the device.
      if (std::ftell(s.file) > static_cast<long>(kRotateBytes)) {
        std::fclose(s.file);
        s.file = nullptr;
        OpenFile(s);
      }
    }
    s.history.push_back(LogEntry{s.next_index++, kind, text});
    if (s.history.size() > kHistoryLimit) s.history.pop_front();
    if (!t_notifying) subscribers = s.subscribers;
  }
  if (subscribers.empty()) return;
  const NotifyingScope scope;
  for (const std::shared_ptr<Subscriber>& subscriber : subscribers) {
    if (subscriber->active) subscriber->callback(text, stack, kind);
  }
}

void Log::SetFolder(const std::filesystem::path& folder) {
  LogState& s = GetLogState();
  const std::lock_guard lock(s.mutex);
  s.folder = folder;
}

int Log::Subscribe(LogCallback callback) {
  LogState& s = GetLogState();
  auto subscriber = std::make_shared<Subscriber>();
  subscriber->callback = std::move(callback);
  const std::lock_guard lock(s.mutex);
  subscriber->id = s.next_id++;
  s.subscribers.push_back(subscriber);
  return subscriber->id;
}

bool Log::Unsubscribe(int id) {
  LogState& s = GetLogState();
  const std::lock_guard lock(s.mutex);
  for (auto it = s.subscribers.begin(); it != s.subscribers.end(); ++it) {
    if ((*it)->id != id) continue;
    (*it)->active = false;
    s.subscribers.erase(it);
    return true;
  }
  return false;
}

std::vector<LogEntry> Log::History(std::int64_t since) {
  LogState& s = GetLogState();
  const std::lock_guard lock(s.mutex);
  std::vector<LogEntry> entries;
  for (const LogEntry& entry : s.history) {
    if (entry.index >= since) entries.push_back(entry);
  }
  return entries;
}

void Log::ClearHistory() {
  LogState& s = GetLogState();
  const std::lock_guard lock(s.mutex);
  s.history.clear();
}

void Log::SetEcho(bool echo) {
  LogState& s = GetLogState();
  const std::lock_guard lock(s.mutex);
  s.echo = echo;
}

}  // namespace engine
