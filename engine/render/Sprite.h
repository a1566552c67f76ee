// Sprite: a picture loaded from a PNG file of the content folder (RGBA, 8 bits a channel). The renderer
// uploads it as a texture on first draw; headless, the pixels are simply kept.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/assets/Asset.h"

namespace engine {

class Sprite : public Asset {
 public:
  static const TypeInfo& StaticType();
  const TypeInfo& GetType() const override { return StaticType(); }

  int width() const { return width_; }
  int height() const { return height_; }
  // Rows top to bottom, 4 bytes a pixel.
  const std::vector<uint8_t>& pixels() const { return pixels_; }
  void SetPixels(int width, int height, std::vector<uint8_t> rgba);

 private:
  int width_ = 0;
  int height_ = 0;
  std::vector<uint8_t> pixels_;
};

}  // namespace engine
