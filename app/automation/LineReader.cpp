/*
 * Cuts incoming bytes at newlines and queues the finished lines, keeping no more than the limit of
 * the unfinished one. Feed fills the queue through Take and Next empties it from the front; Finish
 * belongs after the last Feed, once Next has run dry.
 */
#include "app/automation/LineReader.h"

namespace tiptoe::automation {

InputLine LineReader::Take() {
  InputLine line{std::move(current_), discarding_};
  if (line.too_long) line.text.clear();
  if (!line.text.empty() && line.text.back() == '\r') line.text.pop_back();
  // A moved-from string has an unspecified value, so it is reset explicitly.
  current_ = std::string();
  discarding_ = false;
  has_bytes_ = false;
  return line;
}

void LineReader::Feed(std::string_view bytes) {
  while (!bytes.empty()) {
    const size_t newline = bytes.find('\n');
    const std::string_view part = bytes.substr(0, newline);
    if (!part.empty()) has_bytes_ = true;
    if (!discarding_) {
      // A line of exactly limit_ bytes is still kept.
      if (current_.size() + part.size() > limit_) {
        discarding_ = true;
        current_ = std::string();  // give the memory back now, not at the newline
      } else {
        current_.append(part);
      }
    }
    if (newline == std::string_view::npos) return;
    ready_.push_back(Take());
    bytes.remove_prefix(newline + 1);
  }
}

std::optional<InputLine> LineReader::Next() {
  if (ready_.empty()) return std::nullopt;
  InputLine line = std::move(ready_.front());
  ready_.pop_front();
  return line;
}

std::optional<InputLine> LineReader::Finish() {
  if (!has_bytes_) return std::nullopt;
  return Take();
}

}  // namespace tiptoe::automation
