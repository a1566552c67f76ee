#include "engine/render/Sprite.h"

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

std::unique_ptr<Object> LoadPng(const std::filesystem::path& full, const std::string& path, const TypeInfo&) {
  int w = 0, h = 0, channels = 0;
  stbi_uc* data = stbi_load(full.string().c_str(), &w, &h, &channels, 4);
  if (!data) {
    Debug::LogError(path + ": not a readable PNG (" + stbi_failure_reason() +
                    "); showing a magenta placeholder");
    return Sprite::MakePlaceholder();
  }
  auto sprite = std::make_unique<Sprite>();
  sprite->SetPixels(w, h, std::vector<uint8_t>(data, data + static_cast<size_t>(w) * h * 4));
  stbi_image_free(data);
  return sprite;
}

}  // namespace

TIPTOE_REFLECT(Sprite, Asset) {
  t.readonly("width", &Sprite::width);
  t.readonly("height", &Sprite::height);
  Assets::RegisterLoader(Sprite::StaticType(), {".png"}, LoadPng);
}

Sprite::~Sprite() {
  gpu::Forget(this);
}

void Sprite::SetPixels(int width, int height, std::vector<uint8_t> rgba) {
  width_ = width;
  height_ = height;
  pixels_ = std::move(rgba);
  ++revision_;
}

TextureView Sprite::view() const {
  TextureView v;
  v.key = this;
  v.width = width_;
  v.height = height_;
  v.pixels = pixels_.size() >= static_cast<size_t>(width_) * height_ * 4 ? pixels_.data() : nullptr;
  v.revision = revision_;
  return v;
}

std::unique_ptr<Sprite> Sprite::MakePlaceholder() {
  auto sprite = std::make_unique<Sprite>();
  std::vector<uint8_t> px;
  for (int i = 0; i < 4; ++i)
    px.insert(px.end(), {255, 0, 255, 255});
  sprite->SetPixels(2, 2, std::move(px));
  return sprite;
}

const Sprite& Sprite::White() {
  static Sprite* white = [] {
    auto* s = new Sprite();
    s->set_name("White");
    s->SetPixels(1, 1, {255, 255, 255, 255});
    return s;
  }();
  return *white;
}

}  // namespace engine
