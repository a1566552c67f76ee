#include "engine/platform/Window.h"

#include <SDL.h>
#include <SDL_syswm.h>
#if defined(SDL_VIDEO_DRIVER_X11) && defined(TIPTOE_X11)
#include <X11/Xatom.h>
#endif

#if defined(__linux__) && !defined(__ANDROID__)
#define TIPTOE_PRELOAD_GL_DRIVER
#define EGL_NO_X11
#include <EGL/egl.h>
#include <EGL/eglext.h>

#include "engine/base/SharedLibrary.h"
#endif

#include <algorithm>
#include <cstring>
#include <string>
#include <thread>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/base/Log.h"
#include "engine/platform/Application.h"
#include "engine/platform/Input.h"
#include "engine/platform/PlayerPrefs.h"

namespace engine {

namespace {

struct WindowState {
  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;
  bool fullscreen = false;
  // Fullscreen made by moving and sizing the window (no window manager to ask); where it was before.
  bool own_fullscreen = false;
  SDL_Rect windowed{};
  bool mouse_down = false;
  bool forced_driver = false;
  std::string error;
  // SDL finger ids → pointer ids, in the order the fingers went down.
  std::vector<std::pair<SDL_FingerID, int>> fingers;
};

WindowState& W() {
  static WindowState state;
  return state;
}

struct ScreenSize {
  int virtual_width = 540;
  int virtual_height = 960;
  int drawable_width = 0;
  int drawable_height = 0;
};

ScreenSize& GetScreenSize() {
  static ScreenSize size;
  return size;
}

// The driver preload's thread, waited for by Open (and at exit, should the window never open).
struct DriverPreload {
  std::thread thread;
  void Wait() {
    if (thread.joinable()) thread.join();
  }
  ~DriverPreload() { Wait(); }
};

DriverPreload& Preload() {
  static DriverPreload preload;
  return preload;
}

// The context's loan to a thread (LendContext). Made at the first loan, once the driver is loaded: a
// process that ends while a loan runs (an error on the way to the first frame) waits for it here, before
// the driver's own teardown, which was registered earlier.
struct ContextLoan {
  SDL_Thread* thread = nullptr;
  std::function<void()> work;
  void Wait() {
    if (thread) SDL_WaitThread(thread, nullptr);
    thread = nullptr;
    work = nullptr;
  }
  ~ContextLoan() { Wait(); }
};

ContextLoan& Loan() {
  static ContextLoan loan;
  return loan;
}

int RunLoan(void*) {
  WindowState& w = W();
  if (SDL_GL_MakeCurrent(w.window, w.context) != 0) return 1;
  Loan().work();
  SDL_GL_MakeCurrent(w.window, nullptr);
  return 0;
}

#ifdef TIPTOE_PRELOAD_GL_DRIVER
// Loads the driver through an EGL display of Mesa's surfaceless platform, which needs no display server
// (so it runs beside SDL's own X11 or Wayland start) and loads the same driver library the window's GLX
// or EGL then finds loaded. Where EGL, the platform or the driver is missing, nothing is loaded and the
// window loads its driver itself. The display stays initialised (the driver loaded) until the process
// ends.
void LoadDriver() {
  std::string why;
  void* egl = OpenSharedLibrary({"libEGL.so.1"}, why);
  std::remove_pointer_t<PFNEGLQUERYSTRINGPROC>* query = nullptr;
  std::remove_pointer_t<PFNEGLGETPROCADDRESSPROC>* get_proc = nullptr;
  std::remove_pointer_t<PFNEGLINITIALIZEPROC>* initialize = nullptr;
  if (!egl || !BindSymbol(egl, "eglQueryString", query) || !BindSymbol(egl, "eglGetProcAddress", get_proc) ||
      !BindSymbol(egl, "eglInitialize", initialize))
    return;
  const char* client = query(EGL_NO_DISPLAY, EGL_EXTENSIONS);
  if (!client || !std::strstr(client, "EGL_MESA_platform_surfaceless")) return;
  const auto get_display =
      reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(get_proc("eglGetPlatformDisplayEXT"));
  if (!get_display) return;
  const EGLDisplay display = get_display(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
  EGLint major = 0, minor = 0;
  if (display != EGL_NO_DISPLAY) initialize(display, &major, &minor);
}
#endif

bool Fail(const std::string& what) {
  Preload().Wait();  // the driver is not loaded beside the headless game that follows
  WindowState& w = W();
  w.error = what + ": " + SDL_GetError();
  Debug::LogWarning("window: " + w.error + "; running without a window");
  if (w.context) SDL_GL_DeleteContext(w.context);
  if (w.window) SDL_DestroyWindow(w.window);
  w.context = nullptr;
  w.window = nullptr;
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  if (w.forced_driver) SDL_ResetHint(SDL_HINT_VIDEODRIVER);
  w.forced_driver = false;
  return false;
}

// Whether the window's display has a window manager to carry out a fullscreen request. SDL asks the
// manager and assumes it was done; on an X display with none, nothing happens and SDL's idea of the
// window's size (and so the picture's layout) goes wrong both ways. Other systems always have one.
bool HasWindowManager(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11) && defined(TIPTOE_X11)
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return true;
  Display* display = info.info.x11.display;
  const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
  if (check == None) return false;
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  const bool found = XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, XA_WINDOW,
                                        &type, &format, &count, &after, &data) == Success &&
                     count == 1;
  if (data) XFree(data);
  return found;
#else
  (void)window;
  return true;
#endif
}

void UpdateDrawableSize() {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(W().window, &w, &h);
  if (w > 0 && h > 0) Screen::SetDrawableSize(w, h);
}

// Window points (origin top-left) → pixels of the game's picture (origin bottom-left; a point on a side
// bar falls outside 0…width).
Vector2 ToPixels(float x, float y) {
  int ww = 1, wh = 1;
  SDL_GetWindowSize(W().window, &ww, &wh);
  const float sx = static_cast<float>(Screen::drawableWidth()) / static_cast<float>(std::max(ww, 1));
  const float sy = static_cast<float>(Screen::drawableHeight()) / static_cast<float>(std::max(wh, 1));
  return {x * sx - static_cast<float>(Screen::left()), static_cast<float>(Screen::drawableHeight()) - y * sy};
}

int PointerForFinger(SDL_FingerID finger, bool create) {
  auto& fingers = W().fingers;
  for (const auto& [f, id] : fingers) {
    if (f == finger) return id;
  }
  if (!create) return -1;
  int id = 0;
  while (std::any_of(fingers.begin(), fingers.end(), [&](const auto& p) { return p.second == id; }) ||
         (id == 0 && W().mouse_down))
    ++id;
  fingers.emplace_back(finger, id);
  return id;
}

// Called by SDL as the event is raised, not when it is polled: on a phone the process may be stopped or
// killed soon after it goes to the background, so the store is checkpointed and closed at once.
int WatchAppEvents(void*, SDL_Event* e) {
  if (e->type == SDL_APP_WILLENTERBACKGROUND || e->type == SDL_APP_TERMINATING) PlayerPrefs::Close();
  return 1;
}

void HandleEvent(const SDL_Event& e) {
  WindowState& w = W();
  switch (e.type) {
    case SDL_QUIT:
      Application::Quit();
      break;
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED) {
        UpdateDrawableSize();
      } else if (e.window.event == SDL_WINDOWEVENT_CLOSE) {
        Application::Quit();
      } else if (e.window.event == SDL_WINDOWEVENT_MINIMIZED) {
        PlayerPrefs::Close();  // the desktop's background
      }
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
      const bool down = e.type == SDL_MOUSEBUTTONDOWN;
      if (down &&
          std::any_of(w.fingers.begin(), w.fingers.end(), [](const auto& p) { return p.second == 0; }))
        break;  // a finger already holds pointer 0
      const Vector2 p = ToPixels(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
      w.mouse_down = down;
      Input::InjectPointer(0, down ? PointerAction::Down : PointerAction::Up, p.x, p.y);
      break;
    }
    case SDL_MOUSEMOTION: {
      if (e.motion.which == SDL_TOUCH_MOUSEID) break;
      const Vector2 p = ToPixels(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
      if (w.mouse_down) {
        Input::InjectPointer(0, PointerAction::Move, p.x, p.y);
      } else {
        Input::InjectMouseMove(p.x, p.y);
      }
      break;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      const float x =
          e.tfinger.x * static_cast<float>(Screen::drawableWidth()) - static_cast<float>(Screen::left());
      const float y = (1.0f - e.tfinger.y) * static_cast<float>(Screen::height());
      const int id = PointerForFinger(e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
      if (id < 0) break;
      const PointerAction action = e.type == SDL_FINGERDOWN ? PointerAction::Down
                                   : e.type == SDL_FINGERUP ? PointerAction::Up
                                                            : PointerAction::Move;
      Input::InjectPointer(id, action, x, y, true);
      if (e.type == SDL_FINGERUP) {
        std::erase_if(w.fingers, [&](const auto& p) { return p.first == e.tfinger.fingerId; });
      }
      break;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      if (e.key.repeat) break;
      const bool down = e.type == SDL_KEYDOWN;
      if (down && e.key.keysym.sym == SDLK_F11) Window::SetFullscreen(!w.fullscreen);
      const char* name = SDL_GetKeyName(e.key.keysym.sym);
      if (name && *name) Input::InjectKey(name, down);
      break;
    }
    case SDL_TEXTINPUT:
      Input::InjectText(e.text.text);
      break;
    default:
      break;
  }
}

}  // namespace

void Window::PreloadDriver() {
#ifdef TIPTOE_PRELOAD_GL_DRIVER
  DriverPreload& preload = Preload();
  if (!W().window && !preload.thread.joinable()) preload.thread = std::thread(LoadDriver);
#endif
}

bool Window::Open(const WindowOptions& options) {
  WindowState& w = W();
  if (w.window) return true;
  w.error.clear();
  // One pointer per finger: no mouse events made from touches, no touches made from the mouse.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  SDL_SetHint(SDL_HINT_VIDEO_HIGHDPI_DISABLED, "0");
  if (!options.video_driver.empty()) {
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, options.video_driver.c_str(), SDL_HINT_OVERRIDE);
    w.forced_driver = true;
    // A video subsystem already running on another driver (a test's dummy one) is restarted.
    const char* current = SDL_WasInit(SDL_INIT_VIDEO) ? SDL_GetCurrentVideoDriver() : nullptr;
    if (current && options.video_driver != current) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return Fail("SDL video could not start");
  SDL_DelEventWatch(WatchAppEvents, nullptr);
  SDL_AddEventWatch(WatchAppEvents, nullptr);

  Preload().Wait();
  SDL_GL_ResetAttributes();
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);

  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  w.window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                              options.width, options.height, flags);
  if (!w.window) return Fail("the window could not be created");
  w.context = SDL_GL_CreateContext(w.window);
  if (!w.context) return Fail("no OpenGL ES 3.0 context");
  if (SDL_GL_MakeCurrent(w.window, w.context) != 0) return Fail("the GL context could not be made current");
  SDL_GL_SetSwapInterval(options.vsync ? 1 : 0);
  SDL_SetWindowMinimumSize(w.window, 135, 240);
  w.fullscreen = options.fullscreen;
  UpdateDrawableSize();
  Debug::Log("window: " + std::to_string(Screen::width()) + "x" + std::to_string(Screen::height()) + " on " +
             SDL_GetCurrentVideoDriver());
  return true;
}

