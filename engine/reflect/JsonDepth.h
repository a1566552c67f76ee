// The nesting depth of a JSON text — arrays and objects, counted outside strings — read before parsing,
// so a hostile document or request cannot exhaust the stack of the recursive parser and writers.
// Malformed text is left to the parser.
#pragma once

#include <climits>
#include <string_view>

namespace engine {

// Stops counting once the depth passes `limit` (and returns a value above it).
int JsonNestingDepth(std::string_view text, int limit = INT_MAX);

}  // namespace engine
