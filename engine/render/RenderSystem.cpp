/*
 * Starts and stops the window, input and drawing, and ties them to the frame loop.
 * InstallRenderSystem runs Start and registers InputStage and RenderStage as hooks, whose ids live
 * in globals where 0 means not installed. The hooks go in whatever Start returns, so a headless
 * run still updates its input.
 */
#include "engine/render/RenderSystem.h"

#include "engine/base/Log.h"
#include "engine/platform/Application.h"
#include "engine/platform/Input.h"
#include "engine/platform/Vibration.h"
#include "engine/render/Graphics.h"
#include "engine/runtime/Loop.h"

namespace engine {

namespace {
bool g_started = false;
int g_input_hook = 0;
int g_render_hook = 0;
}  // namespace

bool InstallRenderSystem(const RenderSystemOptions& options) {
  const bool drawing = RenderSystem::Start(options);
  if (!g_input_hook) g_input_hook = Loop::AddHook(Loop::Stage::Input, &RenderSystem::InputStage);
  if (!g_render_hook) g_render_hook = Loop::AddHook(Loop::Stage::Render, &RenderSystem::RenderStage);
  return drawing;
}

bool RenderSystem::Start(const RenderSystemOptions& options) {
  g_started = true;
  Application::SetHeadless(options.headless);
  // Set before anything can fail, so each early return below leaves a backend in place.
  Graphics::UseNullBackend();
  if (options.headless) return false;
  if (!Window::Open(options.window)) return false;  // Window logged why
  if (!Graphics::UseGlBackend()) return false;
  Graphics::WarmUp();  // while the caller builds the first frame
  Debug::Log(std::string("render: drawing with ") + Graphics::backendName());
  return true;
}

void RenderSystem::InputStage() {
  // Events are pumped first so that Update sees them in the same frame.
  Window::PumpEvents();
  Input::Update();
}

void RenderSystem::RenderStage() {
  if (Application::isHeadless()) return;
  Graphics::RenderFrame();
  Window::Swap();
}

void RenderSystem::Shutdown() {
  // Graphics goes before the window, as GL objects must be freed while their context still exists.
  Graphics::Shutdown();
  Window::Close();
  Vibration::Shutdown();
  if (g_input_hook) Loop::RemoveHook(g_input_hook);
  if (g_render_hook) Loop::RemoveHook(g_render_hook);
  // Back to 0, so a later install adds the hooks again.
  g_input_hook = g_render_hook = 0;
  g_started = false;
}

bool RenderSystem::started() {
  return g_started;
}

}  // namespace engine
