// TextureView: what a GPU backend needs to know about a picture to upload and cache it — its pixels,
// size, format and a revision that changes whenever the pixels do. Sprites and the glyph cache's pages
// hand these out; nothing else about them reaches the backend. A picture whose pixels are made only when
// first needed (a PNG decoded at its first upload) hands out a source instead of pixels; the backend asks
// it when it uploads, so nothing is decoded where nothing is drawn.
#pragma once

#include <cstdint>

namespace engine {

class PixelSource {
 public:
  // Rows top to bottom, in the view's size and format; made on the first call.
  virtual const uint8_t* Pixels() const = 0;

 protected:
  ~PixelSource() = default;
};

struct TextureView {
  const void* key = nullptr;  // the owner's address; the owner calls gpu::Forget(key) when it goes
  int width = 0;
  int height = 0;
  bool alpha_only = false;              // 1 byte a pixel (coverage) instead of 4 (RGBA)
  const uint8_t* pixels = nullptr;      // rows top to bottom
  const PixelSource* source = nullptr;  // where the pixels come from while `pixels` is null
  uint64_t revision = 0;
  // Rows from the top that hold pixels (0: all of them). The owner draws nothing from the rows below, so
  // they need not be uploaded (a glyph page fills from the top).
  int rows = 0;
  bool valid() const { return key && (pixels || source) && width > 0 && height > 0; }
  // The pixels, made now if they come from a source.
  const uint8_t* data() const { return pixels ? pixels : source ? source->Pixels() : nullptr; }
};

}  // namespace engine
