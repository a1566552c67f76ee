// Text: a label — UTF-8 text (Chinese and Latin in one font) laid out in its element's rectangle with a
// size, an alignment and colour tags.
//
//   auto& label = element.AddComponent<Text>();
//   label.text = "剩余<color=#FF0000>3</color>次";
//   label.fontSize = 32;                      // canvas units: grows with the canvas's scale factor
//   label.alignment = TextAlign::MiddleCenter;
//
// With supportRichText, <color=#RRGGBB> and <color=#RRGGBBAA> runs take their own colour (RichText.h);
// without, tags show as written. horizontalOverflow Wrap breaks lines at the rectangle's width,
// Overflow lets them run on. Text that does not fit the height is not cut. The glyphs are rendered at
// the on-screen size (fontSize × the element's world scale), so a label stays sharp on any screen.
// Rotated labels draw unrotated in their bounding box.
//
// Registered fields: "text", "color", "fontSize", "alignment", "supportRichText", "lineSpacing",
// "horizontalOverflow", "font" (null: the default font), "raycastTarget", "enabled"; read-only
// "preferredWidth" (its widest line, unwrapped) and "preferredHeight" (its height wrapped at the
// rectangle's width), in canvas units.
#pragma once

#include <memory>
#include <string>

#include "engine/render/Font.h"
#include "engine/render/TextLayout.h"
#include "engine/ui/AssetRef.h"
#include "engine/ui/Graphic.h"

namespace engine {

enum class HorizontalWrapMode : int { Wrap = 0, Overflow = 1 };

class Text : public Graphic {
  TIPTOE_CLASS(Text)
 public:
  Text();
  ~Text() override;

  std::string text;
  int fontSize = 14;
  TextAlign alignment = TextAlign::UpperLeft;
  bool supportRichText = true;
  float lineSpacing = 1.0f;
  HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
  AssetRef<Font> font;

  float preferredWidth();
  float preferredHeight();

  void Draw(ScreenDraw& draw, const Vector2 (&corners)[4], float group_alpha) override;
  // The layout of the last Draw (null before the first), for tests and measuring.
  const TextLayout* lastLayout() const { return layout_.get(); }

 private:
  struct Key {
    std::string text;
    const Font* font = nullptr;
    int pixel_size = 0;
    float width = 0, height = 0, line_spacing = 1;
    TextAlign align = TextAlign::UpperLeft;
    bool wrap = true, rich = true;
    Color color;
    bool operator==(const Key&) const = default;
  };
  Font& UsedFont() const;
  const TextLayout& Layout(const Key& key);

  Key key_;
  std::unique_ptr<TextLayout> layout_;
};

}  // namespace engine
