// A driver on a clean process state for each test: an empty world, a fresh clock, the game's content
// folder, a preference store in a temporary folder, the automation host as the bridge, and input hooks
// that record what reaches them (with the frame it reached them in).
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/automation/AutomationHost.h"
#include "app/automation/Driver.h"
#include "engine/assets/Assets.h"
#include "engine/assets/ProjectSettings.h"
#include "engine/base/Log.h"
#include "engine/platform/Application.h"
#include "engine/platform/HostBridge.h"
#include "engine/platform/HostMessages.h"
#include "engine/platform/PlatformTestSupport.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"

namespace tiptoe::automation::testing {

using engine::Json;

struct Delivered {
  std::string what;  // "pointer 0 down 10 20", "key u down", "text 你好"
  int frame;

  bool operator==(const Delivered&) const = default;
};

class DriverTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetProcess();
    ASSERT_TRUE(engine::PlayerPrefs::Open(folder_.path()));
    host_ = AutomationHost::Install();
    driver_ = std::make_unique<Driver>(Driver::Settings{}, host_);
    Hooks& hooks = driver_->hooks();
    hooks.inject_pointer = [this](int id, PointerAction action, float x, float y) {
      static const char* names[] = {"down", "move", "up"};
      Record("pointer " + std::to_string(id) + " " + names[static_cast<int>(action)] + " " + Num(x) + " " +
             Num(y));
    };
    hooks.inject_key = [this](const std::string& key, bool down) {
      Record("key " + key + (down ? " down" : " up"));
    };
    hooks.inject_text = [this](const std::string& text) { Record("text " + text); };
  }

  void TearDown() override {
    driver_.reset();
    ResetProcess();
  }

  static void ResetProcess() {
    engine::World::Reset();
    engine::Assets::UnloadAll();
    engine::Assets::SetRoot(TIPTOE_ASSETS_DIR);
    engine::ProjectSettings::Set(nullptr);
    engine::Time::Reset();
    engine::Application::ResetQuit();
    engine::HostMessages::Global().Drain([](const engine::HostMessage&) {});
    engine::HostBridge::SetCurrent(nullptr);
    engine::PlayerPrefs::Close();
    engine::Log::ClearHistory();
  }

  // The response to one request line, parsed.
  Json AskLine(const std::string& line) { return Json::parse(driver_->HandleLine(line)); }
  Json Ask(const Json& request) { return AskLine(request.dump()); }

  // The result of a request that must succeed.
  Json Ok(const Json& request) {
    const Json response = Ask(request);
    EXPECT_EQ(response.value("ok", false), true) << request.dump() << " → " << response.dump();
    return response.value("result", Json());
  }
  // The error of a request that must fail.
  std::string Error(const Json& request) {
    const Json response = Ask(request);
    EXPECT_EQ(response.value("ok", true), false) << request.dump() << " → " << response.dump();
    return response.value("error", std::string());
  }

  static std::string Num(float v) {
    std::string s = std::to_string(v);
    s.erase(s.find_last_not_of('0') + 1);
    if (s.back() == '.') s.pop_back();
    return s;
  }
  void Record(std::string what) { delivered_.push_back({std::move(what), engine::Time::frameCount()}); }

  engine::platform_test::TempFolder folder_;
  std::shared_ptr<AutomationHost> host_;
  std::unique_ptr<Driver> driver_;
  std::vector<Delivered> delivered_;
};

}  // namespace tiptoe::automation::testing
