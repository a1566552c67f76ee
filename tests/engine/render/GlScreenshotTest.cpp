// Renders through the real GL ES backend into an off-screen context (SDL's "offscreen" driver on Mesa's
// software rasteriser: no display, no GPU) and checks pixels of the screenshot.
#include <SDL.h>
#include <SDL_opengles2.h>
#include <gtest/gtest.h>
#include <stb_image.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>

#include "engine/base/Log.h"
#include "engine/platform/Application.h"
#include "engine/platform/UserData.h"
#include "engine/render/Font.h"
#include "engine/render/GlShaders.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ProgramCache.h"
#include "engine/render/ScreenDraw.h"
#include "engine/render/Sprite.h"
#include "engine/render/TextLayout.h"
#include "tests/engine/platform/PlatformTestSupport.h"
#include "tests/engine/render/GlDriverPin.h"
#include "tests/engine/render/RenderTestSupport.h"

namespace engine::render_test {
namespace {

struct Picture {
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;
  // (x, y) with y from the bottom, as screen points are.
  const uint8_t* at(int x, int y) const {
    return &rgba[(static_cast<size_t>(height - 1 - y) * static_cast<size_t>(width) + static_cast<size_t>(x)) *
                 4];
  }
};

Picture LoadPng(const std::string& path) {
  Picture p;
  int channels = 0;
  stbi_uc* data = stbi_load(path.c_str(), &p.width, &p.height, &channels, 4);
  if (!data) return p;
  p.rgba.assign(data, data + static_cast<size_t>(p.width) * p.height * 4);
  stbi_image_free(data);
  return p;
}

class GlScreenshotTest : public RenderTest {
 protected:
  void SetUp() override {
    RenderTest::SetUp();
    WindowOptions options;
    options.video_driver = "offscreen";
    options.vsync = false;
    if (!Window::Open(options)) GTEST_SKIP() << "no GL ES context on this machine: " << Window::error();
    PinGlDriver();
    if (!Graphics::UseGlBackend()) {
      Window::Close();
      GTEST_SKIP() << "the GL ES backend cannot run on this context";
    }
    Application::SetHeadless(false);
    const std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    shot_ = (std::filesystem::temp_directory_path() /
             ("tiptoe-" + test + "-" + std::to_string(::getpid()) + ".png"))
                .string();
  }
  void TearDown() override {
    Graphics::Shutdown();  // before the context goes
    Window::Close();
    Application::SetHeadless(true);
    if (!shot_.empty() && !std::getenv("TIPTOE_KEEP_SCREENSHOTS")) std::filesystem::remove(shot_);
    RenderTest::TearDown();
  }
  std::string shot_;
};

TEST_F(GlScreenshotTest, LitCubeAndATextLine) {
  ASSERT_EQ(Screen::width(), 540);
  ASSERT_EQ(Screen::height(), 960);
  Camera& cam = MakeCamera({0, 3, -3}, {0, 0, 0});
  cam.backgroundColor = {0.1f, 0.1f, 0.2f, 1};
  // Light straight down: the cube's top face is fully lit, its front face gets the ambient only.
  GameObject& sun = GameObject::Create("Sun");
  sun.transform().set_eulerAngles({90, 0, 0});
  sun.AddComponent<Light>().color = {1, 1, 1, 1};
  RenderSettings::ambientLight = {0.2f, 0.2f, 0.2f, 1};
  MakeShape("Cube", PrimitiveType::Cube, {0, 0, 0}, {1, 0, 0, 1});

  Font& font = Font::Default();
  ASSERT_TRUE(font.hasFaces());
  TextLayout line(
      font, 48, RichText::Parse("你好 <color=#00FF00>Tiptoe</color>", Color{}),
      {.width = 540, .height = 100, .align = TextAlign::MiddleCenter, .wrap = false, .lineSpacing = 1});
  Graphics::AddScreenPass([&](ScreenDraw& draw) { draw.Text(line, {0, 820}); });

  Graphics::RenderFrame();
  std::string error;
  ASSERT_TRUE(Graphics::Screenshot(shot_, &error)) << error;
  const Picture pic = LoadPng(shot_);
  ASSERT_EQ(pic.width, 540);
  ASSERT_EQ(pic.height, 960);

  // Background.
  const uint8_t* corner = pic.at(5, 5);
  EXPECT_NEAR(corner[0], 26, 2);
  EXPECT_NEAR(corner[1], 26, 2);
  EXPECT_NEAR(corner[2], 51, 2);
  EXPECT_EQ(corner[3], 255);

  // The cube's front-top edge is at the screen's centre: the top face above it, the front face below.
  const uint8_t* top = pic.at(270, 520);
  const uint8_t* front = pic.at(270, 440);
  EXPECT_GT(top[0], 240);  // red × (ambient + full light), clamped
  EXPECT_LT(top[1], 10);
  EXPECT_NEAR(front[0], 51, 3);  // red × ambient only
  EXPECT_LT(front[1], 10);

  // The text line: white and green ink inside its box, nothing but background elsewhere around it.
  int white = 0, green = 0;
  for (int y = 820; y < 920; ++y) {
    for (int x = 0; x < 540; ++x) {
      const uint8_t* p = pic.at(x, y);
      if (p[0] > 200 && p[1] > 200 && p[2] > 200) ++white;
      if (p[1] > 200 && p[0] < 60 && p[2] < 80) ++green;
    }
  }
  EXPECT_GT(white, 200);
  EXPECT_GT(green, 200);
  const uint8_t* beside = pic.at(5, 870);
  EXPECT_NEAR(beside[2], 51, 2);
}

// A backend warmed up (its driver readied on a thread of its own, with the context there meanwhile) draws
// exactly what a cold one draws, meshes, pictures and text, and has the context current on the drawing
// thread again once it is called: whichever call comes first after the warm-up.
TEST_F(GlScreenshotTest, AWarmedUpBackendDrawsWhatAColdOneDrawsAndGivesTheContextBack) {
  MakeCamera({0, 3, -3}, {0, 0, 0});
  MakeShape("Cube", PrimitiveType::Cube, {0, 0, 0}, {1, 0, 0, 1});
  Sprite picture;
  picture.SetPixels(2, 2, {255, 0, 0, 128, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 64});
  const TextLayout line(
      Font::Default(), 48, RichText::Parse("你好 <color=#00FF00>Tiptoe</color>", Color{}),
      {.width = 540, .height = 100, .align = TextAlign::MiddleCenter, .wrap = false, .lineSpacing = 1});
  const int pass = Graphics::AddScreenPass([&](ScreenDraw& draw) {
    draw.Quad({10, 10, 200, 120}, {1, 1, 1, 0.8f}, &picture);
    draw.Text(line, {0, 820});
  });
  auto draw = [&] {
    Graphics::RenderFrame();
    std::string error;
    EXPECT_TRUE(Graphics::Screenshot(shot_, &error)) << error;
    return LoadPng(shot_).rgba;
  };
  const std::vector<uint8_t> cold = draw();
  ASSERT_FALSE(cold.empty());

  const struct {
    const char* first_call;
    std::function<void()> call;
  } firsts[] = {
      {"a frame", [] {}},
      {"waiting for the GPU", [] { Graphics::WaitForGpu(); }},
      {"a screenshot before any frame", [&] { EXPECT_FALSE(Graphics::Screenshot(shot_)); }},
      {"the backend replaced", [] { ASSERT_TRUE(Graphics::UseGlBackend()); }},
  };
  for (const auto& first : firsts) {
    SCOPED_TRACE(first.first_call);
    ASSERT_TRUE(Graphics::UseGlBackend());
    Graphics::WarmUp();
    first.call();
    EXPECT_EQ(draw(), cold);
    EXPECT_NE(SDL_GL_GetCurrentContext(), nullptr);
  }
  Graphics::RemoveScreenPass(pass);
}

// Pictures go to the GPU once, and again only when their pixels change: idle frames upload nothing, and a
// glyph page that gains glyphs while a frame is built goes up once in that frame.
// A program linked from source is kept in the data folder and the next backend links it from there; a
// damaged file or a binary the driver refuses is said in the log and linked from source again, and the
// file is written anew. The screen draws the same every time.
TEST_F(GlScreenshotTest, ProgramsComeFromTheirCacheAndABadOneIsLinkedAgain) {
  platform_test::TempFolder data;
  ASSERT_TRUE(UserData::SetOverride(data.path()));
  ASSERT_TRUE(Graphics::UseGlBackend());
  const std::filesystem::path file = data.path() / "programs" / "sprite.bin";
  if (!std::filesystem::exists(file)) GTEST_SKIP() << "this driver hands out no program binaries";
  auto read = [&] {
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  };
  auto write = [&](const std::string& contents) { std::ofstream(file, std::ios::binary) << contents; };
  const auto gl_string = reinterpret_cast<const GLubyte* (*)(GLenum)>(SDL_GL_GetProcAddress("glGetString"));
  auto text = [&](GLenum which) { return std::string(reinterpret_cast<const char*>(gl_string(which))); };
  const uint64_t key = ProgramKey(text(GL_VENDOR), text(GL_RENDERER), text(GL_VERSION),
                                  gl_shaders::kSpriteVertex, gl_shaders::kSpriteFragment);
  std::string why;
  const std::optional<ProgramBinary> stored = ParseCachedProgram(read(), key, &why);
  ASSERT_TRUE(stored) << why;

  Sprite white;
  white.SetPixels(1, 1, {255, 255, 255, 255});
  const int pass = Graphics::AddScreenPass([&](ScreenDraw& draw) {
    draw.Quad({10, 10, 80, 80}, {0, 1, 0, 1}, &white);
  });
  std::vector<std::string> warnings;
  const int listener = Log::Subscribe([&](const std::string& message, const std::string&, LogType kind) {
    if (kind == LogType::Warning || kind == LogType::Error) warnings.push_back(message);
  });
  const std::string good = read();
  std::string damaged = good;
  damaged.back() ^= 0x5a;
  ProgramBinary refused = *stored;
  for (uint8_t& b : refused.bytes)
    b ^= 0xa5;
  const struct {
    const char* what;
    std::string file;
    const char* said;  // null: nothing
  } cases[] = {
      {"kept", good, nullptr},
      {"damaged", damaged, "render: the cached sprite program is damaged"},
      {"refused by the driver", FormatCachedProgram(key, refused),
       "render: the driver refuses the cached sprite program"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    write(c.file);
    warnings.clear();
    ASSERT_TRUE(Graphics::UseGlBackend());
    Graphics::RenderFrame();
    std::string error;
    ASSERT_TRUE(Graphics::Screenshot(shot_, &error)) << error;
    const Picture pic = LoadPng(shot_);
    ASSERT_EQ(pic.width, 540);
    const uint8_t* inside = pic.at(40, 40);
    EXPECT_EQ((std::array<int, 3>{inside[0], inside[1], inside[2]}), (std::array<int, 3>{0, 255, 0}));
    if (c.said) {
      ASSERT_EQ(warnings.size(), 1u);
      EXPECT_EQ(warnings[0].rfind(c.said, 0), 0u) << warnings[0];
      EXPECT_TRUE(ParseCachedProgram(read(), key, &why)) << why;  // written anew
    } else {
      EXPECT_TRUE(warnings.empty()) << warnings[0];
      EXPECT_EQ(read(), good);
    }
  }
  Log::Unsubscribe(listener);
  Graphics::RemoveScreenPass(pass);
}

TEST_F(GlScreenshotTest, PicturesUploadOnlyWhenTheirPixelsChange) {
  MakeCamera({0, 3, -3}, {0, 0, 0});
  MakeShape("Cube", PrimitiveType::Cube, {0, 0, 0}, {1, 0, 0, 1});
  Sprite picture;
  picture.SetPixels(2, 2, std::vector<uint8_t>(16, 200));
  const TextBox box{
      .width = 540, .height = 100, .align = TextAlign::MiddleCenter, .wrap = false, .lineSpacing = 1};
  const std::vector<TextRun> first_line = RichText::Parse("甲乙", Color{});
  const std::vector<TextRun> second_line = RichText::Parse("丙丁", Color{});
  Graphics::AddScreenPass([&](ScreenDraw& draw) {
    // Laid out as the frame is built, as the UI does: the second line's glyphs join the page after the
    // first line's batch was made, so the two batches hold different revisions of one page.
    const TextLayout first(Font::Default(), 41, first_line, box);
    draw.Text(first, {0, 820});
    draw.Quad({10, 10, 100, 100}, Color{}, &picture);
    const TextLayout second(Font::Default(), 41, second_line, box);
    draw.Text(second, {0, 620});
  });

  Graphics::RenderFrame();
  const int64_t first = Graphics::textureUploads();
  // The picture and each glyph page once, the page with every glyph the frame draws.
  std::set<int> pages;
  for (const uint32_t c : {U'甲', U'乙', U'丙', U'丁'})
    pages.insert(Font::Default().GetGlyph(c, 41)->page);
  EXPECT_EQ(first, 1 + static_cast<int64_t>(pages.size()));
  std::string error;
  ASSERT_TRUE(Graphics::Screenshot(shot_, &error)) << error;
  const Picture pic = LoadPng(shot_);
  for (const int line : {820, 620}) {
    int ink = 0;
    for (int y = line; y < line + 100; ++y) {
      for (int x = 0; x < 540; ++x)
        ink += pic.at(x, y)[0] > 200 && pic.at(x, y)[1] > 200 && pic.at(x, y)[2] > 200;
    }
    EXPECT_GT(ink, 100) << "the line at " << line;
  }
  for (int i = 0; i < 100; ++i)
    Graphics::RenderFrame();
  EXPECT_EQ(Graphics::textureUploads(), first);

  picture.SetPixels(2, 2, std::vector<uint8_t>(16, 100));
  Graphics::RenderFrame();
  Graphics::RenderFrame();
  EXPECT_EQ(Graphics::textureUploads(), first + 1);
}

TEST_F(GlScreenshotTest, TransparentObjectsBlendOverWhatIsBehind) {
  Camera& cam = MakeCamera({0, 0, -5}, {0, 0, 0});
  cam.backgroundColor = {0, 0, 0, 1};
  // The glass is made first: drawn in creation order, the opaque wall would then cover it.
  MeshRenderer& glass = MakeShape("Glass", PrimitiveType::Quad, {0, 0, 0}, {1, 0, 0, 0.5f});
  glass.material().lit = false;
  MeshRenderer& wall = MakeShape("Wall", PrimitiveType::Quad, {0, 0, 1}, {0, 0, 1, 1});
  wall.transform().set_localScale({4, 4, 1});
  wall.material().lit = false;
  std::string error;
  Graphics::RequestScreenshot(shot_, [&](bool ok, const std::string& e) { error = ok ? "" : e; });
  Graphics::RenderFrame();
  ASSERT_EQ(error, "");
  const Picture pic = LoadPng(shot_);
  ASSERT_EQ(pic.width, 540);
  const uint8_t* both = pic.at(270, 480);
  EXPECT_NEAR(both[0], 128, 3);
  EXPECT_NEAR(both[2], 128, 3);
  const uint8_t* wall_only = pic.at(270, 480 + 200);  // above the glass (1 unit ≈ 166 px here)
  EXPECT_NEAR(wall_only[0], 0, 2);
  EXPECT_NEAR(wall_only[2], 255, 2);
}

TEST_F(GlScreenshotTest, PicturesKeepTheirOrientationOnMeshesAndOnScreen) {
  // A 2×2 picture: red, green on its top row; blue, white below.
  Sprite checker;
  checker.SetPixels(2, 2, {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255});
  MakeCamera({0, 0, -5}, {0, 0, 0}).backgroundColor = {0, 0, 0, 1};
  MeshRenderer& quad = MakeShape("Poster", PrimitiveType::Quad, {0, 0, 0});
  quad.transform().set_localScale({4, 4, 1});
  quad.material().lit = false;
  quad.material().texture = &checker;
  GameObject& fx = GameObject::Create("Sparks");
  fx.transform().set_position({0, 0, -1});
  auto& sparks = fx.AddComponent<ParticleSystem>();
  sparks.startColor = {1, 1, 0, 1};
  sparks.startSize = 0.3f;
  sparks.Emit(40);
  sparks.Simulate(0.1f);
  Graphics::AddScreenPass([&](ScreenDraw& draw) { draw.Quad({20, 20, 100, 100}, Color{}, &checker); });

  Graphics::RenderFrame();
  std::string error;
  ASSERT_TRUE(Graphics::Screenshot(shot_, &error)) << error;
  const Picture pic = LoadPng(shot_);
  ASSERT_EQ(pic.width, 540);
  const struct {
    int x, y;
    uint8_t r, g, b;
  } samples[] = {
      // The poster spans ±332 px around the centre; its quadrants' centres.
      {270 - 166, 480 + 166, 255, 0, 0},
      {270 + 166, 480 + 166, 0, 255, 0},
      {270 - 166, 480 - 166, 0, 0, 255},
      {270 + 166, 480 - 166, 255, 255, 255},
      // The screen quad at (20, 20) with the same picture.
      {45, 95, 255, 0, 0},
      {95, 95, 0, 255, 0},
      {45, 45, 0, 0, 255},
      {95, 45, 255, 255, 255},
  };
  for (const auto& s : samples) {
    SCOPED_TRACE(std::to_string(s.x) + "," + std::to_string(s.y));
    const uint8_t* p = pic.at(s.x, s.y);
    // Half a pixel off a texel's centre blends a few levels of its neighbour in.
    EXPECT_NEAR(p[0], s.r, 8);
    EXPECT_NEAR(p[1], s.g, 8);
    EXPECT_NEAR(p[2], s.b, 8);
  }
  // The sparks show as yellow somewhere in the middle.
  int yellow = 0;
  for (int y = 330; y < 630; ++y) {
    for (int x = 120; x < 420; ++x) {
      const uint8_t* p = pic.at(x, y);
      if (p[0] > 200 && p[1] > 200 && p[2] < 100) ++yellow;
    }
  }
  EXPECT_GT(yellow, 50);
}

// A block over a floor, lit slantwise: the shadow map darkens the floor beyond the block to the sky's
// ambient, its edge filtered between the shadow's and the light's level; the floor's top gets the sky's
// ambient, not the ground's.
TEST_F(GlScreenshotTest, ALightCastsASoftShadowAndTheAmbientComesFromTheSky) {
  MakeCamera({1.5f, 6, 0.01f}, {1.5f, 0, 0}).backgroundColor = {0, 0, 0, 1};
  GameObject& sun = GameObject::Create("Sun");
  sun.transform().set_eulerAngles({60, 0, 0});  // down and towards +z
  Light& light = sun.AddComponent<Light>();
  light.color = {1, 1, 1, 1};
  light.intensity = 0.6f;
  light.shadows = LightShadows::Soft;
  light.hemisphereAmbient = true;
  light.ambientSky = {0.2f, 0.2f, 0.2f, 1};
  light.ambientGround = {0, 0, 0, 1};
  MeshRenderer& floor = MakeShape("Floor", PrimitiveType::Cube, {0, -0.05f, 0});
  floor.transform().set_localScale({8, 0.1f, 8});
  MakeShape("Block", PrimitiveType::Cube, {1.5f, 1, 0}, {1, 0, 0, 1});

  const Frame& frame = Graphics::RenderFrame();
  ASSERT_EQ(frame.shadow_casters.size(), 2u);
  EXPECT_EQ(frame.drawCalls(), 4) << "two casters, two camera draws";
  std::string error;
  ASSERT_TRUE(Graphics::Screenshot(shot_, &error)) << error;
  const Picture pic = LoadPng(shot_);
  auto floor_red = [&](float z) {
    const Vector3 s = Camera::main()->WorldToScreenPoint({1.5f, 0, z});
    return static_cast<int>(pic.at(static_cast<int>(s.x), static_cast<int>(s.y))[0]);
  };
  // The block (y 0.5 to 1.5) throws its shadow from z 0.5 to 0.5 + 1.5 / tan 60° ≈ 1.37 beyond it.
  const int lit = 255 * (0.2f + 0.6f * std::sin(glm::radians(60.0f)));
  EXPECT_NEAR(floor_red(2.5f), lit, 4);
  EXPECT_NEAR(floor_red(0.8f), 51, 4) << "in the shadow only the sky's ambient is left";
  int between = 0;
  for (float z = 1.2f; z < 1.55f; z += 0.005f) {
    const int v = floor_red(z);
    if (v > 60 && v < lit - 10) ++between;
  }
  EXPECT_GT(between, 2) << "the shadow's edge is filtered, not a hard step";
}

// A landscape window (or fullscreen on a desktop monitor): the portrait picture keeps 9:16 in the middle,
// the cameras and the UI both drawn into it, and the screenshot is the picture without the bars.
TEST_F(GlScreenshotTest, AWindowWiderThanNineBySixteenKeepsThePortraitPictureInTheMiddle) {
  Graphics::Shutdown();
  Window::Close();
  WindowOptions options;
  options.video_driver = "offscreen";
  options.vsync = false;
  options.width = 1280;
  options.height = 720;
  ASSERT_TRUE(Window::Open(options)) << Window::error();
  PinGlDriver();
  ASSERT_TRUE(Graphics::UseGlBackend());
  ASSERT_GT(Screen::drawableWidth(), Screen::drawableHeight());
  const int h = Screen::height();
  const int w = (h * 9 + 8) / 16;
  EXPECT_EQ(Screen::width(), w);
  EXPECT_EQ(Screen::left(), (Screen::drawableWidth() - w) / 2);

  MakeCamera({0, 0, -5}, {0, 0, 0}).backgroundColor = {0, 0.5f, 0, 1};
  Sprite red;
  red.SetPixels(1, 1, {255, 0, 0, 255});
  Graphics::AddScreenPass([&](ScreenDraw& draw) { draw.Quad({0, 0, 20, 20}, Color{}, &red); });
  Graphics::RenderFrame();
  std::string error;
  ASSERT_TRUE(Graphics::Screenshot(shot_, &error)) << error;
  const Picture pic = LoadPng(shot_);
  ASSERT_EQ(pic.width, w);
  ASSERT_EQ(pic.height, h);
  // In the drawable, the bars beside the picture stay black and the picture sits in the middle.
  using ReadPixels = void (*)(int, int, int, int, unsigned, unsigned, void*);
  const auto read = reinterpret_cast<ReadPixels>(SDL_GL_GetProcAddress("glReadPixels"));
  ASSERT_NE(read, nullptr);
  auto drawable_at = [&](int x, int y) {
    std::array<uint8_t, 4> p{};
    read(x, y, 1, 1, 0x1908 /* GL_RGBA */, 0x1401 /* GL_UNSIGNED_BYTE */, p.data());
    return p;
  };
  EXPECT_EQ(drawable_at(Screen::left() / 2, h / 2)[1], 0);
  EXPECT_EQ(drawable_at(Screen::left() + w + Screen::left() / 2, h / 2)[1], 0);
  EXPECT_NEAR(drawable_at(Screen::left() + w / 2, h / 2)[1], 128, 2);
  // The UI's origin is the picture's corner, and the camera fills the picture up to its far edges.
  const struct {
    int x, y;
    uint8_t r, g;
  } samples[] = {{5, 5, 255, 0}, {w - 2, 5, 0, 128}, {2, h - 2, 0, 128}, {w - 2, h - 2, 0, 128}};
  for (const auto& s : samples) {
    SCOPED_TRACE(std::to_string(s.x) + "," + std::to_string(s.y));
    EXPECT_NEAR(pic.at(s.x, s.y)[0], s.r, 2);
    EXPECT_NEAR(pic.at(s.x, s.y)[1], s.g, 2);
  }
}

}  // namespace
}  // namespace engine::render_test
