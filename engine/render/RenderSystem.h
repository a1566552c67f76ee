// RenderSystem: start-up and frame hooks of the window, input and rendering, for the app to install.
//
//   engine::InstallRenderSystem({.headless = args.headless});   // at start-up, before the first frame
//   ...                                                          // frames run; at exit:
//   engine::RenderSystem::Shutdown();
//
// Start opens the window with its GL ES context and the GL backend, or, headless (or when there is no
// display or no GL: a warning in the log), keeps the null backend and the virtual screen. The hooks:
//   Stage::Input   (step 2)  OS events into Input's queue (with F11 and window close), then
//                            Input::Update() applies them and the automation driver's injected events;
//   Stage::Render  (step 9)  Graphics::RenderFrame() and the buffer swap; nothing headless.
// Particle systems and animators need no hook: they step in their own Update (step 6; FixedUpdate, step
// 4, for animators in AnimatePhysics mode) on the AnimationClock, which reads the Time module.
// Tests drive the stages by calling InputStage()/RenderStage() (or Graphics::RenderFrame()) directly.
#pragma once

#include "engine/platform/Window.h"

namespace engine {

struct RenderSystemOptions {
  bool headless = false;
  WindowOptions window;
};

class RenderSystem {
 public:
  // True when a window with a GL ES context is drawing; false headless or without display/GL.
  static bool Start(const RenderSystemOptions& options);
  static void InputStage();
  static void RenderStage();
  // Drops the GL backend, closes the window and the haptic device, removes the hooks.
  static void Shutdown();
  static bool started();
};

// Start, plus the two frame hooks (once, however often it is called). Returns what Start returns.
bool InstallRenderSystem(const RenderSystemOptions& options);

}  // namespace engine
