// Graphics: turns the scene into a frame and has the backend draw it; screenshots; the screen passes
// through which the UI toolkit draws.
//
//   Graphics::UseGlBackend();                  // once the window's GL context is current (else: null)
//   Graphics::AddScreenPass([](ScreenDraw& d) { ... });   // the UI, drawn after every camera
//   Graphics::RenderFrame();                   // step 9 of the frame (the Render hook)
//   Graphics::Screenshot("shot.png");          // the picture RenderFrame just drew (before the swap)
//
// A frame: every enabled camera, in order of depth, clears its viewport and draws every active, enabled
// renderer (and every particle system with particles) on a layer in its culling mask — opaque ones
// first, nearest first, then the transparent ones (transparent materials and particles) from the
// farthest to the nearest, each group ordered first by its material's render queue. The light is the
// first enabled Light, the ambient RenderSettings::ambientLight. Then the screen passes run in the
// order they were added. The view shakes while a desktop vibration runs (Vibration.h).
//
// The null backend (the default, and what headless runs use) draws nothing, but the frame is built all
// the same and kept (lastFrame()), so tests and the automation driver can read what would be drawn.
// Graphics does no frustum culling, shadows, or post effects.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/reflect/Declare.h"
#include "engine/render/Frame.h"
#include "engine/render/ScreenDraw.h"

namespace engine {

class RenderBackend;

class Graphics {
  TIPTOE_RECORD(Graphics)

 public:
  // The draw calls of the last rendered frame (Frame::drawCalls: shadow casters, scene draws, screen
  // batches), readable by the automation driver as {"static": "Graphics.drawCalls"}. The engine log
  // also gets a line with the count and its parts whenever it has changed (at most every 300 frames).
  static inline int drawCalls = 0;

  // Switches to the GL ES backend on the current context. False (and a log line; the null backend stays)
  // when it cannot be used.
  static bool UseGlBackend();
  // Readies the backend's driver for the first frames while the caller goes on (the window's start: see
  // RenderBackend::WarmUp). Until the backend's next call the context is not current on the caller's
  // thread: GL used outside the backend waits for it first (WaitForGpu).
  static void WarmUp();
  static void UseNullBackend();
  // "gles3" or "null".
  static const char* backendName();
  static bool drawsPixels();

  // Builds the frame from the scene (without drawing it).
  static void BuildFrame(Frame& frame);
  // Builds and draws a frame; returns it (valid until the next call). Runs any requested screenshot.
  static const Frame& RenderFrame();
  static const Frame& lastFrame();
  static int64_t framesRendered();
  // Pictures sent to the GPU so far by the current backend (none headless).
  static int64_t textureUploads();
  // Waits until the GPU has finished the frames drawn so far (benchmarks; never needed to draw).
  static void WaitForGpu();

  // Writes the picture of the last RenderFrame to a PNG file. False, with the reason in `error`, when
  // there is no picture (null backend) or the file cannot be written.
  static bool Screenshot(const std::string& path, std::string* error = nullptr);
  // Takes a screenshot right after the next RenderFrame and reports the outcome to `done` (without one,
  // a failure goes to the engine log).
  static void RequestScreenshot(std::string path,
                                std::function<void(bool ok, const std::string& error)> done = {});

  // The UI toolkit's drawing: passes run after the cameras, in the order added. Returns an id.
  static int AddScreenPass(std::function<void(ScreenDraw&)> pass);
  static void RemoveScreenPass(int id);

  // Drops the backend (before the GL context goes) and every pass and request.
  static void Shutdown();
};

// Encodes rows of RGBA pixels (top to bottom) as a PNG file.
bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba,
              std::string& error);

}  // namespace engine
