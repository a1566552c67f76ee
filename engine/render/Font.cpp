#include "engine/render/Font.h"

#include <SDL.h>
#include <SDL_ttf.h>
#ifndef __ANDROID__
#include <fontconfig/fontconfig.h>
#endif

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <new>

#include "engine/assets/Assets.h"
#include "engine/base/Log.h"
#include "engine/reflect/Class.h"
#include "engine/render/GpuResources.h"

namespace engine {

namespace {

constexpr uint32_t kLatinProbe = 'A';
constexpr uint32_t kCjkProbe = 0x4E2D;  // 中

bool EnsureTtf() {
  static const bool ok = [] {
    if (TTF_WasInit() || TTF_Init() == 0) return true;
    Debug::LogError(std::string("text: SDL_ttf could not start: ") + TTF_GetError());
    return false;
  }();
  return ok;
}

// The faces the content ships (fonts/README.md says where they come from and under which licences).
constexpr const char* kShippedFaces[] = {"fonts/DejaVuSans.ttf", "fonts/DroidSansFallback.ttf"};

// The bytes of a face file, read through the content seam and shared by every font and size that uses
// it; null (with the reason in `why`) when the file cannot be read or is not a font SDL_ttf opens.
std::shared_ptr<const std::vector<uint8_t>> ReadFace(const std::string& file, std::string* why) {
  static auto* cache = new std::map<std::string, std::weak_ptr<const std::vector<uint8_t>>>();
  if (auto it = cache->find(file); it != cache->end()) {
    if (auto bytes = it->second.lock()) return bytes;
  }
  std::shared_ptr<const std::vector<uint8_t>> bytes;
  try {
    bytes = std::make_shared<const std::vector<uint8_t>>(Assets::ReadBytes(file, file));
  } catch (const ContentError& e) {
    if (why) *why = e.what();
    return nullptr;
  }
  TTF_Font* probe =
      EnsureTtf() ? TTF_OpenFontRW(SDL_RWFromConstMem(bytes->data(), static_cast<int>(bytes->size())), 1, 16)
                  : nullptr;
  if (!probe) {
    if (why) *why = TTF_GetError();
    return nullptr;
  }
  TTF_CloseFont(probe);
  (*cache)[file] = bytes;
  return bytes;
}

// The shipped faces; where the content has none (a test's content folder), the system's: fontconfig's
// ranking of sans-serif faces for Chinese on the desktop (its first with Latin letters, then its first
// with CJK characters), the usual places of a CJK face elsewhere.
std::vector<std::string> FindDefaultFaces() {
  std::vector<std::string> out;
  for (const char* shipped : kShippedFaces) {
    const std::filesystem::path file = Assets::Root() / shipped;
    if (Assets::Exists(file)) out.push_back(file.string());
  }
  if (!out.empty()) return out;
  std::string latin, cjk;
#ifndef __ANDROID__
  if (FcInit()) {
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>("sans-serif:lang=zh-cn"));
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcFontSet* set = FcFontSort(nullptr, pattern, FcFalse, nullptr, &result);
    for (int i = 0; set && i < set->nfont && (latin.empty() || cjk.empty()); ++i) {
      FcChar8* file = nullptr;
      FcCharSet* chars = nullptr;
      if (FcPatternGetString(set->fonts[i], FC_FILE, 0, &file) != FcResultMatch) continue;
      if (FcPatternGetCharSet(set->fonts[i], FC_CHARSET, 0, &chars) != FcResultMatch) continue;
      const std::string path(reinterpret_cast<const char*>(file));
      // Collections (.ttc) need a face index that SDL_ttf 2.20's file API cannot take; skip them.
      if (path.size() > 4 && path.compare(path.size() - 4, 4, ".ttc") == 0) continue;
      if (latin.empty() && FcCharSetHasChar(chars, kLatinProbe)) latin = path;
      if (cjk.empty() && FcCharSetHasChar(chars, kCjkProbe)) cjk = path;
    }
    if (set) FcFontSetDestroy(set);
    FcPatternDestroy(pattern);
  }
#endif
  if (cjk.empty()) {
    for (const char* known :
         {"/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf", "/system/fonts/NotoSansSC-Regular.otf",
          "/system/fonts/DroidSansFallback.ttf"}) {
      if (Assets::Exists(known)) {
        cjk = known;
        break;
      }
    }
  }
  if (!latin.empty()) out.push_back(latin);
  if (!cjk.empty() && cjk != latin) out.push_back(cjk);
  return out;
}

std::unique_ptr<Object> LoadFont(const std::filesystem::path& full, const std::string& path,
                                 const TypeInfo&) {
  auto font = std::make_unique<Font>();
  std::vector<std::string> chain{full.string()};
  for (const std::string& f : Font::DefaultFaces())
    chain.push_back(f);
  // The file's own face must open; otherwise the font is the default chain alone.
  std::string why;
  if (!ReadFace(full.string(), &why)) {
    Debug::LogError(path + ": not a readable font (" + why + "); using the default font");
    chain.erase(chain.begin());
  }
  font->SetFaces(std::move(chain));
  return font;
}

}  // namespace

