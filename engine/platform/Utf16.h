// Utf16: conversion between UTF-8 (the engine's text everywhere) and UTF-16 (Java's and JNI's strings).
//
//   std::u16string wide = Utf8ToUtf16("关卡 🎉");   // 4 units: the emoji is a surrogate pair
//   std::string narrow = Utf16ToUtf8(wide);
//
// Both directions are lossless for well-formed text, including characters outside the Basic Multilingual
// Plane and U+0000. Ill-formed input is not an error: each ill-formed piece becomes U+FFFD, the way
// Unicode recommends ("maximal subparts"), so a stray byte costs one character, not the whole text.
// In UTF-8 that covers stray continuation bytes, truncated sequences, overlong forms, encoded surrogates
// and values past U+10FFFF; in UTF-16 it covers unpaired surrogates.
//
// This is standard UTF-8, not JNI's "modified UTF-8" (which encodes U+0000 as two bytes and supplementary
// characters as two three-byte surrogates); never hand these bytes to NewStringUTF.
#pragma once

#include <string>
#include <string_view>

namespace engine {

std::u16string Utf8ToUtf16(std::string_view utf8);
std::string Utf16ToUtf8(std::u16string_view utf16);

}  // namespace engine
