#include "app/App.h"

#include <iostream>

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
    ZkFirstScene::Initialize();
  } catch (const engine::ContentError& e) {
    std::cerr << "tiptoe: " << e.what() << "\n";
    return 1;
  }

  // Headless, every frame advances by the same delta, so a run is deterministic.
  const double dt = options.fixed_dt.value_or(engine::Time::kFixedFrameDelta);
  for (long frame = 0; !options.frames || frame < *options.frames; ++frame) {
    engine::Loop::RunFrame(dt);
    if (engine::Application::quitRequested()) break;
  }
  return 0;
}

}  // namespace tiptoe
