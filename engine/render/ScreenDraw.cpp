/*
 * Turns quads and text into vertices and batches of the frame. Quad and Text work out corners and
 * texture coordinates, and both end in Emit, which drops what cannot show, then extends the last
 * batch or opens a new one. The clip stack holds rectangles already intersected with their
 * parents, so Emit needs only the top one.
 */
#include "engine/render/ScreenDraw.h"

#include <algorithm>

#include "engine/render/TextLayout.h"

namespace engine {

void ScreenDraw::Emit(const TextureView& texture, const Vector2 (&c)[4], const Vector4& uv,
                      const Color& color) {
  if (color.a <= 0.0f) return;
  const bool clipped = !clips_.empty();
  Vector4 clip{0, 0, 0, 0};
  if (clipped) {
    const ScreenRect& r = clips_.back();
    if (r.width <= 0 || r.height <= 0) return;
    clip = {r.x, r.y, r.width, r.height};
  }
  auto& batches = frame_.screen_batches;
  auto& verts = frame_.sprite_vertices;
  // The last test matters because a batch is one unbroken range of sprite_vertices: with first 12
  // and count 6 it can grow only while the size is 18. Only the newest batch is tried, which keeps
  // the drawing order.
  const bool same = !batches.empty() && batches.back().texture.key == texture.key &&
                    batches.back().clipped == clipped && batches.back().clip == clip &&
                    !batches.back().additive && batches.back().first + batches.back().count == verts.size();
  if (!same) {
    SpriteBatch b;
    b.texture = texture;
    b.first = static_cast<uint32_t>(verts.size());
    b.clipped = clipped;
    b.clip = clip;
    batches.push_back(b);
  }
  // uv: s0, t0 at corner 0 (bottom-left) .. s1, t1 at corner 2 (top-right), in texture space.
  const Vector2 t[4] = {{uv.x, uv.y}, {uv.z, uv.y}, {uv.z, uv.w}, {uv.x, uv.w}};
  // Two triangles that share the diagonal from corner 0 to corner 2.
  for (int k : {0, 1, 2, 0, 2, 3})
    verts.push_back({Vector3(c[k], 0.0f), t[k], color});
  batches.back().count += 6;
  // Batches match by key alone, so the joined batch takes the revision of the latest quad.
  batches.back().texture.revision = texture.revision;
}

void ScreenDraw::Quad(const ScreenRect& rect, const Color& color, const Sprite* sprite, const Vector4& uv) {
  const Vector2 corners[4] = {{rect.x, rect.y},
                              {rect.x + rect.width, rect.y},
                              {rect.x + rect.width, rect.y + rect.height},
                              {rect.x, rect.y + rect.height}};
  Quad(corners, color, sprite, uv);
}

void ScreenDraw::Quad(const Vector2 (&corners)[4], const Color& color, const Sprite* sprite,
                      const Vector4& uv) {
  // With no usable picture the quad is drawn with Sprite::White(), so plain boxes take the same
  // path as pictures.
  const Sprite& picture = sprite && sprite->view().valid() ? *sprite : Sprite::White();
  // Pictures are stored top row first: v (0 at the bottom) becomes 1 - t.
  Emit(picture.view(), corners, {uv.x, 1.0f - uv.y, uv.z, 1.0f - uv.w}, color);
}

void ScreenDraw::Text(const TextLayout& layout, const Vector2& origin, float alpha) {
  const Font& font = layout.font();
  const float inv = 1.0f / static_cast<float>(GlyphPage::kSize);
  for (const PlacedGlyph& g : layout.glyphs()) {
    const Glyph& glyph = *g.glyph;
    // Glyphs without a valid page have nothing to draw and are skipped.
    if (glyph.page < 0 || glyph.page >= font.pageCount()) continue;
    const Vector2 p = origin + g.position;
    const float w = static_cast<float>(glyph.width), h = static_cast<float>(glyph.height);
    const Vector2 corners[4] = {p, p + Vector2(w, 0), p + Vector2(w, h), p + Vector2(0, h)};
    // The bitmap's bottom row is its last row in the page.
    const Vector4 uv{static_cast<float>(glyph.x) * inv, static_cast<float>(glyph.y + glyph.height) * inv,
                     static_cast<float>(glyph.x + glyph.width) * inv, static_cast<float>(glyph.y) * inv};
    Color c = g.color;
    c.a *= alpha;
    Emit(font.page(glyph.page).view(), corners, uv, c);
  }
}

void ScreenDraw::PushClip(const ScreenRect& rect) {
  ScreenRect r = rect;
  if (!clips_.empty()) {
    const ScreenRect& o = clips_.back();
    const float x0 = std::max(r.x, o.x), y0 = std::max(r.y, o.y);
    const float x1 = std::min(r.x + r.width, o.x + o.width), y1 = std::min(r.y + r.height, o.y + o.height);
    // {200, 100, 200, 50} inside {0, 0, 300, 400} becomes {200, 100, 100, 50}. Rectangles that do
    // not meet give size 0, and Emit then draws nothing; the entry is still pushed so that its
    // PopClip has one to remove.
    r = {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
  }
  clips_.push_back(r);
}

void ScreenDraw::PopClip() {
  if (!clips_.empty()) clips_.pop_back();
}

}  // namespace engine
