/*
 * Boots the whole game headless in this process and hands out the automation driver that steps it.
 * Game() runs Start() on the first call and keeps the driver for the rest of the process, so state
 * changed by one input can carry over to the next. Recover() clears a quit request between inputs.
 */
#include "GameHarness.h"

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>

#include "app/App.h"
#include "app/automation/AutomationHost.h"
#include "core/GameContent.h"
#include "engine/assets/ProjectSettings.h"
#include "engine/base/Log.h"
#include "engine/platform/Application.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/platform/UserData.h"
#include "engine/render/RenderSystem.h"
#include "engine/runtime/Loop.h"
#include "engine/time/Time.h"
#include "sdk/StoreFlag.h"
#include "sdk/ZkFirstScene.h"

namespace fuzz {

namespace {

std::unique_ptr<tiptoe::automation::Driver> Start() {
  engine::Log::SetEcho(false);
  char folder[] = "/tmp/tiptoe-fuzz-XXXXXX";
  // mkdtemp fills in the XXXXXX in place, so folder has to be a writable array. The override comes
  // before the services start, so they find the temporary folder already set.
  if (!mkdtemp(folder) || !engine::UserData::SetOverride(folder)) std::abort();
  engine::RenderSystemOptions render;
  render.headless = true;
  engine::InstallRenderSystem(render);
  engine::Application::SetHeadless(true);
  tiptoe::InstallPlayServices(true);
  if (!ApplyBuildStore()) std::abort();
  GameContent::Check();
  engine::Time::SetFixedDeltaTime(engine::ProjectSettings::Get().fixedTimestep);
  auto driver = std::make_unique<tiptoe::automation::Driver>(
      tiptoe::automation::Driver::Settings{.frame_dt = engine::Time::kFixedFrameDelta, .headless = true},
      tiptoe::automation::AutomationHost::Install());
  ZkFirstScene::Initialize();
  driver->HandleLine(R"({"cmd": "step", "frames": 2})");
  return driver;
}

}  // namespace

tiptoe::automation::Driver& Game() {
  static std::unique_ptr<tiptoe::automation::Driver> driver = Start();
  return *driver;
}

void Recover() {
  engine::Application::ResetQuit();
}

}  // namespace fuzz
