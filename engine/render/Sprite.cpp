/*
 * Holds a picture either as PNG bytes or as RGBA pixels, and turns the first into the second on
 * demand. A non-empty encoded_ means the pixels are still to be made: SetEncoded fills it after
 * checking the header, and Decode empties it. view() hands the backend the pixels when they exist
 * and otherwise the sprite itself as a source, whose Pixels() decodes. Both setters raise
 * revision_, which tells the backend to upload again.
 */
#include "engine/render/Sprite.h"

#include <limits>

#include "engine/assets/Assets.h"
#include "engine/base/Log.h"
#include "engine/reflect/Class.h"
#include "engine/render/GpuResources.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-but-set-variable"
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb_image.h>
#pragma GCC diagnostic pop

namespace engine {

namespace {

// `count` magenta pixels, RGBA: what stands in for pixels that could not be read.
std::vector<uint8_t> Magenta(size_t count) {
  // Every byte starts at 255, then the green ones (1, 5, 9 and so on) go to 0, leaving 255, 0,
  // 255, 255 for each pixel.
  std::vector<uint8_t> px(count * 4, 255);
  for (size_t i = 1; i < px.size(); i += 4)
    px[i] = 0;
  return px;
}

std::unique_ptr<Object> LoadPng(const std::filesystem::path& full, const std::string& path, const TypeInfo&) {
  auto sprite = std::make_unique<Sprite>();
  std::string error;
  if (!sprite->SetEncoded(Assets::ReadBytes(full, path), path, error)) {
    Debug::LogError(path + ": not a readable PNG (" + error + "); showing a magenta placeholder");
    return Sprite::MakePlaceholder();
  }
  return sprite;
}

}  // namespace

TIPTOE_REFLECT(Sprite, Asset) {
  t.readonly("width", &Sprite::width);
  t.readonly("height", &Sprite::height);
  Assets::RegisterLoader(Sprite::StaticType(), {".png"}, LoadPng);
}

Sprite::~Sprite() {
  // The GPU cache is keyed by this address, which a later sprite could be given.
  gpu::Forget(this);
}

void Sprite::SetPixels(int width, int height, std::vector<uint8_t> rgba) {
  width_ = width;
  height_ = height;
  pixels_ = std::move(rgba);
  // Drops a PNG still waiting, which Decode would otherwise put over these pixels.
  encoded_.clear();
  ++revision_;
}

bool Sprite::SetEncoded(std::vector<uint8_t> png, const std::string& path, std::string& error) {
  int w = 0, h = 0, channels = 0;
  // stb_image takes the length as an int, here and again in Decode.
  if (png.size() > static_cast<size_t>(std::numeric_limits<int>::max())) {
    error = "too large";
    return false;
  }
  if (!stbi_info_from_memory(png.data(), static_cast<int>(png.size()), &w, &h, &channels) || w <= 0 ||
      h <= 0) {
    error = stbi_failure_reason() ? stbi_failure_reason() : "no pixels";
    return false;
  }
  // Members change only from here on, after the checks, so a failed call leaves the old picture
  // whole.
  width_ = w;
  height_ = h;
  pixels_.clear();
  encoded_ = std::move(png);
  path_ = path;
  ++revision_;
  return true;
}

void Sprite::Decode() const {
  if (encoded_.empty()) return;
  int w = 0, h = 0, channels = 0;
  stbi_uc* data =
      stbi_load_from_memory(encoded_.data(), static_cast<int>(encoded_.size()), &w, &h, &channels, 4);
  const size_t bytes = static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4;
  // The size must match the one from the header, because `bytes` is computed from it and says how
  // much is copied out of `data`.
  if (data && w == width_ && h == height_) {
    pixels_.assign(data, data + bytes);
  } else {
    Debug::LogError(path_ + ": not a readable PNG (" + (data ? "its size changed" : stbi_failure_reason()) +
                    "); showing a magenta placeholder");
    pixels_ = Magenta(bytes / 4);
  }
  stbi_image_free(data);
  // Swapping with an empty vector gives the memory back, which clear() need not do. It happens
  // after a failure too, so a bad file is decoded and logged once.
  std::vector<uint8_t>().swap(encoded_);
}

const std::vector<uint8_t>& Sprite::pixels() const {
  Decode();
  return pixels_;
}

const uint8_t* Sprite::Pixels() const {
  return pixels().data();
}

TextureView Sprite::view() const {
  TextureView v;
  v.key = this;
  v.width = width_;
  v.height = height_;
  if (!decoded()) {
    v.source = this;
  } else if (pixels_.size() >= static_cast<size_t>(width_) * height_ * 4) {
    v.pixels = pixels_.data();
  }
  v.revision = revision_;
  return v;
}

std::unique_ptr<Sprite> Sprite::MakePlaceholder() {
  auto sprite = std::make_unique<Sprite>();
  sprite->SetPixels(2, 2, Magenta(4));
  return sprite;
}

const Sprite& Sprite::White() {
  // Never deleted, so the reference stays good even while other statics are destroyed at exit.
  static Sprite* white = [] {
    auto* s = new Sprite();
    s->set_name("White");
    s->SetPixels(1, 1, {255, 255, 255, 255});
    return s;
  }();
  return *white;
}

}  // namespace engine
