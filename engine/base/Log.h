// Log: the engine log. Every line has a kind and a UTF-8 text (passed through byte for byte, so the
// game's Chinese lines arrive unchanged) and goes to four places:
//   - stderr, after a short kind prefix ("error: ", "warning: ", ...), unless SetEcho(false);
//   - "tiptoe.log" in the user data folder, appended and flushed line by line. The file opens on the first
//     line written once the folder is known (the platform's UserData names it through SetFolder when it
//     decides it); earlier lines miss the file only.
//     When it has grown past kRotateBytes at opening, it is renamed "tiptoe.log.old" and a new one begun;
//   - the subscribers of the message notification, called with (message, stack text, kind). The stack
//     text is empty unless the writer supplies one (the desktop has none to give);
//   - an in-memory history of the last kHistoryLimit lines, each with an index that counts from 0 since
//     the process started and keeps counting across ClearHistory(). The automation driver reads it.
//
//   engine::Debug::Log("你好，世界");
//   int id = engine::Log::Subscribe(
//       [](const std::string& text, const std::string& stack, engine::LogType kind) { ... });
//   engine::Log::Unsubscribe(id);
//
// Notifications run on the thread that writes the line, in subscription order. A subscriber added during a
// notification is first called for the next line; one removed during a notification (by itself or by
// another subscriber) is not called again, not even later in the same round. A line written by a
// subscriber from inside its callback is dropped from the notification (it still reaches stderr, the file
// and the history): delivering it later instead would loop forever for a subscriber that logs something
// on every line it receives.
//
// The log does not filter by kind, format text, or capture stack traces.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace engine {

// The integer values are part of the automation protocol and of what subscribers compare against.
enum class LogType : int { Error = 0, Assert = 1, Warning = 2, Log = 3, Exception = 4 };

struct LogEntry {
  std::int64_t index = 0;
  LogType kind = LogType::Log;
  std::string text;
};

using LogCallback = std::function<void(const std::string& message, const std::string& stack, LogType kind)>;

class Log {
 public:
  static constexpr std::size_t kHistoryLimit = 10000;
  static constexpr std::uintmax_t kRotateBytes = 4u << 20;

  // Writes one line everywhere (see above). `stack` may be empty.
  static void Write(LogType kind, const std::string& text, const std::string& stack = {});

  // Returns an id for Unsubscribe (never 0). Safe to call from inside a notification.
  static int Subscribe(LogCallback callback);
  // False if `id` is not subscribed (already removed, or never given out).
  static bool Unsubscribe(int id);

  // The kept lines with index >= `since`, oldest first.
  static std::vector<LogEntry> History(std::int64_t since = 0);
  static void ClearHistory();

  // The folder the log file lives in (empty: none). Lines written from now on go to its "tiptoe.log".
  static void SetFolder(const std::filesystem::path& folder);

  // Whether lines are echoed to stderr (on by default). The file, history and subscribers are unaffected.
  static void SetEcho(bool echo);
};

// The familiar front door to the log.
struct Debug {
  static void Log(const std::string& text) { engine::Log::Write(LogType::Log, text); }
  static void LogWarning(const std::string& text) { engine::Log::Write(LogType::Warning, text); }
  static void LogError(const std::string& text) { engine::Log::Write(LogType::Error, text); }
  static void LogAssertion(const std::string& text) { engine::Log::Write(LogType::Assert, text); }
  static void LogException(const std::string& text) { engine::Log::Write(LogType::Exception, text); }
};

}  // namespace engine
