/*
 * Draws the element's quad in one call, with the sprite and the colour that DrawColor works out.
 */
#include "engine/ui/Image.h"

#include "engine/reflect/Class.h"
#include "engine/render/ScreenDraw.h"
#include "engine/ui/AssetRefCodec.h"

namespace engine {

TIPTOE_REFLECT(Image, Graphic) {
  t.field("sprite", &Image::sprite);
}

void Image::Draw(ScreenDraw& draw, const Vector2 (&corners)[4], float group_alpha) {
  draw.Quad(corners, DrawColor(group_alpha), sprite.get());
}

}  // namespace engine
