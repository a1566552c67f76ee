#include "app/App.h"

#include <iostream>
#include <memory>

#include "app/automation/AutomationHost.h"
#include "app/automation/Driver.h"
#include "app/automation/Server.h"
#include "engine/assets/Assets.h"
#include "engine/assets/Prefab.h"
#include "engine/assets/ProjectSettings.h"
#include "engine/assets/SceneManager.h"
#include "engine/platform/Application.h"
#include "engine/platform/DesktopHost.h"
#include "engine/platform/HostBridge.h"
#include "engine/platform/Log.h"
#include "engine/platform/UserData.h"
#include "engine/runtime/Loop.h"
#include "engine/time/Time.h"
#include "sdk/StoreFlag.h"
#include "sdk/ZkAdParams.h"
#include "sdk/ZkFirstScene.h"

namespace tiptoe {

namespace {

// The store flag and the developer flag must be set before the launch scene starts. The flags they set
// belong to the publishing layer (ApplyStore) and to the game manager, which are not in this build yet.
void ApplyLaunchFlags(const Options& options) {
  if (options.store)
    std::cerr << "tiptoe: --store " << *options.store << ": no store flags in this build yet\n";
  if (options.developer) std::cerr << "tiptoe: --developer: no developer mode in this build yet\n";
}

// What the driver reaches in modules that are wired in as they land. An empty hook makes its commands
// answer that this build lacks the module. Input: inject_pointer, inject_key, inject_text (Input's
// injection, consumed at step 2). Renderer: screen_size, screen_position (UI rectangles and the main
// camera), screenshot. Vibration: vibrations (the count since launch).
void WireDriverHooks(automation::Hooks& hooks) {
  (void)hooks;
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

void CheckContent() {
  const engine::ProjectSettings& settings = engine::ProjectSettings::Get();
  if (settings.scenes.size() < 2)
    throw engine::ContentError("project.json: /scenes: needs the launch and the game scene");
  for (const engine::SceneEntry& scene : settings.scenes)
    engine::Assets::Load<engine::Prefab>(scene.path);
}

int RunApp(const Options& options) {
  if (options.data_dir && !engine::UserData::SetOverride(*options.data_dir)) {
    std::cerr << "tiptoe: cannot use the data folder " << *options.data_dir << "\n";
    return 2;
  }
  engine::Application::SetHeadless(true);
  if (!options.headless) {
    std::cerr << "tiptoe: this build has no window yet; running headless\n";
  }

  // The store flag is set before anything reads it: the build's, or --store on the desktop.
  if (options.store ? !ApplyStore(*options.store) : !ApplyBuildStore()) {
    std::cerr << "tiptoe: unknown store \"" << options.store.value_or(std::string(BuildStore())) << "\"\n";
    return 2;
  }

  try {
    CheckContent();
    // The desktop stands in for the Android host; it answers the platform name of --store.
    engine::DesktopHostSettings host = engine::DesktopHostSettings::Load();
    if (options.store) host.platform = *options.store == "none" ? "" : *options.store;
    engine::HostBridge::SetCurrent(std::make_unique<engine::DesktopHost>(host));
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
