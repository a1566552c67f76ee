#include <gtest/gtest.h>

#include "engine/assets/Prefab.h"
#include "engine/base/Log.h"
#include "engine/render/Font.h"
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

TEST_F(RenderContentTest, UnreadableFontFallsBackToTheDefaultChain) {
  Font* font = Assets::Load<Font>("fonts/broken.ttf");
  ASSERT_NE(font, nullptr);
  EXPECT_TRUE(Logged(LogType::Error, "fonts/broken.ttf"));
  EXPECT_EQ(font->faces(), Font::DefaultFaces());
  EXPECT_GE(font->GetGlyph(U'好', 20)->page, 0);
}

}  // namespace
}  // namespace engine::render_test
