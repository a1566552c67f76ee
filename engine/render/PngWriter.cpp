// PNG encoding of screenshots through stb_image_write.
#include <filesystem>

#include "engine/render/Graphics.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-but-set-variable"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>
#pragma GCC diagnostic pop

namespace engine {

// Returns false with the reason in `error`; on success `error` is left untouched.
bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba,
              std::string& error) {
  // Widening to size_t before multiplying keeps large pictures from overflowing int. Bytes beyond
  // the picture are ignored.
  if (width <= 0 || height <= 0 ||
      rgba.size() < static_cast<size_t>(width) * static_cast<size_t>(height) * 4) {
    error = "no picture to write";
    return false;
  }
  // A bare file name has an empty parent and goes to the current directory; a missing folder is
  // reported, not created.
  const std::filesystem::path parent = std::filesystem::path(path).parent_path();
  if (!parent.empty() && !std::filesystem::is_directory(parent)) {
    error = "the folder " + parent.string() + " does not exist";
    return false;
  }
  // Rows are tightly packed, so the stride is width * 4 bytes.
  if (!stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4)) {
    error = "cannot write " + path;
    return false;
  }
  return true;
}

}  // namespace engine
