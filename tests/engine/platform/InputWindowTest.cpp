// OS events through a real (off-screen) SDL window: pixel positions with the origin at the bottom-left,
// keys by name, text, and closing the window.
#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/platform/Application.h"
#include "engine/platform/Input.h"
#include "engine/platform/PlatformTestSupport.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/platform/Window.h"
#include "tests/engine/render/GlDriverPin.h"

namespace engine {
namespace {

class InputWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Input::Reset();
    WindowOptions options;
    options.video_driver = "offscreen";
    if (!Window::Open(options)) GTEST_SKIP() << "no window on this machine: " << Window::error();
    PinGlDriver();
  }
  void TearDown() override {
    Window::Close();
    Input::Reset();
    Application::ResetQuit();
  }
  static void Push(SDL_Event e) {
    e.common.timestamp = SDL_GetTicks();
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
  }
  static void Frame() {
    Window::PumpEvents();
    Input::Update();
  }
};

TEST_F(InputWindowTest, MouseAndFingersBecomePointersInPixelsFromTheBottomLeft) {
  const int h = Screen::height();
  SDL_Event e{};
  e.type = SDL_MOUSEBUTTONDOWN;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.x = 100;
  e.button.y = 10;  // near the top
  Push(e);
  SDL_Event f{};
  f.type = SDL_FINGERDOWN;
  f.tfinger.fingerId = 42;
  f.tfinger.x = 0.5f;
  f.tfinger.y = 0.75f;
  Push(f);
  Frame();
  ASSERT_TRUE(Input::GetPointerDown(0));
  EXPECT_EQ(Input::GetPointer(0)->position, Vector2(100, static_cast<float>(h - 10)));
  EXPECT_FALSE(Input::GetPointer(0)->touch);
  // The mouse holds pointer 0, so the finger takes the next id.
  ASSERT_TRUE(Input::GetPointerDown(1));
  EXPECT_EQ(Input::GetPointer(1)->position, Vector2(0.5f * Screen::width(), 0.25f * h));
  EXPECT_EQ(Input::touchCount(), 1);

  e.type = SDL_MOUSEMOTION;
  e.motion.x = 120;
  e.motion.y = 20;
  Push(e);
  e.type = SDL_MOUSEBUTTONUP;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.x = 120;
  e.button.y = 20;
  Push(e);
  f.type = SDL_FINGERUP;
  Push(f);
  Frame();
  EXPECT_TRUE(Input::GetPointerUp(0));
  EXPECT_EQ(Input::GetPointer(0)->delta, Vector2(20, -10));
  EXPECT_TRUE(Input::GetPointerUp(1));
}

// In a window wider than 9:16 the picture sits between bars: positions are the picture's own, so the
// window's middle is the picture's middle and a click on a bar falls outside it.
TEST_F(InputWindowTest, PointersAreInThePicturesPixelsBesideSideBars) {
  Window::Close();
  WindowOptions options;
  options.video_driver = "offscreen";
  options.width = 1280;
  options.height = 720;
  ASSERT_TRUE(Window::Open(options)) << Window::error();
  ASSERT_GT(Screen::left(), 0);
  int ww = 0, wh = 0;
  SDL_GetWindowSize(static_cast<SDL_Window*>(Window::handle()), &ww, &wh);
  SDL_Event e{};
  e.type = SDL_MOUSEBUTTONDOWN;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.x = ww / 2;
  e.button.y = wh / 2;
  Push(e);
  SDL_Event f{};
  f.type = SDL_FINGERDOWN;
  f.tfinger.fingerId = 7;
  f.tfinger.x = 0.01f;  // on the left bar
  f.tfinger.y = 0.5f;
  Push(f);
  Frame();
  ASSERT_TRUE(Input::GetPointerDown(0));
  EXPECT_NEAR(Input::GetPointer(0)->position.x, Screen::width() / 2.0f, 1.0f);
  EXPECT_NEAR(Input::GetPointer(0)->position.y, Screen::height() / 2.0f, 1.0f);
  ASSERT_TRUE(Input::GetPointerDown(1));
  EXPECT_LT(Input::GetPointer(1)->position.x, 0);
}

TEST_F(InputWindowTest, KeysTextAndClosingTheWindow) {
  SDL_Event k{};
  k.type = SDL_KEYDOWN;
  k.key.keysym.sym = SDLK_ESCAPE;
  Push(k);
  SDL_Event t{};
  t.type = SDL_TEXTINPUT;
  SDL_strlcpy(t.text.text, "好", sizeof t.text.text);
  Push(t);
  Frame();
  EXPECT_TRUE(Input::GetKeyDown("escape"));
  EXPECT_EQ(Input::inputString(), "好");
  EXPECT_FALSE(Application::quitRequested());

  SDL_Event q{};
  q.type = SDL_QUIT;
  Push(q);
  Frame();
  EXPECT_TRUE(Application::quitRequested());
}

// Going to the background (a phone's home button, the app being ended, a minimised desktop window)
// checkpoints and closes the progress store at once: the main file alone then holds every commit.
TEST_F(InputWindowTest, GoingToTheBackgroundCheckpointsAndClosesTheProgressStore) {
  platform_test::TempFolder folder;
  const std::filesystem::path log = folder.path() / "prefs.sqlite-wal";
  const auto minimised = [] {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_MINIMIZED;
    return e;
  };
  const SDL_Event events[] = {SDL_Event{SDL_APP_WILLENTERBACKGROUND}, SDL_Event{SDL_APP_TERMINATING},
                              minimised()};
  int key = 0;
  for (const SDL_Event& e : events) {
    SCOPED_TRACE(e.type);
    ASSERT_TRUE(PlayerPrefs::Open(folder.path()));
    ASSERT_TRUE(PlayerPrefs::SetInt("Level0" + std::to_string(++key), 1));
    ASSERT_GT(std::filesystem::file_size(log), 0u) << "the commit waits in the log";
    Push(e);
    Frame();
    std::error_code missing;
    EXPECT_EQ(std::filesystem::exists(log, missing) ? std::filesystem::file_size(log) : 0u, 0u);
  }
  PlayerPrefs::Close();
}

}  // namespace
}  // namespace engine
