#include "app/App.h"

#include <cstdlib>
#include <future>
#include <iostream>
#include <limits>
#include <memory>

#include "app/DesktopAdOverlay.h"
#include "app/automation/AutomationHost.h"
#include "app/automation/Driver.h"
#include "app/automation/Server.h"
#include "core/GameContent.h"
#include "core/GameMgr.h"
#include "engine/assets/Assets.h"
#include "engine/assets/Prefab.h"
#include "engine/assets/ProjectSettings.h"
#include "engine/assets/SceneManager.h"
#include "engine/audio/Audio.h"
#include "engine/base/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/platform/Application.h"
#include "engine/platform/DesktopHost.h"
#include "engine/platform/HostBridge.h"
#include "engine/platform/Input.h"
#include "engine/platform/UserData.h"
#include "engine/platform/Vibration.h"
#include "engine/platform/Window.h"
#include "engine/render/AnimationClock.h"
#include "engine/render/Camera.h"
#include "engine/render/Font.h"
#include "engine/render/Graphics.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Sprite.h"
#include "engine/runtime/Loop.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/UI.h"
#include "sdk/StoreFlag.h"
#include "sdk/ZkFirstScene.h"

namespace tiptoe {

namespace {

constexpr const char* kIconPicture = "textures/ui/portrait_sleep.png";

// The developer flag must be set before the launch scene starts (the store flag is set earlier still,
// before the content check reads the build profile): the game manager reads it in its Init.
void ApplyLaunchFlags(const Options& options) {
  GameMgr::developerFlag = options.developer;
}

// The driver's hooks, wired to the engine. Input: inject_pointer, inject_key, inject_text (Input's
// injection, consumed at step 2). Renderer: screen_size, screen_position (UI rectangles and the main
// camera), screenshot. Vibration: vibrations (the count since launch).
void WireDriverHooks(automation::Hooks& hooks) {
  hooks.inject_pointer = [](int id, automation::PointerAction action, float x, float y) {
    static constexpr engine::PointerAction kActions[] = {
        engine::PointerAction::Down, engine::PointerAction::Move, engine::PointerAction::Up};
    engine::Input::InjectPointer(id, kActions[static_cast<int>(action)], x, y);
  };
  hooks.inject_key = [](const std::string& key, bool down) { engine::Input::InjectKey(key, down); };
  hooks.inject_text = [](const std::string& text) { engine::Input::InjectText(text); };
  hooks.vibrations = [] { return engine::Vibration::Count(); };
  hooks.screen_size = [] {
    return std::optional<glm::ivec2>(glm::ivec2(engine::Screen::width(), engine::Screen::height()));
  };
  hooks.screen_position = [](engine::GameObject& object) -> std::optional<engine::Vector2> {
    if (auto ui = engine::UI::ScreenPosition(object)) return ui;
    const engine::Camera* camera = engine::Camera::main();
    if (!camera) return std::nullopt;
    const engine::Vector3 p = camera->WorldToScreenPoint(object.transform().position());
    if (p.z <= 0) return std::nullopt;  // behind the camera
    return engine::Vector2(p.x, p.y);
  };
  hooks.screenshot = [](const std::string& path) {
    engine::Graphics::RequestScreenshot(path, [path](bool ok, const std::string& error) {
      if (!ok) engine::Debug::LogError("screenshot " + path + ": " + error);
    });
  };
}

// A template's pictures shown when it comes to life, decoded: those of the images whose objects are
// active up to the template's root (templates themselves are kept inactive).
void DecodeShownPictures(const engine::GameObject& object) {
  if (const engine::Image* image = object.GetComponent<engine::Image>(); image && image->sprite)
    image->sprite->view().data();
  for (size_t i = 0; i < object.childCount(); ++i) {
    if (const engine::GameObject* child = object.child(i); child->activeSelf()) DecodeShownPictures(*child);
  }
}

// What the first frame needs beyond the checked content, made while the window opens: the default font's
// faces, the launch scene's pictures and the window's icon. The rest is decoded at its first upload.
void PrepareFirstFrame() {
  engine::Font::Default();
  DecodeShownPictures(
      engine::Assets::Load<engine::Prefab>(engine::ProjectSettings::Get().scenes[0].path)->root());
  engine::Assets::Load<engine::Sprite>(kIconPicture)->view().data();
}

// The title's portrait, as the installed desktop entry shows it too (see CMakeLists.txt).
void SetWindowIcon() {
  const auto* icon = engine::Assets::Load<engine::Sprite>(kIconPicture);
  const engine::TextureView pixels = icon->view();
  // Pictures are decoded when first needed: data() decodes this one if nothing did yet.
  if (!pixels.valid() || pixels.alpha_only ||
      !engine::Window::SetIcon(pixels.width, pixels.height, pixels.data()))
    engine::Debug::LogWarning(std::string("the window keeps no icon: ") + kIconPicture + " cannot be shown");
}

int RunAutomation(const Options& options, double dt) {
  std::unique_ptr<automation::TcpServer> server;
  if (options.automation_port) {
    try {
      server = std::make_unique<automation::TcpServer>(*options.automation_port);
    } catch (const std::exception& e) {
      std::cerr << "tiptoe: " << e.what() << "\n";
      return 2;
    }
  }
  // Installed before the launch scene starts: the game talks to the host from its first Awake on.
  automation::Driver driver({.frame_dt = dt, .headless = engine::Application::isHeadless()},
                            automation::AutomationHost::Install());
  WireDriverHooks(driver.hooks());
  try {
    ApplyLaunchFlags(options);
    ZkFirstScene::Initialize();
  } catch (const engine::ContentError& e) {
    std::cerr << "tiptoe: " << e.what() << "\n";
    return 1;
  }
  if (!server) return automation::ServeStdio(driver);
  std::cerr << "tiptoe: automation on 127.0.0.1:" << server->port() << "\n";
  return automation::ServeTcp(driver, *server, dt, options.frames);
}

}  // namespace

void InstallPlayServices(bool headless) {
  engine::AnimationClock::SetSource({[] { return engine::Time::deltaTime(); },
                                     [] { return engine::Time::unscaledDeltaTime(); },
                                     [] { return engine::Time::fixedDeltaTime(); }});
  engine::Audio::Install(headless);
  // The UI toolkit: canvases drawn after the cameras, pointer events at step 5 (also headless, where
  // the driver taps).
  engine::UI::Install();
  engine::Physics::Install();
  // 3D pointer events go to the nearest collider under the pointer; trigger volumes (water) do not catch
  // presses meant for what lies in them.
  engine::EventSystem::SetWorldRaycaster([](const engine::Ray& ray) -> engine::Object* {
    auto hit =
        engine::Physics::Raycast(ray.origin, ray.direction, std::numeric_limits<float>::infinity(),
                                 engine::Physics::kDefaultRaycastLayers, engine::QueryTriggers::Ignore);
    return hit ? hit->collider : nullptr;
  });
}

int RunApp(const Options& options) {
  if (options.data_dir && !engine::UserData::SetOverride(*options.data_dir)) {
    std::cerr << "tiptoe: cannot use the data folder " << *options.data_dir << "\n";
    return 2;
  }
  // A window when there is a display and GL ES; otherwise the same game headless. An explicit SDL video
  // driver (SDL_VIDEODRIVER=offscreen renders without a display) counts as a display.
  const bool has_display =
      std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY") || std::getenv("SDL_VIDEODRIVER");
  const bool want_window = !options.headless && has_display;
  if (!options.headless && !has_display) std::cerr << "tiptoe: no display; running headless\n";
  // The store flag is set before anything reads it: the build's, or --store on the desktop.
  if (options.store ? !ApplyStore(*options.store) : !ApplyBuildStore()) {
    std::cerr << "tiptoe: unknown store \"" << options.store.value_or(std::string(BuildStore())) << "\"\n";
    return 2;
  }
  // The GL driver loads on a thread of its own while SDL's video starts (Window::Open waits for it).
  if (want_window) engine::Window::PreloadDriver();
  // The content check needs neither the window nor GL. With a window to open it runs on its own thread
  // meanwhile (opening a window waits mostly on the display server and the GL driver), after loading the
  // sound library and before making what the first frame needs; its verdict is taken below, before
  // anything else starts. Headless it runs there in turn.
  std::future<void> content_checked =
      std::async(want_window ? std::launch::async : std::launch::deferred, [want_window] {
        if (want_window) engine::Audio::PreloadDevice();
        GameContent::Check();
        if (want_window) PrepareFirstFrame();
      });
  // The data folder is decided before GL starts: the linked shader programs are kept there.
  if (want_window) engine::UserData::Folder();
  engine::RenderSystemOptions render;
  render.headless = !want_window;
  if (options.window) {
    render.window.width = options.window->width;
    render.window.height = options.window->height;
    engine::Screen::SetVirtualSize(options.window->width, options.window->height);
  }
  const bool drawing = engine::InstallRenderSystem(render);
  engine::Application::SetHeadless(!drawing);
  if (want_window && !drawing) std::cerr << "tiptoe: no window or no GL ES here; running headless\n";

  try {
    content_checked.get();
    // Audio, UI and physics only once the content thread is done: it loads content they keep lists of.
    InstallPlayServices(engine::Application::isHeadless());
    if (drawing) SetWindowIcon();
    // The desktop stands in for the Android host; it answers the platform name of --store.
    engine::DesktopHostSettings host = engine::DesktopHostSettings::Load();
    if (options.store) host.platform = *options.store == "none" ? "" : *options.store;
    auto desktop = std::make_unique<engine::DesktopHost>(host);
    // A person plays the windowed game: the adverts show as overlays they can close or watch.
    if (!engine::Application::isHeadless() && !options.automation && !options.automation_port) {
      desktop->SetOverlay(std::make_shared<DesktopAdOverlay>());
    }
    engine::HostBridge::SetCurrent(std::move(desktop));
    engine::Time::SetFixedDeltaTime(engine::ProjectSettings::Get().fixedTimestep);
  } catch (const engine::ContentError& e) {
    std::cerr << "tiptoe: " << e.what() << "\n";
    return 1;
  }

  // Headless, every frame advances by the same delta, so a run is deterministic.
  const double dt = options.fixed_dt.value_or(engine::Time::kFixedFrameDelta);
  if (options.automation || options.automation_port) return RunAutomation(options, dt);

  try {
    ApplyLaunchFlags(options);
    ZkFirstScene::Initialize();
  } catch (const engine::ContentError& e) {
    std::cerr << "tiptoe: " << e.what() << "\n";
    return 1;
  }
  for (long frame = 0; !options.frames || frame < *options.frames; ++frame) {
    engine::Loop::RunFrame(dt);
    if (engine::Application::quitRequested()) break;
  }
  return 0;
}

}  // namespace tiptoe
