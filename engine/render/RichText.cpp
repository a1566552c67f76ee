/*
 * Splits tagged text into coloured runs in one pass from left to right. Parse keeps a stack of
 * colours with the base at the bottom, and gathers plain characters in `current` until a valid tag
 * changes the top. Strip joins the runs of the same parse, so both agree on what counts as a tag.
 */
#include "engine/render/RichText.h"

namespace engine {

namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

constexpr std::string_view kOpen = "<color=";
constexpr std::string_view kClose = "</color>";

}  // namespace

bool RichText::ParseHexColor(std::string_view hex, Color& out) {
  if (hex.empty() || hex[0] != '#' || (hex.size() != 7 && hex.size() != 9)) return false;
  float channels[4] = {1, 1, 1, 1};
  // i steps over digit pairs at 1-2, 3-4, 5-6 and, with nine characters, 7-8. "#FF8000" gives 1,
  // 128/255 and 0, and alpha keeps its 1.
  for (size_t i = 0; i + 1 < hex.size(); i += 2) {
    const int hi = HexDigit(hex[i + 1]);
    const int lo = HexDigit(hex[i + 2]);
    if (hi < 0 || lo < 0) return false;
    channels[i / 2] = static_cast<float>(hi * 16 + lo) / 255.0f;
  }
  out = {channels[0], channels[1], channels[2], channels[3]};
  return true;
}

std::vector<TextRun> RichText::Parse(std::string_view text, const Color& base) {
  std::vector<TextRun> runs;
  std::vector<Color> stack{base};
  std::string current;
  // Must run before the stack changes, as the gathered text belongs to the colour on top.
  // Neighbours of equal colour merge, and an empty tag pair leaves no run.
  auto flush = [&] {
    if (current.empty()) return;
    if (!runs.empty() && runs.back().color == stack.back()) {
      runs.back().text += current;
    } else {
      runs.push_back({std::move(current), stack.back()});
    }
    current.clear();
  };
  size_t i = 0;
  while (i < text.size()) {
    if (text[i] == '<') {
      const std::string_view rest = text.substr(i);
      if (rest.substr(0, kOpen.size()) == kOpen) {
        const size_t end = rest.find('>');
        Color c;
        if (end != std::string_view::npos &&
            ParseHexColor(rest.substr(kOpen.size(), end - kOpen.size()), c)) {
          flush();
          stack.push_back(c);
          i += end + 1;
          continue;
        }
      } else if (rest.substr(0, kClose.size()) == kClose && stack.size() > 1) {
        flush();
        stack.pop_back();
        i += kClose.size();
        continue;
      }
    }
    current += text[i];
    ++i;
  }
  flush();
  return runs;
}

std::string RichText::Strip(std::string_view text) {
  std::string out;
  for (const TextRun& run : Parse(text, Color{}))
    out += run.text;
  return out;
}

}  // namespace engine
