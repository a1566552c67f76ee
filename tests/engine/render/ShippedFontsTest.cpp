// The fonts the content ships: they are the default chain, and between them they draw every character
// of every text the game can show — the content's files and the code's own string literals — so a phone
// (which has no fontconfig to fall back on) never shows an empty box.
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/assets/Assets.h"
#include "engine/render/Font.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

const fs::path kAssets = TIPTOE_ASSETS_DIR;
const fs::path kSources = fs::path(TIPTOE_ASSETS_DIR).parent_path();
const std::vector<fs::path> kShipped = {kAssets / "fonts/DejaVuSans.ttf",
                                        kAssets / "fonts/DroidSansFallback.ttf"};

std::string ReadFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// Each character (beyond controls) of `text`, with the first file it was seen in.
void Collect(const std::string& text, const std::string& where, std::map<uint32_t, std::string>& out) {
  for (size_t i = 0; i < text.size();) {
    const uint32_t c = NextCodepoint(text, i);
    if (c >= 0x20) out.emplace(c, where);
  }
}

TEST(ShippedFonts, AreTheDefaultChain) {
  Assets::SetRoot(kAssets);
  std::vector<std::string> expected;
  for (const fs::path& f : kShipped)
    expected.push_back(f.string());
  EXPECT_EQ(Font::DefaultFaces(), expected);
  EXPECT_EQ(Font::Default().faces(), expected);
}

TEST(ShippedFonts, DrawEveryCharacterOfTheContentAndTheCodesTexts) {
  ASSERT_EQ(TTF_Init(), 0) << TTF_GetError();
  std::vector<TTF_Font*> faces;
  for (const fs::path& f : kShipped) {
    faces.push_back(TTF_OpenFont(f.c_str(), 16));
    ASSERT_NE(faces.back(), nullptr) << f << ": " << TTF_GetError();
  }

  std::map<uint32_t, std::string> chars;
  for (const auto& entry : fs::recursive_directory_iterator(kAssets)) {
    const fs::path& p = entry.path();
    const std::string ext = p.extension().string();
    if (entry.is_regular_file() && p.parent_path() != kAssets / "fonts" &&
        (ext == ".json" || ext == ".txt" || ext == ".html" || ext == ".md")) {
      Collect(ReadFile(p), fs::relative(p, kSources).string(), chars);
    }
  }
  // String literals, read left to right past comments (whose examples are not drawn).
  const std::regex literal(R"re(//[^\n]*|/\*[\s\S]*?\*/|"(?:[^"\\\n]|\\.)*")re");
  for (const char* folder : {"app", "common", "core", "play", "sdk", "ui", "engine"}) {
    for (const auto& entry : fs::recursive_directory_iterator(kSources / folder)) {
      const std::string ext = entry.path().extension().string();
      if (ext != ".cpp" && ext != ".h") continue;
      const std::string code = ReadFile(entry.path());
      for (std::sregex_iterator m(code.begin(), code.end(), literal), end; m != end; ++m) {
        if (m->str()[0] == '"') Collect(m->str(), fs::relative(entry.path(), kSources).string(), chars);
      }
    }
  }
  ASSERT_GT(chars.size(), 300u) << "the texts were not found";

  std::vector<std::string> missing;
  for (const auto& [c, where] : chars) {
    bool drawn = false;
    for (TTF_Font* face : faces)
      drawn = drawn || TTF_GlyphIsProvided32(face, c);
    if (!drawn) {
      char hex[16];
      std::snprintf(hex, sizeof hex, "U+%04X", c);
      missing.push_back(std::string(hex) + " (" + where + ")");
    }
  }
  EXPECT_TRUE(missing.empty()) << missing.size()
                               << " characters no shipped font draws, first: " << missing[0];
  for (TTF_Font* face : faces)
    TTF_CloseFont(face);
}

}  // namespace
}  // namespace engine
