/*
 * Checks the conversions between UTF-8 and UTF-16 in both directions. Well-formed text must come
 * back unchanged, and ill-formed input must turn into U+FFFD without swallowing the sound
 * characters around it.
 */
#include "engine/platform/Utf16.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine {
namespace {

TEST(Utf16, WellFormedTextRoundTrips) {
  struct Case {
    std::string utf8;
    std::u16string utf16;
  };
  const std::vector<Case> cases = {
      {"", u""},
      {"abc", u"abc"},
      {std::string("a\0b", 3), std::u16string(u"a\0b", 3)},
      {"\x7F\xC2\x80", u"\u007F\u0080"},                      // the edges of the one- and two-byte forms
      {"\xDF\xBF\xE0\xA0\x80", u"\u07FF\u0800"},              // two- and three-byte edges
      {"\xED\x9F\xBF\xEE\x80\x80", u"\uD7FF\uE000"},          // just outside the surrogate range
      {"\xEF\xBF\xBF\xF0\x90\x80\x80", u"\uFFFF\U00010000"},  // three- and four-byte edges
      {"\xF4\x8F\xBF\xBF", u"\U0010FFFF"},                    // the last code point
      {"关卡开始", u"关卡开始"},
      {"通关🎉", u"通关\U0001F389"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Utf8ToUtf16(c.utf8), c.utf16) << c.utf8;
    EXPECT_EQ(Utf16ToUtf8(c.utf16), c.utf8) << c.utf8;
  }
  // The size counts 16-bit units, and a code point above U+FFFF takes two.
  EXPECT_EQ(Utf8ToUtf16("🎉").size(), 2u);  // a surrogate pair
}

TEST(Utf16, IllFormedUtf8BecomesOneReplacementPerMaximalSubpart) {
  struct Case {
    const char* why;
    std::string utf8;
    std::u16string utf16;
  };
  // A run of bytes that could still have begun a valid character gives one U+FFFD: E5 85 before
  // "z" gives one, and the "z" survives. A byte that cannot follow its lead starts anew: 80 may
  // not follow E0, so E0 80 AF gives three.
  const std::vector<Case> cases = {
      {"stray continuation", "a\x80z", u"a\uFFFDz"},
      {"bytes that never occur", "\xC0\xC1\xF5\xFF", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
      {"overlong NUL (modified UTF-8)", "\xC0\x80", u"\uFFFD\uFFFD"},
      {"overlong three-byte", "\xE0\x80\xAF", u"\uFFFD\uFFFD\uFFFD"},
      {"overlong four-byte", "\xF0\x8F\xBF\xBF", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
      {"encoded surrogate (CESU-8)", "\xED\xA0\xBD\xED\xB8\x80", std::u16string(6, u'\uFFFD')},
      {"past U+10FFFF", "\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
      {"truncated then ASCII", "\xE5\x85z", u"\uFFFDz"},
      {"truncated four-byte at the end", "ok\xF0\x9F\x8E", u"ok\uFFFD"},
      {"lead interrupting a sequence", "\xE5\xE5\x85\xB3", u"\uFFFD\u5173"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Utf8ToUtf16(c.utf8), c.utf16) << c.why;
}

TEST(Utf16, UnpairedSurrogatesBecomeReplacements) {
  const std::u16string high(1, char16_t{0xD83C});
  const std::u16string low(1, char16_t{0xDF89});
  // The literal is split because "\xBFb" would read the b as another hex digit.
  EXPECT_EQ(Utf16ToUtf8(u"a" + high + u"b"),
            "a\xEF\xBF\xBD"
            "b");
  EXPECT_EQ(Utf16ToUtf8(low + high), "\xEF\xBF\xBD\xEF\xBF\xBD");  // wrong order is no pair
  EXPECT_EQ(Utf16ToUtf8(u"x" + high), "x\xEF\xBF\xBD");            // cut off at the end
  EXPECT_EQ(Utf16ToUtf8(high + low), "🎉");
}

}  // namespace
}  // namespace engine
