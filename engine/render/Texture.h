// TextureView: what a GPU backend needs to know about a picture to upload and cache it — its pixels,
// size, format and a revision that changes whenever the pixels do. Sprites and the glyph cache's pages
// hand these out; nothing else about them reaches the backend.
#pragma once

#include <cstdint>

namespace engine {

struct TextureView {
  const void* key = nullptr;  // the owner's address; the owner calls gpu::Forget(key) when it goes
  int width = 0;
  int height = 0;
  bool alpha_only = false;          // 1 byte a pixel (coverage) instead of 4 (RGBA)
  const uint8_t* pixels = nullptr;  // rows top to bottom
  uint64_t revision = 0;
  bool valid() const { return key && pixels && width > 0 && height > 0; }
};

}  // namespace engine
