// The rooms as a player sees them: every level's frame keeps to the draw-call budget with its props and
// exit in view, and a level drawn through the real GL backend off-screen shows a picture with the
// sleeper's shadow on the floor beside him.
#include <gtest/gtest.h>
#include <stb_image.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <set>

#include "core/LevelMgr.h"
#include "engine/platform/Application.h"
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/Light.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "game/play/PlaySupport.h"
#include "play/End.h"
#include "play/PropBase.h"
#include "tests/engine/render/GlDriverPin.h"

namespace play_test {
namespace {

constexpr int kDrawCallBudget = 60;

using RoomPictureTest = PlayTest;

// Built for the null backend, the frame is the one the GL backend would draw: its draw calls count the
// same.
TEST_F(RoomPictureTest, EveryLevelKeepsToTheDrawCallBudgetWithItsPropsAndExitInView) {
  StartGame();
  const int levels = static_cast<int>(LevelMgr::Instance().levelDatas.size());
  ASSERT_GE(levels, 1);
  for (int number = 1; number <= levels; ++number) {
    SCOPED_TRACE("level " + std::to_string(number));
    EnterLevel(number);
    const engine::Frame& frame = engine::Graphics::RenderFrame();
    EXPECT_LE(frame.drawCalls(), kDrawCallBudget);
    EXPECT_EQ(engine::Graphics::drawCalls, frame.drawCalls());
    EXPECT_FALSE(frame.shadow_casters.empty()) << "the lamp casts shadows";
    std::vector<const engine::Transform*> marks;
    for (PropBase* prop : level().GetComponentsInChildren<PropBase>())
      marks.push_back(&prop->transform());
    for (End* exit : level().GetComponentsInChildren<End>())
      marks.push_back(&exit->transform());
    ASSERT_GE(marks.size(), 2u);
    for (const engine::Transform* mark : marks) {
      const engine::Vector3 s = engine::Camera::main()->WorldToScreenPoint(mark->position());
      EXPECT_GT(s.z, 0.0f) << mark->name();
      EXPECT_TRUE(s.x > 0 && s.x < engine::Screen::width() && s.y > 0 && s.y < engine::Screen::height())
          << mark->name() << " at " << s.x << ", " << s.y;
    }
  }
}

class RoomGlPictureTest : public PlayTest {
 protected:
  void SetUp() override {
    PlayTest::SetUp();
    engine::WindowOptions options;
    options.video_driver = "offscreen";
    options.vsync = false;
    if (!engine::Window::Open(options)) GTEST_SKIP() << "no GL ES context here: " << engine::Window::error();
    engine::PinGlDriver();
    if (!engine::Graphics::UseGlBackend()) {
      engine::Window::Close();
      GTEST_SKIP() << "the GL ES backend cannot run on this context";
    }
    engine::Application::SetHeadless(false);
    shot_ = (std::filesystem::temp_directory_path() / ("tiptoe-room-" + std::to_string(::getpid()) + ".png"))
                .string();
  }
  void TearDown() override {
    engine::Graphics::Shutdown();
    engine::Window::Close();
    engine::Application::SetHeadless(true);
    if (!std::getenv("TIPTOE_KEEP_SCREENSHOTS")) std::filesystem::remove(shot_);
    PlayTest::TearDown();
  }

  // The picture's brightness at a floor point (0..255, the mean of the channels).
  float Brightness(const std::vector<uint8_t>& rgba, int width, int height, const engine::Vector3& world) {
    const engine::Vector3 s = engine::Camera::main()->WorldToScreenPoint(world);
    const int x = std::clamp(static_cast<int>(s.x), 0, width - 1);
    const int y = std::clamp(height - 1 - static_cast<int>(s.y), 0, height - 1);
    const uint8_t* p =
        &rgba[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4];
    return (p[0] + p[1] + p[2]) / 3.0f;
  }

  std::string shot_;
};

TEST_F(RoomGlPictureTest, TheRoomIsDrawnWithTheSleepersShadowBesideHim) {
  StartGame();
  EnterLevel(2);
  engine::Light* lamp = engine::Light::Active();
  ASSERT_NE(lamp, nullptr);
  ASSERT_NE(lamp->shadows, engine::LightShadows::None);

  // The floor beside his head, where the lamp throws the head's shadow, and open floor far from him.
  const engine::Vector3 head = Find("Head").transform().position();
  engine::Vector3 along = lamp->direction();
  along.y = 0;
  along = glm::normalize(along);
  const engine::Vector3 far_away(0, 0, 2.6f);

  auto draw = [&](std::vector<uint8_t>& rgba, int& width, int& height) {
    engine::Graphics::RenderFrame();
    std::string error;
    ASSERT_TRUE(engine::Graphics::Screenshot(shot_, &error)) << error;
    int channels = 0;
    stbi_uc* data = stbi_load(shot_.c_str(), &width, &height, &channels, 4);
    ASSERT_NE(data, nullptr);
    rgba.assign(data, data + static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    stbi_image_free(data);
  };
  int width = 0, height = 0;
  std::vector<uint8_t> shadowed, unshadowed;
  draw(shadowed, width, height);
  ASSERT_EQ(width, engine::Screen::width());

  // Not blank: many colours, from dark to light.
  std::set<uint32_t> colours;
  for (size_t i = 0; i < shadowed.size(); i += 4 * 97)
    colours.insert(
        static_cast<uint32_t>(shadowed[i] >> 3 << 10 | shadowed[i + 1] >> 3 << 5 | shadowed[i + 2] >> 3));
  EXPECT_GT(colours.size(), 60u);

  // Without shadows the points beside him show the same floor as the open one (past the handle's ring);
  // with them, the floor there is darker.
  lamp->shadows = engine::LightShadows::None;
  draw(unshadowed, width, height);
  lamp->shadows = engine::LightShadows::Soft;
  const float open = Brightness(unshadowed, width, height, far_away);
  const float open_shadowed = Brightness(shadowed, width, height, far_away);
  EXPECT_NEAR(open_shadowed, open, 2.0f) << "nothing shadows the open floor";
  int in_shadow = 0, floor_points = 0;
  for (float distance : {0.4f, 0.45f, 0.5f, 0.55f}) {
    const engine::Vector3 beside = engine::Vector3(head.x, 0, head.z) + along * distance;
    if (std::abs(Brightness(unshadowed, width, height, beside) - open) > open * 0.12f) continue;  // not floor
    ++floor_points;
    if (Brightness(shadowed, width, height, beside) < 0.8f * open) ++in_shadow;
  }
  EXPECT_GT(floor_points, 0) << "the floor beside him is in view";
  EXPECT_GT(in_shadow, 0) << "the floor beside him lies in his shadow";
}

}  // namespace
}  // namespace play_test
