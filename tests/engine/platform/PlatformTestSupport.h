// Helpers for the platform tests: a temporary folder that removes itself, a recorder of log lines, and
// draining the host message queue.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/platform/HostMessages.h"

namespace engine::platform_test {

class TempFolder {
 public:
  TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "tiptoe-test-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) ADD_FAILURE() << "mkdtemp failed";
    path_ = pattern;
  }
  ~TempFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

struct LoggedLine {
  std::string text;
  std::string stack;
  int kind;
};

// Records every line the log notifies while it lives.
class LogRecorder {
 public:
  LogRecorder()
      : id_(Log::Subscribe([this](const std::string& text, const std::string& stack, LogType kind) {
          lines.push_back({text, stack, static_cast<int>(kind)});
        })) {}
  ~LogRecorder() { Log::Unsubscribe(id_); }
  LogRecorder(const LogRecorder&) = delete;
  LogRecorder& operator=(const LogRecorder&) = delete;

  std::vector<std::string> Errors() const {
    std::vector<std::string> errors;
    for (const LoggedLine& line : lines) {
      if (line.kind == static_cast<int>(LogType::Error)) errors.push_back(line.text);
    }
    return errors;
  }

  std::vector<LoggedLine> lines;

 private:
  int id_;
};

inline std::string ReadBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteBytes(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// Everything the queue holds, in order, leaving it empty.
inline std::vector<HostMessage> DrainAll(HostMessages& queue) {
  std::vector<HostMessage> got;
  queue.Drain([&](const HostMessage& m) { got.push_back(m); });
  return got;
}

}  // namespace engine::platform_test
