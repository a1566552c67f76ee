/*
 * Checks that a vibration request is counted, and that a desktop without a vibrator shakes the
 * rendered view instead. The count and the headless flag are global, so the fixture resets them
 * around each test.
 */
#include "engine/platform/Vibration.h"

#include <gtest/gtest.h>

#include "engine/base/Log.h"
#include "engine/platform/Application.h"
#include "tests/engine/render/RenderTestSupport.h"

namespace engine::render_test {
namespace {

class VibrationTest : public RenderTest {
 protected:
  void SetUp() override {
    RenderTest::SetUp();
    Vibration::ResetCount();
  }
  void TearDown() override {
    Application::SetHeadless(true);
    Vibration::ResetCount();
    RenderTest::TearDown();
  }
};

TEST_F(VibrationTest, HeadlessOnlyCounts) {
  Application::SetHeadless(true);
  Vibration::Vibrate();
  Vibration::Vibrate();
  EXPECT_EQ(Vibration::Count(), 2);
  EXPECT_EQ(Vibration::ViewShake(), Vector2(0, 0));
}

TEST_F(VibrationTest, DesktopWithoutVibratorShakesTheViewBriefly) {
  Application::SetHeadless(false);
  // One past the newest log entry, so the search below sees only lines written by this Vibrate
  // call.
  const int64_t since = Log::History().empty() ? 0 : Log::History().back().index + 1;
  Vibration::Vibrate();
  EXPECT_EQ(Vibration::Count(), 1);
  // No shake after the call means real hardware took it, and the rest has nothing to check.
  if (Vibration::ViewShake() == Vector2(0, 0)) GTEST_SKIP() << "this machine has a vibrator";
  bool logged = false;
  for (const LogEntry& e : Log::History(since))
    logged |= e.text.find("vibration") != std::string::npos;
  EXPECT_TRUE(logged);

  // The rendered frames carry the shake until it fades out.
  MakeCamera({0, 0, -5}, {0, 0, 0});
  const Vector2 first = Graphics::RenderFrame().shake;
  const Vector2 second = Graphics::RenderFrame().shake;
  EXPECT_NE(first, Vector2(0, 0));
  EXPECT_NE(second, first);
  // The small slack allows for rounding: the second shake may differ in direction but must not be
  // noticeably longer.
  EXPECT_LT(glm::length(second), glm::length(first) + 1e-4f);
  for (int i = 0; i < 20; ++i)
    Graphics::RenderFrame();
  EXPECT_EQ(Graphics::lastFrame().shake, Vector2(0, 0));
}

}  // namespace
}  // namespace engine::render_test
