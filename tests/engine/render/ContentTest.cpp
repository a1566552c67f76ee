#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/assets/Prefab.h"
#include "engine/base/Log.h"
#include "engine/render/Font.h"
#include "engine/render/Sprite.h"
#include "tests/engine/render/RenderTestSupport.h"

namespace engine::render_test {
namespace {

class RenderContentTest : public RenderTest {
 protected:
  void SetUp() override {
    RenderTest::SetUp();
    Assets::SetRoot(TIPTOE_TESTS_DIR "/engine/render/content");
    Assets::UnloadAll();
    since_ = Log::History().empty() ? 0 : Log::History().back().index + 1;
  }
  bool Logged(LogType kind, const std::string& part) const {
    for (const LogEntry& e : Log::History(since_)) {
      if (e.kind == kind && e.text.find(part) != std::string::npos) return true;
    }
    return false;
  }
  int64_t since_ = 0;
};

TEST_F(RenderContentTest, RendererWithAMaterialAssetFromAPrefab) {
  auto* prefab = Assets::Load<Prefab>("window.json");
  GameObject& window = Instantiate(*prefab);
  auto* renderer = window.GetComponent<MeshRenderer>();
  ASSERT_NE(renderer, nullptr);
  EXPECT_EQ(renderer->primitive(), PrimitiveType::Quad);
  ASSERT_NE(renderer->drawMesh(), nullptr);
  ASSERT_TRUE(renderer->sharedMaterial);
  const Material& glass = *renderer->sharedMaterial;
  EXPECT_EQ(glass.name(), "Glass");
  EXPECT_TRUE(glass.isTransparent());
  EXPECT_FALSE(glass.lit);
  // The undecodable picture loads as a magenta placeholder, with an error naming the file.
  ASSERT_TRUE(glass.texture);
  EXPECT_EQ(glass.texture->width(), 2);
  EXPECT_EQ(glass.texture->pixels()[0], 255);
  EXPECT_EQ(glass.texture->pixels()[1], 0);
  EXPECT_EQ(glass.texture->pixels()[2], 255);
  EXPECT_TRUE(Logged(LogType::Error, "textures/broken.png"));

  // Clones share the material asset; an own copy stays with its renderer.
  GameObject& other = Instantiate(*prefab);
  EXPECT_EQ(other.GetComponent<MeshRenderer>()->sharedMaterial.get(), &glass);
  other.GetComponent<MeshRenderer>()->material().color.a = 1;
  EXPECT_EQ(glass.color.a, 0.5f);
  EXPECT_FALSE(other.GetComponent<MeshRenderer>()->drawMaterial().isTransparent());
}

// A picture is read with its size at load and decoded only when its pixels are first wanted; a file whose
// header reads but whose pixels do not shows magenta at its size, with an error naming it.
TEST_F(RenderContentTest, PicturesDecodeWhenTheirPixelsAreFirstWanted) {
  std::ifstream in(TIPTOE_ASSETS_DIR "/resources/zk/texture/icon12.png", std::ios::binary);
  ASSERT_TRUE(in);
  const std::vector<uint8_t> png((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_GT(png.size(), 200u);

  Sprite whole;
  std::string error;
  ASSERT_TRUE(whole.SetEncoded(png, "icon12.png", error)) << error;
  EXPECT_FALSE(whole.decoded());
  EXPECT_GT(whole.width(), 0);
  const TextureView lazy = whole.view();
  EXPECT_TRUE(lazy.valid());
  EXPECT_EQ(lazy.pixels, nullptr);
  ASSERT_NE(lazy.data(), nullptr);  // what an upload does
  EXPECT_TRUE(whole.decoded());
  EXPECT_EQ(whole.pixels().size(),
            static_cast<size_t>(whole.width()) * static_cast<size_t>(whole.height()) * 4);
  EXPECT_EQ(whole.view().pixels, whole.pixels().data());
  EXPECT_EQ(whole.view().revision, lazy.revision);  // decoding changes nothing the GPU has
  EXPECT_FALSE(Logged(LogType::Error, "icon12.png"));

  Sprite cut;
  ASSERT_TRUE(cut.SetEncoded({png.begin(), png.begin() + 100}, "cut.png", error)) << error;
  ASSERT_EQ(cut.pixels().size(), static_cast<size_t>(cut.width()) * static_cast<size_t>(cut.height()) * 4);
  EXPECT_EQ(cut.pixels()[0], 255);
  EXPECT_EQ(cut.pixels()[1], 0);
  EXPECT_EQ(cut.pixels()[2], 255);
  EXPECT_TRUE(Logged(LogType::Error, "cut.png"));

  Sprite garbage;
  EXPECT_FALSE(garbage.SetEncoded({'n', 'o', 'p', 'e'}, "garbage.png", error));
  EXPECT_FALSE(error.empty());
}

TEST_F(RenderContentTest, UnreadableFontFallsBackToTheDefaultChain) {
  Font* font = Assets::Load<Font>("fonts/broken.ttf");
  ASSERT_NE(font, nullptr);
  EXPECT_TRUE(Logged(LogType::Error, "fonts/broken.ttf"));
  EXPECT_EQ(font->faces(), Font::DefaultFaces());
  EXPECT_GE(font->GetGlyph(U'好', 20)->page, 0);
}

}  // namespace
}  // namespace engine::render_test