void Window::Close() {
  WindowState& w = W();
  if (!w.window) return;
  TakeContextBack();
  SDL_GL_DeleteContext(w.context);
  SDL_DestroyWindow(w.window);
  w.context = nullptr;
  w.window = nullptr;
  w.own_fullscreen = w.fullscreen = false;
  w.fingers.clear();
  w.mouse_down = false;
  GetScreenSize().drawable_width = GetScreenSize().drawable_height = 0;
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  // A driver forced for this window (offscreen) does not stick to the next one.
  if (w.forced_driver) SDL_ResetHint(SDL_HINT_VIDEODRIVER);
  w.forced_driver = false;
}

bool Window::isOpen() {
  return W().window != nullptr;
}
const std::string& Window::error() {
  return W().error;
}
void* Window::handle() {
  return W().window;
}
bool Window::fullscreen() {
  return W().fullscreen;
}

void Window::SetFullscreen(bool fullscreen) {
  WindowState& w = W();
  if (!w.window) return;
  if (w.own_fullscreen || (fullscreen && !w.fullscreen && !HasWindowManager(w.window))) {
    // With no manager the window is simply moved and sized over the whole display, and back; the new size
    // arrives as a resize event, like any other.
    if (fullscreen == w.own_fullscreen) return;
    if (fullscreen) {
      SDL_GetWindowPosition(w.window, &w.windowed.x, &w.windowed.y);
      SDL_GetWindowSize(w.window, &w.windowed.w, &w.windowed.h);
      SDL_Rect display{};
      if (SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(w.window)), &display) != 0) return;
      SDL_SetWindowPosition(w.window, display.x, display.y);
      SDL_SetWindowSize(w.window, display.w, display.h);
    } else {
      SDL_SetWindowPosition(w.window, w.windowed.x, w.windowed.y);
      SDL_SetWindowSize(w.window, w.windowed.w, w.windowed.h);
    }
    w.own_fullscreen = w.fullscreen = fullscreen;
    return;
  }
  if (SDL_SetWindowFullscreen(w.window, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0) {
    w.fullscreen = fullscreen;
    UpdateDrawableSize();
  }
}

