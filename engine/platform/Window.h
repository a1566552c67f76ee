// Window and Screen: the game's SDL2 window with its OpenGL ES 3.0 context, and the size of the picture
// the game draws into.
//
//   Window::Open({});                // resizable portrait 540×960, high-DPI, GL ES 3.0 context
//   Window::PumpEvents();            // step 2: OS events → Input's queue, resizes → Screen, close → Quit
//   Window::Swap();                  // after rendering
//
// The window is high-DPI aware: Screen::width()/height() are the game's picture in the drawable's pixels
// (the drawable itself, or its 9:16 middle when the window is wider), which is what pointer positions and
// camera projections use. F11 toggles desktop fullscreen. Closing the window
// asks the application to quit (Application::Quit()). Mouse and touch events become pointers (see
// Input.h); SDL's own mouse-from-touch emulation is switched off so a finger is one pointer, not two.
//
// With no window (headless, or when no display or GL context is available) Screen keeps a virtual size
// — 540×960 unless set — so camera maths and UI layout behave the same everywhere.
//
// The window does not draw; the renderer does (engine/render/Graphics.h).
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace engine {

struct WindowOptions {
  std::string title = "Tiptoe";
  int width = 540;  // window size in screen points; the drawable may be larger on high-DPI screens
  int height = 960;
  bool fullscreen = false;
  bool vsync = true;
  // An SDL video driver to force ("offscreen" renders with no display server); empty: SDL's choice,
  // which honours $SDL_VIDEODRIVER.
  std::string video_driver;
};

class Window {
 public:
  // Loads the GL driver on a thread of its own while the caller goes on (SDL's video start, content to
  // check): on the desktop, loading the driver's libraries is most of what the first GL window costs.
  // Open waits for it to finish before it starts GL itself, so the two never start the driver at once.
  // Nothing on Android, whose system has loaded the GL driver into the app before the app starts.
  static void PreloadDriver();
  // Opens the window and makes its GL ES 3.0 context current. False, with the reason in the engine log
  // and in error(), when there is no usable display or GL; the caller then runs without a window.
  static bool Open(const WindowOptions& options);
  static void Close();
  static bool isOpen();
  // SDL's reason for the last failure of Open.
  static const std::string& error();

  // Reads the OS events into Input's queue, tracks the drawable size and handles F11 and window close.
  static void PumpEvents();
  // Shows what was drawn.
  static void Swap();

  static void SetFullscreen(bool fullscreen);
  static bool fullscreen();
  // The window's icon from RGBA pixels, rows top to bottom; false without a window or when SDL refuses.
  static bool SetIcon(int width, int height, const uint8_t* rgba);

  // Lends the GL context to a thread of its own that runs `work` with it current there; the caller goes
  // on without a context until TakeContextBack, which waits for `work` and makes the context current on
  // the calling thread again (and logs why when it cannot). False, with nothing run and the context kept
  // here, when there is no window, a loan runs already or no thread starts. Close takes it back first.
  static bool LendContext(std::function<void()> work);
  static void TakeContextBack();

  // The SDL_Window*, for modules that need SDL directly (haptics need none). Null when closed.
  static void* handle();
};

class Screen {
 public:
  // Pixels of the game's picture: the drawable, narrowed to 9:16 when it is wider than that — a portrait
  // game in a landscape window (or fullscreen on a desktop monitor) gets black bars at its sides, while
  // a screen taller than 9:16 is used whole. With no window, the virtual screen as set.
  static int width();
  static int height();
  // Where the picture starts in the drawable: pixels from its left edge (0 without bars). Pointer
  // positions are already relative to it; only the renderer needs it.
  static int left();
  // The whole drawable, bars included (the virtual screen with no window).
  static int drawableWidth();
  static int drawableHeight();
  // The widest picture the game draws, width over height.
  static constexpr int kAspectWidth = 9, kAspectHeight = 16;
  // Sets the virtual screen's size (no effect on a real window, whose size the OS decides).
  static void SetVirtualSize(int width, int height);
  // The window reports its drawable's size here; 0×0 when it closes.
  static void SetDrawableSize(int width, int height);
};

}  // namespace engine
