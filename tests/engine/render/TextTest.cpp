#include <gtest/gtest.h>

#include "engine/render/Font.h"
#include "engine/render/RichText.h"
#include "engine/render/TextLayout.h"
#include "tests/engine/render/RenderTestSupport.h"

namespace engine::render_test {
namespace {

using TextTest = RenderTest;

// The inked pixels of a glyph's bitmap in its atlas page.
int Ink(const Font& font, const Glyph& g) {
  int n = 0;
  const auto& px = font.page(g.page).pixels();
  for (int y = 0; y < g.height; ++y) {
    for (int x = 0; x < g.width; ++x)
      n += px[static_cast<size_t>(g.y + y) * GlyphPage::kSize + static_cast<size_t>(g.x + x)] > 0 ? 1 : 0;
  }
  return n;
}

TEST_F(TextTest, ChineseAndLatinTextRenderInkedGlyphs) {
  Font& font = Font::Default();
  ASSERT_TRUE(font.hasFaces()) << "no CJK-capable font: install fonts-droid-fallback";
  const std::string text = "准备好了吗？Ready 123";
  TextLayout layout(font, 32, RichText::Parse(text, Color{}), {});
  int inked = 0;
  for (const PlacedGlyph& g : layout.glyphs()) {
    ASSERT_GE(g.glyph->page, 0);
    EXPECT_GT(Ink(font, *g.glyph), 0);
    // The page hands the renderer the rows down to the glyph's lower edge and the gap below it.
    EXPECT_GE(font.page(g.glyph->page).view().rows, g.glyph->y + g.glyph->height + 1);
    ++inked;
  }
  EXPECT_EQ(inked, 14);  // every character but the two spaces
  EXPECT_EQ(layout.lineCount(), 1);

  // Each Chinese character is a distinct, full-height bitmap from the CJK face.
  const Glyph* zhun = font.GetGlyph(U'准', 32);
  const Glyph* bei = font.GetGlyph(U'备', 32);
  EXPECT_NE(zhun, bei);
  EXPECT_GT(zhun->height, 20);
  EXPECT_GT(Ink(font, *zhun), 100);
  EXPECT_EQ(font.GetGlyph(U'准', 32), zhun);  // cached
  EXPECT_EQ(font.GetGlyph(' ', 32)->page, -1);
  EXPECT_GT(font.GetGlyph(' ', 32)->advance, 0);
}

TEST_F(TextTest, ColourTagsBecomeRuns) {
  const Color white{1, 1, 1, 1};
  const Color red{1, 0, 0, 1};
  const Color blue{0, 0, 1, 1};
  const struct {
    const char* text;
    std::vector<TextRun> runs;
  } cases[] = {
      {"plain", {{"plain", white}}},
      {"剩余<color=#FF0000>3</color>次", {{"剩余", white}, {"3", red}, {"次", white}}},
      {"<color=#ff0000>a<color=#0000FF>b</color>c</color>d",
       {{"a", red}, {"b", blue}, {"c", red}, {"d", white}}},
      {"<color=#FF000080>half</color>", {{"half", {1, 0, 0, 128.0f / 255}}}},
      {"<color=red>x</color>", {{"<color=red>x</color>", white}}},  // not a hex colour: kept as written
      {"a</color>b", {{"a</color>b", white}}},                      // nothing to close
      {"<b>bold</b>", {{"<b>bold</b>", white}}},                    // other tags are text
      {"<color=#00FF00>open", {{"open", {0, 1, 0, 1}}}},            // left open
      {"<color=#12345>x", {{"<color=#12345>x", white}}},
      {"", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(RichText::Parse(c.text, white), c.runs);
  }
  EXPECT_EQ(RichText::Strip("剩余<color=#FF0000>3</color>次"), "剩余3次");
}

TEST_F(TextTest, LayoutWrapsAlignsAndKeepsRunColours) {
  Font& font = Font::Default();
  ASSERT_TRUE(font.hasFaces());
  const float width = font.GetGlyph(U'一', 24)->advance * 4.5f;  // room for four characters a line
  const Color red{1, 0, 0, 1};
  TextLayout wrapped(
      font, 24, RichText::Parse("一二三四<color=#FF0000>五六</color>七八九", Color{}),
      {.width = width, .height = 200, .align = TextAlign::UpperLeft, .wrap = true, .lineSpacing = 1});
  EXPECT_EQ(wrapped.lineCount(), 3);
  ASSERT_EQ(wrapped.glyphs().size(), 9u);
  EXPECT_EQ(wrapped.glyphs()[4].color, red);
  EXPECT_EQ(wrapped.glyphs()[8].color, Color{});
  // The fifth character starts the second line, below the first, at the left edge.
  EXPECT_LT(wrapped.glyphs()[4].position.y, wrapped.glyphs()[0].position.y - 10);
  EXPECT_NEAR(wrapped.glyphs()[4].position.x, wrapped.glyphs()[0].position.x, 3);
  EXPECT_LE(wrapped.size().x, width);

  // Latin text breaks between words; a centred line sits in the middle of its box.
  TextLayout words(
      font, 24, RichText::Parse("hello wide world", Color{}),
      {.width = 120, .height = 100, .align = TextAlign::MiddleCenter, .wrap = true, .lineSpacing = 1});
  EXPECT_GE(words.lineCount(), 2);
  EXPECT_LE(words.size().x, 120.0f);
  // No word is split across lines: the glyphs of each word share a line.
  const std::vector<std::pair<size_t, size_t>> word_glyphs = {{0, 5}, {5, 9}, {9, 14}};
  ASSERT_EQ(words.glyphs().size(), 14u);
  for (const auto& [first, last] : word_glyphs) {
    for (size_t k = first; k < last; ++k)
      EXPECT_NEAR(words.glyphs()[k].position.y -
                      static_cast<float>(words.glyphs()[k].glyph->top - words.glyphs()[k].glyph->height),
                  words.glyphs()[first].position.y - static_cast<float>(words.glyphs()[first].glyph->top -
                                                                        words.glyphs()[first].glyph->height),
                  0.5f);
  }
  TextLayout centred(
      font, 24, RichText::Parse("hi", Color{}),
      {.width = 200, .height = 100, .align = TextAlign::MiddleCenter, .wrap = false, .lineSpacing = 1});
  const PlacedGlyph& h = centred.glyphs()[0];
  const PlacedGlyph& i = centred.glyphs()[1];
  const float left = h.position.x, right = i.position.x + static_cast<float>(i.glyph->width);
  EXPECT_NEAR((left + right) / 2, 100.0f, 4.0f);
  EXPECT_NEAR(centred.size().y, font.ascent(24) + font.descent(24), 1e-3f);
}

}  // namespace
}  // namespace engine::render_test