bool Window::SetIcon(int width, int height, const uint8_t* rgba) {
  WindowState& w = W();
  if (!w.window || !rgba || width <= 0 || height <= 0) return false;
  // SDL only reads the pixels while it makes the icon; it does not keep them.
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(rgba), width, height, 32,
                                                            width * 4, SDL_PIXELFORMAT_RGBA32);
  if (!surface) return false;
  SDL_SetWindowIcon(w.window, surface);
  SDL_FreeSurface(surface);
  return true;
}

bool Window::LendContext(std::function<void()> work) {
  WindowState& w = W();
  ContextLoan& loan = Loan();
  if (!w.window || loan.thread || SDL_GL_MakeCurrent(w.window, nullptr) != 0) return false;
  loan.work = std::move(work);
  // An SDL thread: SDL frees what it keeps for the thread (its current window and context) at its end.
  loan.thread = SDL_CreateThread(RunLoan, "tiptoe-gl", nullptr);
  if (loan.thread) return true;
  loan.work = nullptr;
  SDL_GL_MakeCurrent(w.window, w.context);
  return false;
}

void Window::TakeContextBack() {
  ContextLoan& loan = Loan();
  if (!loan.thread) return;
  loan.Wait();
  WindowState& w = W();
  if (SDL_GL_MakeCurrent(w.window, w.context) != 0)
    Debug::LogError(std::string("window: the GL context cannot be made current again: ") + SDL_GetError());
}

