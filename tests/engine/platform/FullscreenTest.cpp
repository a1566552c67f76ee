// F11 on an X display with no window manager (a kiosk, a bare X server): the window goes over the whole
// display and comes back, and the picture is laid out for the size the window really has, both ways.
// Runs on its own Xvfb server; skipped where Xvfb or a GL window is not available.
#include <SDL.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "engine/platform/Window.h"
#include "tests/engine/render/GlDriverPin.h"

namespace engine {
namespace {

// An Xvfb server of its own: the display number it picked, and the process to stop.
class Xvfb {
 public:
  Xvfb() {
    int fds[2];
    if (pipe(fds) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      close(fds[0]);
      const std::string fd = std::to_string(fds[1]);
      execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "720x1280x24", "-nolisten", "tcp",
             static_cast<char*>(nullptr));
      _exit(127);
    }
    close(fds[1]);
    char number[16] = {};
    const ssize_t n = pid_ > 0 ? read(fds[0], number, sizeof number - 1) : 0;
    close(fds[0]);
    if (n > 0) display_ = ":" + std::string(number, static_cast<size_t>(n - 1));
  }
  ~Xvfb() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
  }
  const std::string& display() const { return display_; }

 private:
  pid_t pid_ = -1;
  std::string display_;
};

// Pumps events until the picture is `width` × `height`, for up to two seconds.
bool WaitForScreen(int width, int height) {
  for (int i = 0; i < 200; ++i) {
    Window::PumpEvents();
    if (Screen::drawableWidth() == width && Screen::drawableHeight() == height) return true;
    SDL_Delay(10);
  }
  return false;
}

TEST(FullscreenTest, F11WithoutAWindowManagerFillsTheDisplayAndComesBack) {
  Xvfb server;
  if (server.display().empty()) GTEST_SKIP() << "no Xvfb on this machine";
  const char* before = std::getenv("DISPLAY");
  const std::string saved = before ? before : "";
  setenv("DISPLAY", server.display().c_str(), 1);
  WindowOptions options;
  options.video_driver = "x11";
  const bool open = Window::Open(options);
  if (before) {
    setenv("DISPLAY", saved.c_str(), 1);
  } else {
    unsetenv("DISPLAY");
  }
  if (!open) GTEST_SKIP() << "no GL window on Xvfb: " << Window::error();
  PinGlDriver();
  ASSERT_TRUE(WaitForScreen(540, 960));

  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE("round " + std::to_string(round + 1));
    SDL_Event f11{};
    f11.type = SDL_KEYDOWN;
    f11.key.keysym.sym = SDLK_F11;
    ASSERT_EQ(SDL_PushEvent(&f11), 1);
    EXPECT_TRUE(WaitForScreen(720, 1280)) << Screen::drawableWidth() << "x" << Screen::drawableHeight();
    EXPECT_TRUE(Window::fullscreen());
    int w = 0, h = 0;
    SDL_GetWindowSize(static_cast<SDL_Window*>(Window::handle()), &w, &h);
    EXPECT_EQ(w, 720);
    EXPECT_EQ(h, 1280);

    ASSERT_EQ(SDL_PushEvent(&f11), 1);
    EXPECT_TRUE(WaitForScreen(540, 960)) << Screen::drawableWidth() << "x" << Screen::drawableHeight();
    EXPECT_FALSE(Window::fullscreen());
  }
  Window::Close();
}

}  // namespace
}  // namespace engine
