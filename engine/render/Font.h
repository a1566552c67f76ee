// Font: a typeface for the UI's texts, with a glyph cache — each character rendered once per pixel
// size by SDL2_ttf into an atlas page that the renderer uploads as a texture.
//
//   Font& font = Font::Default();              // the content's Latin face and CJK face
//   const Glyph* g = font.GetGlyph(U'中', 32);  // its bitmap lives in font.page(g->page)
//   Font* title = Assets::Load<Font>("fonts/title.ttf");
//
// A font is a chain of faces: a character comes from the first face that has it, so Chinese and Latin
// text mix in one string. The default chain is the faces the content ships (fonts/: a Latin face and a
// CJK face); content without them (a test's folder) falls back to the system's: on the desktop
// fontconfig's choice for sans-serif Chinese, its first face with Latin letters and its first with CJK
// characters. Face files are read through the content seam (Assets::ReadBytes) and kept in memory, where
// SDL_ttf reads them. A font loaded from a file gets the default chain behind its own face. A file that
// cannot be read logs an error naming it and loads as the default font; with no usable face at all, glyphs
// are empty (one error line) and nothing crashes.
//
// Glyphs are cached for the life of the font; the cache only grows. Not thread-safe (main thread only).
#pragma once

#include <cstdint>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/render/Texture.h"

namespace engine {

struct Glyph {
  int page = -1;                            // -1: nothing to draw (a space)
  int x = 0, y = 0, width = 0, height = 0;  // the bitmap's place in its page (pixels, top-left origin)
  int left = 0;                             // bitmap's left edge right of the pen
  int top = 0;                              // bitmap's top edge above the baseline
  float advance = 0;
};

// One atlas page: coverage bytes (one a pixel), filled shelf by shelf from the top. The memory of rows no
// glyph has reached yet is never touched, and the renderer uploads only the rows in use.
class GlyphPage {
 public:
  static constexpr int kSize = 1024;
  GlyphPage();
  ~GlyphPage();
  GlyphPage(const GlyphPage&) = delete;
  GlyphPage& operator=(const GlyphPage&) = delete;

  // Finds room for a w×h bitmap; false when the page is full.
  bool Place(int w, int h, int& x, int& y);
  void Write(int x, int y, int w, int h, const uint8_t* coverage, int stride);
  TextureView view() const;
  const uint8_t* pixels() const { return pixels_.get(); }

 private:
  struct Free {
    void operator()(uint8_t* p) const { std::free(p); }
  };
  std::unique_ptr<uint8_t[], Free> pixels_;  // zeroed
  int shelf_x_ = 1, shelf_y_ = 1, shelf_h_ = 0;
  uint64_t revision_ = 1;
};

class Font : public Asset {
 public:
  static const TypeInfo& StaticType();
  const TypeInfo& GetType() const override { return StaticType(); }
  Font();
  ~Font() override;

  // The engine's default font (made on first use, kept for the process).
  static Font& Default();
  // The font files of the default chain, in order (empty when none was found).
  static std::vector<std::string> DefaultFaces();

  // Replaces the chain of face files. False (chain unchanged) when none of them opens.
  bool SetFaces(std::vector<std::string> files);
  const std::vector<std::string>& faces() const { return files_; }
  bool hasFaces() const { return !files_.empty(); }

  // The glyph of a Unicode code point at a pixel size (1..512), rendered on first use. Never null.
  const Glyph* GetGlyph(uint32_t codepoint, int pixel_size);
  // Line metrics at a size: ascent above the baseline, descent below (positive), baseline-to-baseline.
  float ascent(int pixel_size);
  float descent(int pixel_size);
  float lineHeight(int pixel_size);

  int pageCount() const { return static_cast<int>(pages_.size()); }
  const GlyphPage& page(int index) const { return *pages_[static_cast<size_t>(index)]; }

 private:
  struct SizeMetrics {
    float ascent = 0, descent = 0, line = 0;
  };
  // The opened face of chain entry `face`, set to a size (null if it cannot open). Each face is opened
  // once and set to the size asked for: opening it again for every size would read its tables anew.
  void* Open(size_t face, int pixel_size);
  const SizeMetrics& Metrics(int pixel_size);
  Glyph Render(uint32_t codepoint, int pixel_size);

  std::vector<std::string> files_;
  std::vector<std::shared_ptr<const std::vector<uint8_t>>>
      bytes_;  // each face's file, which SDL_ttf reads from
  struct OpenedFace {
    void* font = nullptr;  // TTF_Font*
    int size = 0;          // the size it is set to
    bool failed = false;   // it cannot be opened
  };
  std::vector<OpenedFace> opened_;  // by chain entry
  std::map<std::pair<uint32_t, int>, Glyph> glyphs_;
  std::map<int, SizeMetrics> metrics_;
  std::vector<std::unique_ptr<GlyphPage>> pages_;
};

// Decodes one UTF-8 code point at `i` and moves past it; malformed bytes read as U+FFFD.
uint32_t NextCodepoint(const std::string& text, size_t& i);

}  // namespace engine
