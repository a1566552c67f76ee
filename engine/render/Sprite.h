// Sprite: a picture loaded from a PNG file of the content folder (RGBA, 8 bits a channel). Loading reads
// the file and its header (the size); the pixels are decoded when they are first needed — the renderer's
// first upload, or pixels() — so headless, and for pictures never drawn, nothing is decoded. The renderer
// uploads it again after SetPixels. A file that is not a PNG logs an error naming the file and loads as a
// magenta placeholder; one whose pixels turn out unreadable when decoded logs the same error and shows
// magenta at its size. The game keeps running and the fault is plain to see. A missing file is the
// content loader's error.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/render/Texture.h"

namespace engine {

class Sprite : public Asset, private PixelSource {
 public:
  static const TypeInfo& StaticType();
  const TypeInfo& GetType() const override { return StaticType(); }
  Sprite() = default;
  ~Sprite() override;

  int width() const { return width_; }
  int height() const { return height_; }
  // Rows top to bottom, 4 bytes a pixel (decoded now if they were not yet).
  const std::vector<uint8_t>& pixels() const;
  void SetPixels(int width, int height, std::vector<uint8_t> rgba);
  // Takes a PNG file's bytes, to decode when the pixels are first needed. False (nothing changed, the
  // reason in `error`) when they are not a PNG of a usable size. `path` names the file in messages.
  bool SetEncoded(std::vector<uint8_t> png, const std::string& path, std::string& error);
  bool decoded() const { return encoded_.empty(); }
  // Bumped by every SetPixels.
  uint64_t revision() const { return revision_; }
  TextureView view() const;

  // A 2×2 magenta picture: what stands in for a picture that could not be read.
  static std::unique_ptr<Sprite> MakePlaceholder();
  // A white 1×1 picture (colour-only quads use it).
  static const Sprite& White();

 private:
  const uint8_t* Pixels() const override;
  void Decode() const;

  int width_ = 0;
  int height_ = 0;
  mutable std::vector<uint8_t> pixels_;
  mutable std::vector<uint8_t> encoded_;  // the PNG until it is decoded
  std::string path_;                      // the file, for the decoding's error
  uint64_t revision_ = 0;
};

}  // namespace engine