TIPTOE_REFLECT(Font, Asset) {
  t.readonly("faces", &Font::faces);
  Assets::RegisterLoader(Font::StaticType(), {".ttf", ".otf"}, LoadFont);
}

uint32_t NextCodepoint(const std::string& text, size_t& i) {
  const auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
  if (i >= text.size()) return 0;
  const unsigned char c = byte(i);
  int extra = 0;
  uint32_t cp = 0;
  if (c < 0x80) {
    ++i;
    return c;
  } else if ((c & 0xE0) == 0xC0) {
    extra = 1, cp = c & 0x1F;
  } else if ((c & 0xF0) == 0xE0) {
    extra = 2, cp = c & 0x0F;
  } else if ((c & 0xF8) == 0xF0) {
    extra = 3, cp = c & 0x07;
  } else {
    ++i;
    return 0xFFFD;
  }
  if (i + static_cast<size_t>(extra) >= text.size()) {
    i = text.size();
    return 0xFFFD;
  }
  for (int k = 1; k <= extra; ++k) {
    const unsigned char b = byte(i + static_cast<size_t>(k));
    if ((b & 0xC0) != 0x80) {
      i += static_cast<size_t>(k);
      return 0xFFFD;
    }
    cp = (cp << 6) | (b & 0x3F);
  }
  i += static_cast<size_t>(extra) + 1;
  return cp;
}

// --- pages ---

// Zeroed by the allocator: a page this large comes fresh from the system, whose pages read as zero until
// written.
GlyphPage::GlyphPage() : pixels_(static_cast<uint8_t*>(std::calloc(static_cast<size_t>(kSize) * kSize, 1))) {
  if (!pixels_) throw std::bad_alloc();
}

GlyphPage::~GlyphPage() {
  gpu::Forget(this);
}

bool GlyphPage::Place(int w, int h, int& x, int& y) {
  // Shelves: left to right until the row is full, then a new shelf below. One pixel of gap keeps
  // filtering from bleeding between glyphs.
  if (w + 2 > kSize || h + 2 > kSize) return false;
  if (shelf_x_ + w + 1 > kSize) {
    shelf_y_ += shelf_h_ + 1;
    shelf_x_ = 1;
    shelf_h_ = 0;
  }
  if (shelf_y_ + h + 1 > kSize) return false;
  x = shelf_x_;
  y = shelf_y_;
  shelf_x_ += w + 1;
  shelf_h_ = std::max(shelf_h_, h);
  return true;
}

void GlyphPage::Write(int x, int y, int w, int h, const uint8_t* coverage, int stride) {
  for (int row = 0; row < h; ++row) {
    std::memcpy(&pixels_[static_cast<size_t>(y + row) * kSize + static_cast<size_t>(x)],
                coverage + static_cast<size_t>(row) * static_cast<size_t>(stride), static_cast<size_t>(w));
  }
  ++revision_;
}

TextureView GlyphPage::view() const {
  TextureView v;
  v.key = this;
  v.width = kSize;
  v.height = kSize;
  v.alpha_only = true;
  v.pixels = pixels_.get();
  v.revision = revision_;
  // The shelves so far and the gap below the last: what filtering at a glyph's lower edge reads.
  v.rows = std::min(kSize, shelf_y_ + shelf_h_ + 1);
  return v;
}

// --- the font ---

Font::Font() = default;

Font::~Font() {
  for (const OpenedFace& face : opened_) {
    if (face.font) TTF_CloseFont(static_cast<TTF_Font*>(face.font));
  }
}

std::vector<std::string> Font::DefaultFaces() {
  static const std::vector<std::string> faces = FindDefaultFaces();
  return faces;
}

Font& Font::Default() {
  static Font* font = [] {
    auto* f = new Font();
    f->set_name("Default");
    if (!f->SetFaces(DefaultFaces())) {
      Debug::LogError(
          "text: no usable font found (the content has no fonts/ and the system none); texts stay empty");
    }
    return f;
  }();
  return *font;
}

bool Font::SetFaces(std::vector<std::string> files) {
  if (!EnsureTtf()) return false;
  std::vector<std::string> usable;
  std::vector<std::shared_ptr<const std::vector<uint8_t>>> bytes;
  for (std::string& f : files) {
    if (auto face = ReadFace(f, nullptr)) {
      usable.push_back(std::move(f));
      bytes.push_back(std::move(face));
    }
  }
  if (usable.empty()) return false;
  for (const OpenedFace& face : opened_) {
    if (face.font) TTF_CloseFont(static_cast<TTF_Font*>(face.font));
  }
  opened_.clear();
  glyphs_.clear();
  metrics_.clear();
  pages_.clear();
  files_ = std::move(usable);
  bytes_ = std::move(bytes);
  return true;
}

