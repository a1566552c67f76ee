/*
 * Draws a label from a cached glyph layout and measures it for callers. Draw gathers what the
 * layout depends on into a Key, and Layout rebuilds only when that key differs from the stored
 * one. Draw works in screen pixels, while the preferred sizes build throwaway layouts in canvas
 * units and leave the cache alone.
 */
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/reflect/Class.h"
#include "engine/render/RichText.h"
#include "engine/render/ScreenDraw.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/AssetRefCodec.h"
#include "engine/ui/RectLayout.h"

namespace engine {

TIPTOE_REFLECT(Text, Graphic) {
  t.field("text", &Text::text);
  t.field("fontSize", &Text::fontSize);
  t.field("alignment", &Text::alignment);
  t.field("supportRichText", &Text::supportRichText);
  t.field("lineSpacing", &Text::lineSpacing);
  t.field("horizontalOverflow", &Text::horizontalOverflow);
  t.field("font", &Text::font);
  t.readonly("preferredWidth", [](const Text& label) { return const_cast<Text&>(label).preferredWidth(); });
  t.readonly("preferredHeight", [](const Text& label) { return const_cast<Text&>(label).preferredHeight(); });
}

namespace {

constexpr int kMaxPixelSize = 512;

std::vector<TextRun> Runs(const std::string& text, const Color& color, bool rich) {
  if (rich) return RichText::Parse(text, color);
  return {TextRun{text, color}};
}

}  // namespace

Text::Text() = default;

Text::~Text() = default;

Font& Text::UsedFont() const {
  Font* f = font.get();
  return f ? *f : Font::Default();
}

// The returned reference lasts until a call with a different key replaces the layout. key_ is
// stored after the layout is built, so if building throws, the old pair still matches.
const TextLayout& Text::Layout(const Key& key) {
  if (!layout_ || !(key == key_)) {
    const TextBox box{.width = key.width,
                      .height = key.height,
                      .align = key.align,
                      .wrap = key.wrap,
                      .lineSpacing = key.line_spacing};
    layout_ =
        std::make_unique<TextLayout>(UsedFont(), key.pixel_size, Runs(key.text, key.color, key.rich), box);
    key_ = key;
  }
  return *layout_;
}

void Text::Draw(ScreenDraw& draw, const Vector2 (&corners)[4], float group_alpha) {
  if (text.empty()) return;
  const Rect box = RectLayout::Bounds(corners);
  // The absolute value keeps a vertically mirrored label from getting a negative size.
  const float scale = std::abs(transform().lossyScale().y);
  const long pixels = std::lround(static_cast<float>(fontSize) * scale);
  // fontSize 32 at scale 1.5 gives 48 pixels; 14 at scale 0.03 gives 0.42, rounds to 0 and draws
  // nothing.
  if (!(pixels >= 1)) return;
  Key key;
  key.text = text;
  key.font = &UsedFont();
  // 32 at scale 20 would be 640 pixels and is held at 512.
  key.pixel_size = static_cast<int>(std::min<long>(pixels, kMaxPixelSize));
  key.width = box.width;
  key.height = box.height;
  key.line_spacing = lineSpacing;
  key.align = alignment;
  key.wrap = horizontalOverflow == HorizontalWrapMode::Wrap;
  key.rich = supportRichText;
  // group_alpha stays out of the key and goes to the draw call, so a fading group reuses its
  // layout.
  key.color = DrawColor(1.0f);
  draw.Text(Layout(key), box.min(), group_alpha);
}

float Text::preferredWidth() {
  if (text.empty() || fontSize < 1) return 0;
  const TextLayout layout(
      UsedFont(), std::min(fontSize, kMaxPixelSize), Runs(text, color, supportRichText),
      TextBox{.width = 0, .height = 0, .align = alignment, .wrap = false, .lineSpacing = lineSpacing});
  return layout.size().x;
}

float Text::preferredHeight() {
  if (text.empty() || fontSize < 1) return 0;
  // Wrapped text is as tall as it gets at the rectangle's width.
  const RectTransform* rt = rectTransform();
  const bool wrap = horizontalOverflow == HorizontalWrapMode::Wrap && rt;
  // Without a rectangle, or with one of no width, the height is that of the unwrapped lines.
  const float width = wrap ? RectLayout::Size(*rt).x : 0.0f;
  const TextLayout layout(UsedFont(), std::min(fontSize, kMaxPixelSize), Runs(text, color, supportRichText),
                          TextBox{.width = width,
                                  .height = 0,
                                  .align = alignment,
                                  .wrap = wrap && width > 0,
                                  .lineSpacing = lineSpacing});
  return layout.size().y;
}

}  // namespace engine
