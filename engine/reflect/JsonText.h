// Parsing JSON text that comes from outside the program: content files, remote replies, automation
// request lines, host messages, build profiles and settings.
//
//   const Json doc = ParseJson(text);          // ReadError ("not JSON: …") at the document's root
//   const Json arg = ParseJson(text, ctx);     // the same, at ctx's pointer (a value inside a document)
//
// This is the one place where the JSON library's exceptions are caught. Every way a text can fail —
// malformed, not UTF-8, a number out of range ("1e400"), nested deeper than the limit — becomes a
// ReadError whose pointer says where in the document the text sat and whose message says why; the caller
// names the document. Values of the parsed tree are then read through the codecs (Codec.h), which check
// kind and range before they convert, so nothing past this point throws the library's exceptions either.
#pragma once

#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/reflect/Type.h"

namespace engine {

// Deep enough for any authored file; shallow enough that the recursive parser and writers cannot exhaust
// the stack on hostile input.
inline constexpr int kMaxJsonNesting = 256;

Json ParseJson(std::string_view text, ReadContext& ctx, int max_nesting = kMaxJsonNesting);
Json ParseJson(std::string_view text, int max_nesting = kMaxJsonNesting);

}  // namespace engine
