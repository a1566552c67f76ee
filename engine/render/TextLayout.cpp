#include "engine/render/TextLayout.h"

#include <algorithm>

namespace engine {

namespace {

struct Item {
  uint32_t cp;
  const Glyph* glyph;
  Color color;
};

// Characters of the CJK scripts (and their punctuation and full-width forms) allow a break on either side.
bool BreaksFreely(uint32_t cp) {
  return (cp >= 0x2E80 && cp <= 0x9FFF) || (cp >= 0xAC00 && cp <= 0xD7AF) || (cp >= 0xF900 && cp <= 0xFAFF) ||
         (cp >= 0xFF00 && cp <= 0xFFEF) || (cp >= 0x20000 && cp <= 0x2FA1F);
}

}  // namespace

TextLayout::TextLayout(Font& font, int pixel_size, const std::vector<TextRun>& runs, const TextBox& box)
    : font_(&font) {
  std::vector<Item> items;
  for (const TextRun& run : runs) {
    for (size_t i = 0; i < run.text.size();) {
      const uint32_t cp = NextCodepoint(run.text, i);
      if (cp == '\r') continue;
      items.push_back({cp, cp == '\n' ? nullptr : font.GetGlyph(cp, pixel_size), run.color});
    }
  }

  // Break into lines: [begin, end) ranges of items, trailing spaces of a wrapped line dropped.
  struct Line {
    size_t begin, end;
    float width;
  };
  std::vector<Line> lines;
  const bool wrapping = box.wrap && box.width > 0;
  size_t begin = 0;
  float pen = 0;
  size_t last_break = SIZE_MAX;  // items before this index may end the line
  for (size_t i = 0; i <= items.size(); ++i) {
    if (i == items.size() || items[i].cp == '\n') {
      lines.push_back({begin, i, pen});
      begin = i + 1;
      pen = 0;
      last_break = SIZE_MAX;
      continue;
    }
    const Item& it = items[i];
    const float advance = it.glyph->advance;
    if (wrapping && pen + advance > box.width && i > begin && it.cp != ' ') {
      // Break at the last opportunity on this line, or right here when a word fills the whole line.
      const size_t cut = last_break != SIZE_MAX && last_break > begin ? last_break : i;
      float width = 0;
      size_t end = cut;
      while (end > begin && items[end - 1].cp == ' ')
        --end;
      for (size_t k = begin; k < end; ++k)
        width += items[k].glyph->advance;
      lines.push_back({begin, end, width});
      begin = cut;
      while (begin < items.size() && items[begin].cp == ' ')
        ++begin;
      pen = 0;
      last_break = SIZE_MAX;
      for (size_t k = begin; k < i; ++k) {
        pen += items[k].glyph->advance;
        if (items[k].cp == ' ' || BreaksFreely(items[k].cp) || BreaksFreely(items[k + 1].cp))
          last_break = k + 1;
      }
    }
    pen += advance;
    if (it.cp == ' ' || BreaksFreely(it.cp)) last_break = i + 1;
    if (i + 1 < items.size() && BreaksFreely(items[i + 1].cp)) last_break = i + 1;
  }

  const float line_height = font.lineHeight(pixel_size) * box.lineSpacing;
  const float ascent = font.ascent(pixel_size);
  const float descent = font.descent(pixel_size);
  lines_ = static_cast<int>(lines.size());
  float widest = 0;
  for (const Line& l : lines)
    widest = std::max(widest, l.width);
  const float total =
      lines.empty() ? 0 : ascent + descent + line_height * static_cast<float>(lines.size() - 1);
  size_ = {widest, total};

  const int align = static_cast<int>(box.align);
  const int column = align % 3, row = align / 3;
  // The first baseline, from the box's top: upper, middle or lower alignment of the block of lines.
  float top = box.height;
  if (row == 1) top = (box.height + total) * 0.5f;
  if (row == 2) top = total;
  float baseline = top - ascent;
  for (const Line& l : lines) {
    float x = 0;
    if (column == 1) x = (box.width - l.width) * 0.5f;
    if (column == 2) x = box.width - l.width;
    for (size_t k = l.begin; k < l.end; ++k) {
      const Item& it = items[k];
      if (it.glyph->page >= 0) {
        glyphs_.push_back({it.glyph,
                           {x + static_cast<float>(it.glyph->left),
                            baseline + static_cast<float>(it.glyph->top - it.glyph->height)},
                           it.color});
      }
      x += it.glyph->advance;
    }
    baseline -= line_height;
  }
}

}  // namespace engine
