// Sprite: a picture loaded from a PNG file of the content folder (RGBA, 8 bits a channel). The renderer
// uploads it as a texture on first draw (and again after SetPixels); headless, the pixels are simply kept.
// A PNG that cannot be decoded logs an error naming the file and loads as a magenta placeholder, so the
// game keeps running and the fault is plain to see. A missing file is the content loader's error.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/render/Texture.h"

namespace engine {

class Sprite : public Asset {
 public:
  static const TypeInfo& StaticType();
  const TypeInfo& GetType() const override { return StaticType(); }
  Sprite() = default;
  ~Sprite() override;

  int width() const { return width_; }
  int height() const { return height_; }
  // Rows top to bottom, 4 bytes a pixel.
  const std::vector<uint8_t>& pixels() const { return pixels_; }
  void SetPixels(int width, int height, std::vector<uint8_t> rgba);
  // Bumped by every SetPixels.
  uint64_t revision() const { return revision_; }
  TextureView view() const;

  // A 2×2 magenta picture: what stands in for a picture that could not be read.
  static std::unique_ptr<Sprite> MakePlaceholder();
  // A white 1×1 picture (colour-only quads use it).
  static const Sprite& White();

 private:
  int width_ = 0;
  int height_ = 0;
  std::vector<uint8_t> pixels_;
  uint64_t revision_ = 0;
};

}  // namespace engine
