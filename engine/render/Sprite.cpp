#include "engine/render/Sprite.h"

#include "engine/assets/Assets.h"
#include "engine/reflect/Class.h"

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
  if (!data) throw ContentError(path + ": not a readable PNG (" + stbi_failure_reason() + ")");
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

void Sprite::SetPixels(int width, int height, std::vector<uint8_t> rgba) {
  width_ = width;
  height_ = height;
  pixels_ = std::move(rgba);
}

}  // namespace engine
