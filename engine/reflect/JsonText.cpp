#include "engine/reflect/JsonText.h"

#include <string>

#include "engine/reflect/Context.h"
#include "engine/reflect/JsonDepth.h"

namespace engine {

namespace {

// "[json.exception.parse_error.101] parse error at …": the bracketed tag means nothing to a reader.
std::string Untagged(const char* what) {
  std::string text = what;
  if (!text.empty() && text[0] == '[') {
    const size_t close = text.find("] ");
    if (close != std::string::npos) text = text.substr(close + 2);
  }
  return text;
}

}  // namespace

Json ParseJson(std::string_view text, ReadContext& ctx, int max_nesting) {
  if (JsonNestingDepth(text, max_nesting) > max_nesting) {
    ctx.Fail("not JSON: nested deeper than " + std::to_string(max_nesting) + " levels");
  }
  try {
    return Json::parse(text);
  } catch (const Json::exception& e) {
    // parse_error for malformed text, out_of_range for a number no double holds.
    ctx.Fail("not JSON: " + Untagged(e.what()));
  }
}

Json ParseJson(std::string_view text, int max_nesting) {
  ImmediateContext ctx;
  return ParseJson(text, ctx, max_nesting);
}

}  // namespace engine
