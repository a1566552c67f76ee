// Image: a picture (or a plain coloured rectangle when it has none) stretched over its element's
// rectangle, tinted by its colour.
//
//   auto& image = element.AddComponent<Image>();
//   image.sprite = Resources::Load<Sprite>("zk/ui/btn_start");
//   image.color = {1, 1, 1, 0.5f};
//
// Registered fields: "sprite" (written as the picture's name, or null; read from a name, a resources
// path or a content reference, see AssetRef.h), "color", "raycastTarget", and "enabled".
// Not here: sliced, tiled and filled images, preserving the aspect ratio.
#pragma once

#include "engine/render/Sprite.h"
#include "engine/ui/AssetRef.h"
#include "engine/ui/Graphic.h"

namespace engine {

class Image : public Graphic {
  TIPTOE_CLASS(Image)
 public:
  AssetRef<Sprite> sprite;

  void Draw(ScreenDraw& draw, const Vector2 (&corners)[4], float group_alpha) override;
};

}  // namespace engine
