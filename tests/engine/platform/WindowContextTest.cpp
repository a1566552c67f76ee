// The window's GL context: opened after its driver was loaded ahead on another thread, and handed from
// thread to thread. Off-screen (SDL's "offscreen" driver on Mesa's software rasteriser); skipped where
// no GL ES context can be made.
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "engine/platform/Window.h"
#include "tests/engine/render/GlDriverPin.h"

namespace engine {
namespace {

// The renderer's name through the context current on this thread; empty with none.
std::string Renderer() {
  constexpr unsigned kRenderer = 0x1F01;  // GL_RENDERER
  const auto get_string =
      reinterpret_cast<const unsigned char* (*)(unsigned)>(SDL_GL_GetProcAddress("glGetString"));
  const unsigned char* name = get_string ? get_string(kRenderer) : nullptr;
  return name ? reinterpret_cast<const char*>(name) : "";
}

TEST(WindowContextTest, ADriverLoadedAheadOpensTheWindowWhoseContextIsLentToAThreadAndTakenBack) {
  EXPECT_FALSE(Window::LendContext([] {}));  // no window yet
  Window::TakeContextBack();                 // nothing lent: nothing to do
  Window::PreloadDriver();
  Window::PreloadDriver();  // one load at a time: the second asks for nothing more
  WindowOptions options;
  options.video_driver = "offscreen";
  options.vsync = false;
  if (!Window::Open(options)) GTEST_SKIP() << "no GL ES context on this machine: " << Window::error();
  PinGlDriver();
  Window::PreloadDriver();  // with the window open: nothing to load
  const std::string renderer = Renderer();
  ASSERT_FALSE(renderer.empty());

  for (int loan = 0; loan < 2; ++loan) {
    SCOPED_TRACE("loan " + std::to_string(loan + 1));
    std::string seen_there;
    std::thread::id ran_on;
    ASSERT_TRUE(Window::LendContext([&] {
      seen_there = Renderer();
      ran_on = std::this_thread::get_id();
    }));
    EXPECT_EQ(SDL_GL_GetCurrentContext(), nullptr);
    EXPECT_FALSE(Window::LendContext([] {}));  // lent already
    Window::TakeContextBack();
    EXPECT_EQ(seen_there, renderer);
    EXPECT_NE(ran_on, std::this_thread::get_id());
    EXPECT_EQ(Renderer(), renderer);
  }
  // Closing takes a loan back first.
  ASSERT_TRUE(Window::LendContext([] { SDL_Delay(20); }));
  Window::Close();
  EXPECT_FALSE(Window::LendContext([] {}));
}

}  // namespace
}  // namespace engine
