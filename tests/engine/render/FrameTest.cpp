/*
 * Checks what the renderer gathers from the world, without a GPU. BuildFrame turns cameras,
 * renderers and materials into sorted draw lists that the tests read directly; RenderFrame also
 * runs the screen passes and counts the frame. The last tests cover the null backend and a
 * headless start, where frames can be built but no picture can be saved.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include <nlohmann/json.hpp>

#include "engine/platform/Application.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSystem.h"
#include "tests/engine/render/ReadField.h"
#include "tests/engine/render/RenderTestSupport.h"

namespace engine::render_test {
namespace {

using FrameTest = RenderTest;

// Draws carry only an instance ID, so each is looked up among the world's objects to get a name. A
// draw whose object isn't found adds nothing, which leaves the list shorter than the draws.
std::vector<std::string> DrawOrder(const CameraPass& pass) {
  std::vector<std::string> names;
  for (const MeshDraw& d : pass.draws) {
    for (GameObject* go : World::Get().AllObjects()) {
      if (go->GetInstanceID() == d.object_id) names.push_back(go->name());
    }
  }
  return names;
}

TEST_F(FrameTest, OpaqueFirstNearToFarThenTransparentFarToNear) {
  MakeCamera({0, 0, -10}, {0, 0, 0});
  // Made in a scrambled order so creation order cannot pass for the sort.
  MakeShape("glass near", PrimitiveType::Cube, {0, 0, -2}, {1, 1, 1, 0.5f});
  MakeShape("wall far", PrimitiveType::Cube, {0, 0, 8});
  MakeShape("glass far", PrimitiveType::Sphere, {1, 0, 6}, {1, 1, 1, 0.3f});
  MakeShape("wall near", PrimitiveType::Cube, {0, 0, 1});
  MakeShape("glass middle", PrimitiveType::Quad, {-1, 2, 2}, {1, 1, 1, 0.9f});
  MeshRenderer& flagged = MakeShape("flagged", PrimitiveType::Cube, {0, 0, 0});
  flagged.material().transparent = true;  // transparent although its alpha is 1

  Frame frame;
  Graphics::BuildFrame(frame);
  ASSERT_EQ(frame.cameras.size(), 1u);
  // The camera looks along +z from z -10. The opaque walls come at z 1 then 8, the transparent
  // shapes at z 6, 2, 0 and -2, with "flagged" sorted among them by its flag alone.
  EXPECT_EQ(DrawOrder(frame.cameras[0]), (std::vector<std::string>{"wall near", "wall far", "glass far",
                                                                   "glass middle", "flagged", "glass near"}));
  EXPECT_EQ(frame.drawCalls(), 6);

  // A render queue orders whole groups before depth does.
  MeshRenderer& overlay = MakeShape("overlay", PrimitiveType::Quad, {0, 0, 9}, {1, 1, 1, 0.5f});
  // At z 9 this is the farthest transparent shape, so depth alone would draw it first of its
  // group; the queue moves it to the end.
  overlay.material().renderQueue = 1;
  Graphics::BuildFrame(frame);
  EXPECT_EQ(DrawOrder(frame.cameras[0]).back(), "overlay");
}

TEST_F(FrameTest, OwnMaterialCopiesLayersAndDisabledRenderers) {
  Material shared;
  shared.set_name("Handle");
  shared.color = {0, 1, 0, 1};
  Camera& cam = MakeCamera({0, 0, -10}, {0, 0, 0});
  MeshRenderer& a = MakeShape("a", PrimitiveType::Cube, {0, 0, 0});
  MeshRenderer& b = MakeShape("b", PrimitiveType::Cube, {1, 0, 0});
  // Cleared so that the shared material set below is the one drawn, and the one that material()
  // copies.
  a.SetMaterial(nullptr);
  b.SetMaterial(nullptr);
  a.sharedMaterial = &shared;
  b.sharedMaterial = &shared;
  // Asking for material() gives the renderer a copy named after the shared one, so the new alpha
  // reaches neither the shared material nor b.
  a.material().color.a = 0.25f;  // a's own copy
  EXPECT_EQ(shared.color.a, 1.0f);
  EXPECT_EQ(b.drawMaterial().color, shared.color);
  EXPECT_EQ(a.material().name(), "Handle (Instance)");
  EXPECT_EQ(ReadField(a, "color"), Json::parse("[0.0, 1.0, 0.0, 0.25]"));

  Frame frame;
  Graphics::BuildFrame(frame);
  ASSERT_EQ(frame.cameras[0].draws.size(), 2u);
  // a was made first, but its alpha of 0.25 puts it after the opaque b.
  EXPECT_TRUE(frame.cameras[0].draws[1].transparent);

  b.gameObject().set_layer(5);
  // Every bit but layer 5's stays set, which hides b; a is left out by being disabled.
  cam.cullingMask = ~(1 << 5);
  a.set_enabled(false);
  // The same Frame is filled again, so the two draws of the first build must be gone.
  Graphics::BuildFrame(frame);
  EXPECT_TRUE(frame.cameras[0].draws.empty());
}

TEST_F(FrameTest, NullBackendKeepsTheFrameButHasNoPicture) {
  MakeCamera({0, 0, -10}, {0, 0, 0});
  MakeShape("cube", PrimitiveType::Cube, {0, 0, 0});
  GameObject::Create("Sun").AddComponent<Light>().intensity = 2;
  GameObject& fx = GameObject::Create("FX");
  fx.AddComponent<ParticleSystem>().Emit(5);
  int passes = 0;
  const int pass = Graphics::AddScreenPass([&](ScreenDraw& draw) {
    ++passes;
    draw.Quad({10, 10, 100, 40}, {0, 0, 0, 0.5f});
  });

  EXPECT_STREQ(Graphics::backendName(), "null");
  const int64_t before = Graphics::framesRendered();
  // A reference, and read in full before RenderFrame is called again below.
  const engine::Frame& frame = Graphics::RenderFrame();
  EXPECT_EQ(Graphics::framesRendered(), before + 1);
  EXPECT_EQ(passes, 1);
  EXPECT_TRUE(frame.light.enabled);
  // The light's intensity of 2 is already multiplied into its colour.
  EXPECT_NEAR(frame.light.color.r, 2.0f, 1e-6f);
  ASSERT_EQ(frame.cameras.size(), 1u);
  ASSERT_EQ(frame.cameras[0].draws.size(), 2u);  // the cube, then the particles
  // Index of the particles' batch in world_batches, read on the next line.
  EXPECT_EQ(frame.cameras[0].draws[1].sprites, 0);
  // Each particle is a quad of two triangles, 6 vertices, so five make 30. The screen pass's
  // single quad makes 6.
  EXPECT_EQ(frame.world_batches[0].count, 5u * 6);
  ASSERT_EQ(frame.screen_batches.size(), 1u);
  EXPECT_EQ(frame.screen_batches[0].count, 6u);

  std::string error;
  const std::string path = (std::filesystem::temp_directory_path() / "tiptoe-null-shot.png").string();
  EXPECT_FALSE(Graphics::Screenshot(path, &error));
  EXPECT_NE(error.find("headless"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(path));
  Graphics::RemoveScreenPass(pass);
  // With the pass removed, another frame must leave the counter at 1.
  Graphics::RenderFrame();
  EXPECT_EQ(passes, 1);
}

TEST_F(FrameTest, HeadlessStartHasNoWindowAndRendersNothing) {
  RenderSystemOptions options;
  options.headless = true;
  EXPECT_FALSE(RenderSystem::Start(options));
  EXPECT_TRUE(Application::isHeadless());
  EXPECT_FALSE(Window::isOpen());
  EXPECT_EQ(Screen::width(), 540);
  const int64_t before = Graphics::framesRendered();
  Input::InjectKey("escape", true);
  RenderSystem::InputStage();  // injected input still arrives
  EXPECT_TRUE(Input::GetKeyDown("escape"));
  RenderSystem::RenderStage();
  // Unlike a direct RenderFrame on the null backend, the headless render stage doesn't even count
  // a frame.
  EXPECT_EQ(Graphics::framesRendered(), before);
  RenderSystem::Shutdown();
  // Clears the injected key so it isn't still down for the next test.
  Input::Reset();
}

}  // namespace
}  // namespace engine::render_test