void* Font::Open(size_t face, int pixel_size) {
  if (opened_.size() < files_.size()) opened_.resize(files_.size());
  OpenedFace& opened = opened_[face];
  if (opened.failed) return nullptr;
  if (!opened.font) {
    const std::vector<uint8_t>& bytes = *bytes_[face];
    TTF_Font* font =
        TTF_OpenFontRW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1, pixel_size);
    if (!font) {
      opened.failed = true;
      return nullptr;
    }
    TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
    opened.font = font;
    opened.size = pixel_size;
  } else if (opened.size != pixel_size) {
    if (TTF_SetFontSize(static_cast<TTF_Font*>(opened.font), pixel_size) != 0) return nullptr;
    opened.size = pixel_size;
  }
  return opened.font;
}

const Font::SizeMetrics& Font::Metrics(int pixel_size) {
  if (auto it = metrics_.find(pixel_size); it != metrics_.end()) return it->second;
  SizeMetrics m;
  // The chain shares one baseline; lines make room for the tallest face.
  for (size_t f = 0; f < files_.size(); ++f) {
    auto* font = static_cast<TTF_Font*>(Open(f, pixel_size));
    if (!font) continue;
    m.ascent = std::max(m.ascent, static_cast<float>(TTF_FontAscent(font)));
    m.descent = std::max(m.descent, static_cast<float>(-TTF_FontDescent(font)));
    m.line = std::max(m.line, static_cast<float>(TTF_FontLineSkip(font)));
  }
  if (m.line <= 0) m.line = static_cast<float>(pixel_size) * 1.2f, m.ascent = static_cast<float>(pixel_size);
  return metrics_[pixel_size] = m;
}

float Font::ascent(int pixel_size) {
  return Metrics(std::clamp(pixel_size, 1, 512)).ascent;
}
float Font::descent(int pixel_size) {
  return Metrics(std::clamp(pixel_size, 1, 512)).descent;
}
float Font::lineHeight(int pixel_size) {
  return Metrics(std::clamp(pixel_size, 1, 512)).line;
}

const Glyph* Font::GetGlyph(uint32_t codepoint, int pixel_size) {
  pixel_size = std::clamp(pixel_size, 1, 512);
  const auto key = std::make_pair(codepoint, pixel_size);
  if (auto it = glyphs_.find(key); it != glyphs_.end()) return &it->second;
  return &(glyphs_[key] = Render(codepoint, pixel_size));
}

Glyph Font::Render(uint32_t codepoint, int pixel_size) {
  Glyph g;
  g.advance = static_cast<float>(pixel_size) * 0.5f;
  if (files_.empty()) return g;
  // The first face that has the character; the first face (its "missing" box) when none has.
  TTF_Font* font = nullptr;
  for (size_t f = 0; f < files_.size() && !font; ++f) {
    auto* candidate = static_cast<TTF_Font*>(Open(f, pixel_size));
    if (candidate && TTF_GlyphIsProvided32(candidate, codepoint)) font = candidate;
  }
  if (!font) font = static_cast<TTF_Font*>(Open(0, pixel_size));
  if (!font) return g;

  int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
  if (TTF_GlyphMetrics32(font, codepoint, &minx, &maxx, &miny, &maxy, &advance) == 0) {
    g.advance = static_cast<float>(advance);
  }
  SDL_Surface* surface = TTF_RenderGlyph32_Blended(font, codepoint, SDL_Color{255, 255, 255, 255});
  if (!surface) return g;
  SDL_Surface* argb = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(surface);
  if (!argb) return g;
  SDL_LockSurface(argb);
  // The inked box: the rendered surface spans the whole line height and advance.
  int x0 = argb->w, y0 = argb->h, x1 = -1, y1 = -1;
  auto alpha = [&](int x, int y) {
    const auto* row =
        static_cast<const uint8_t*>(argb->pixels) + static_cast<size_t>(y) * static_cast<size_t>(argb->pitch);
    return static_cast<uint8_t>(reinterpret_cast<const uint32_t*>(row)[x] >> 24);
  };
  for (int y = 0; y < argb->h; ++y) {
    for (int x = 0; x < argb->w; ++x) {
      if (alpha(x, y)) x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
    }
  }
  if (x1 >= x0) {
    const int w = x1 - x0 + 1, h = y1 - y0 + 1;
    std::vector<uint8_t> coverage(static_cast<size_t>(w) * static_cast<size_t>(h));
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x)
        coverage[static_cast<size_t>(y * w + x)] = alpha(x0 + x, y0 + y);
    }
    int px = 0, py = 0;
    if (pages_.empty() || !pages_.back()->Place(w, h, px, py)) {
      pages_.push_back(std::make_unique<GlyphPage>());
      if (!pages_.back()->Place(w, h, px, py)) px = py = -1;
    }
    if (px >= 0) {
      pages_.back()->Write(px, py, w, h, coverage.data(), w);
      g.page = static_cast<int>(pages_.size() - 1);
      g.x = px;
      g.y = py;
      g.width = w;
      g.height = h;
      // The surface's left edge is the pen, moved left by a negative bearing; its top is the face's
      // ascent above the baseline.
      g.left = x0 + std::min(minx, 0);
      g.top = TTF_FontAscent(font) - y0;
    }
  }
  SDL_UnlockSurface(argb);
  SDL_FreeSurface(argb);
  return g;
}

}  // namespace engine
