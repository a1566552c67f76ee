// TextLayout: places the glyphs of coloured text runs in a box — line breaks, wrapping, alignment — for
// ScreenDraw::Text to draw and for the UI toolkit to measure.
//
//   TextLayout layout(Font::Default(), 28, RichText::Parse(text, color),
//                     {.width = 300, .height = 80, .align = TextAlign::MiddleCenter, .wrap = true});
//   draw.Text(layout, {rect.x, rect.y});
//   Vector2 size = layout.size();       // the inked lines' extent (preferred size)
//
// Coordinates are pixels with y up, relative to the box's bottom-left corner. Lines break at "\n" and,
// with `wrap`, before a word that would pass the box's width; Chinese text (no spaces) may break
// between any two characters, a word longer than a line breaks where it must. Lines are
// `lineSpacing` × the font's line height apart. Text that does not fit the box's height is not cut
// (the caller clips if it must).
#pragma once

#include <vector>

#include "engine/render/Font.h"
#include "engine/render/RichText.h"

namespace engine {

enum class TextAlign : int {
  UpperLeft = 0,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight,
};

struct TextBox {
  float width = 0;  // 0 with wrap off: no limit
  float height = 0;
  TextAlign align = TextAlign::UpperLeft;
  bool wrap = true;
  float lineSpacing = 1.0f;
};

struct PlacedGlyph {
  const Glyph* glyph = nullptr;
  Vector2 position{0, 0};  // bottom-left of the glyph's bitmap
  Color color;
};

class TextLayout {
 public:
  TextLayout(Font& font, int pixel_size, const std::vector<TextRun>& runs, const TextBox& box);

  Font& font() const { return *font_; }
  const std::vector<PlacedGlyph>& glyphs() const { return glyphs_; }
  int lineCount() const { return lines_; }
  // Width of the widest line and height of all lines.
  Vector2 size() const { return size_; }

 private:
  Font* font_;
  std::vector<PlacedGlyph> glyphs_;
  int lines_ = 0;
  Vector2 size_{0, 0};
};

}  // namespace engine
