// RichText: colour tags in UI text — "<color=#RRGGBB>…</color>" (or #RRGGBBAA) — parsed into runs of
// plain text with one colour each.
//
//   auto runs = RichText::Parse("剩余<color=#FF0000>3</color>次", white);
//   // → {"剩余", white}, {"3", red}, {"次", white}
//
// Tags nest; a closing tag returns to the colour outside it. Anything that is not a well-formed colour
// tag — another tag, a bad colour, a stray "</color>" — stays in the text as written, so a typo shows on
// screen rather than eating the text around it. Tags left open at the end simply end with the text.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Math.h"

namespace engine {

struct TextRun {
  std::string text;
  Color color;
  bool operator==(const TextRun&) const = default;
};

class RichText {
 public:
  static std::vector<TextRun> Parse(std::string_view text, const Color& base);
  // The text with the colour tags taken out (what the runs hold, joined).
  static std::string Strip(std::string_view text);
  // "#RRGGBB" or "#RRGGBBAA" (case-insensitive); false for anything else.
  static bool ParseHexColor(std::string_view hex, Color& out);
};

}  // namespace engine