void Window::PumpEvents() {
  if (!W().window) return;
  SDL_Event e;
  while (SDL_PollEvent(&e))
    HandleEvent(e);
}

void Window::Swap() {
  if (W().window) SDL_GL_SwapWindow(W().window);
}

int Screen::width() {
  const ScreenSize& s = GetScreenSize();
  if (s.drawable_width <= 0) return s.virtual_width;
  const int widest = std::max(1, (s.drawable_height * kAspectWidth + kAspectHeight / 2) / kAspectHeight);
  return std::min(s.drawable_width, widest);
}
int Screen::height() {
  return GetScreenSize().drawable_height > 0 ? GetScreenSize().drawable_height
                                             : GetScreenSize().virtual_height;
}
int Screen::left() {
  return (drawableWidth() - width()) / 2;
}
int Screen::drawableWidth() {
  return GetScreenSize().drawable_width > 0 ? GetScreenSize().drawable_width : GetScreenSize().virtual_width;
}
int Screen::drawableHeight() {
  return height();  // bars only ever at the sides
}
void Screen::SetVirtualSize(int width, int height) {
  if (width > 0 && height > 0) {
    GetScreenSize().virtual_width = width;
    GetScreenSize().virtual_height = height;
  }
}
void Screen::SetDrawableSize(int width, int height) {
  GetScreenSize().drawable_width = width;
  GetScreenSize().drawable_height = height;
}

}  // namespace engine
