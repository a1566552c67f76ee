// ScreenDraw: the drawing primitives of the UI toolkit — coloured or textured quads and text, in screen
// pixels with the origin at the bottom-left, drawn after every camera in the order they are issued.
//
//   Graphics::AddScreenPass([](ScreenDraw& draw) {
//     draw.Quad({10, 10, 200, 50}, {0, 0, 0, 0.5f});                // a translucent black box
//     draw.Quad({10, 10, 64, 64}, Color{}, button_sprite);          // a picture
//     draw.Text(layout, {20, 20});                                   // a laid-out text (TextLayout.h)
//     draw.PushClip({0, 0, 300, 400}); ... draw.PopClip();           // a scroll view's mask
//   });
//
// Quads may also be given by their four corners (a rotated or scaled element). Consecutive quads with
// the same picture, blend and clip become one draw call. Colours multiply the picture; alpha blends.
#pragma once

#include <vector>

#include "engine/render/Frame.h"
#include "engine/render/Sprite.h"

namespace engine {

class TextLayout;

struct ScreenRect {
  float x = 0, y = 0, width = 0, height = 0;
};

class ScreenDraw {
 public:
  explicit ScreenDraw(Frame& frame) : frame_(frame) {}

  // `uv` is the picture's part to show: u0, v0, u1, v1 with v = 0 at the picture's bottom row.
  void Quad(const ScreenRect& rect, const Color& color, const Sprite* sprite = nullptr,
            const Vector4& uv = {0, 0, 1, 1});
  // Corners counter-clockwise from the bottom-left.
  void Quad(const Vector2 (&corners)[4], const Color& color, const Sprite* sprite = nullptr,
            const Vector4& uv = {0, 0, 1, 1});
  // A laid-out text with its bottom-left at `origin`; `alpha` multiplies every run's colour (a fading
  // canvas group).
  void Text(const TextLayout& layout, const Vector2& origin, float alpha = 1.0f);

  // Restricts drawing to a rectangle (intersected with the current one) until the matching PopClip.
  void PushClip(const ScreenRect& rect);
  void PopClip();

  int width() const { return frame_.width; }
  int height() const { return frame_.height; }

 private:
  void Emit(const TextureView& texture, const Vector2 (&corners)[4], const Vector4& uv, const Color& color);

  Frame& frame_;
  std::vector<ScreenRect> clips_;
};

}  // namespace engine
