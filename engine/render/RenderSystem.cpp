#include "engine/render/RenderSystem.h"

#include "engine/platform/Application.h"
#include "engine/platform/Input.h"
#include "engine/platform/Log.h"
#include "engine/platform/Vibration.h"
#include "engine/render/Graphics.h"

namespace engine {

namespace {
bool g_started = false;
}

bool RenderSystem::Start(const RenderSystemOptions& options) {
  g_started = true;
  Application::SetHeadless(options.headless);
  Graphics::UseNullBackend();
  if (options.headless) return false;
  if (!Window::Open(options.window)) return false;  // Window logged why
  if (!Graphics::UseGlBackend()) return false;
  Debug::Log(std::string("render: drawing with ") + Graphics::backendName());
  return true;
}

void RenderSystem::InputStage() {
  Window::PumpEvents();
  Input::Update();
}

void RenderSystem::RenderStage() {
  if (Application::isHeadless()) return;
  Graphics::RenderFrame();
  Window::Swap();
}

void RenderSystem::Shutdown() {
  Graphics::Shutdown();
  Window::Close();
  Vibration::Shutdown();
  g_started = false;
}

bool RenderSystem::started() {
  return g_started;
}

}  // namespace engine
