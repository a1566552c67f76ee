// LineReader: splits a byte stream into request lines with a bound on memory. Bytes go in as they
// arrive (any chunk size); complete lines come out in order. A line longer than the limit is never held
// whole: its bytes are dropped as they arrive up to its newline, and it comes out marked too long, so the
// reader can answer it and go on with the next line. A trailing "\r" is removed (clients that write
// CRLF). The limit counts the bytes before the newline.
#pragma once

#include <cstddef>
#include <deque>
#include <optional>
#include <string>
#include <string_view>

namespace tiptoe::automation {

struct InputLine {
  std::string text;
  bool too_long = false;
};

class LineReader {
 public:
  explicit LineReader(size_t limit) : limit_(limit) {}

  void Feed(std::string_view bytes);
  // The next complete line, if any.
  std::optional<InputLine> Next();
  // At the end of the stream: a last line that had no newline, if any.
  std::optional<InputLine> Finish();

 private:
  InputLine Take();

  size_t limit_;
  std::string current_;
  bool discarding_ = false;
  bool has_bytes_ = false;  // something of the current line arrived (even if discarded)
  std::deque<InputLine> ready_;
};

}  // namespace tiptoe::automation
