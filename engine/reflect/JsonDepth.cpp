/*
 * Measures bracket nesting in a single loop over the characters, without recursion, so deep input
 * costs no stack here.
 */
#include "engine/reflect/JsonDepth.h"

#include <algorithm>

namespace engine {

int JsonNestingDepth(std::string_view text, int limit) {
  int depth = 0;
  int deepest = 0;
  bool in_string = false;
  // With limit 2, "[[[[" stops after the third bracket and returns 3, enough for a caller's
  // comparison.
  for (size_t i = 0; i < text.size() && deepest <= limit; ++i) {
    const char c = text[i];
    if (in_string) {
      if (c == '\\') {
        ++i;  // the escaped character cannot end the string
      } else if (c == '"') {
        in_string = false;
      }
    } else if (c == '"') {
      in_string = true;
    } else if (c == '[' || c == '{') {
      deepest = std::max(deepest, ++depth);
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return deepest;
}

}  // namespace engine
