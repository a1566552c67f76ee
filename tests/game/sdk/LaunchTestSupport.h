// The fixture of the launch scene and consent tests: a fresh process (AdsTest) with a preference store
// of its own, a phone-shaped screen, no frame hooks, timers or tweens left from other tests, and the real
// assets folder, so the scenes and templates are the game's own.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "AdsTestSupport.h"
#include "engine/assets/Assets.h"
#include "engine/assets/Prefab.h"
#include "engine/assets/SceneManager.h"
#include "engine/platform/Application.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/platform/Window.h"
#include "engine/runtime/Loop.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/time/Timers.h"
#include "engine/time/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/UI.h"

namespace launch_test {

class LaunchTest : public ads_test::AdsTest {
 protected:
  void SetUp() override {
    AdsTest::SetUp();
    Quiet();
    engine::Screen::SetVirtualSize(540, 960);
    engine::PlayerPrefs::Close();
    ASSERT_TRUE(engine::PlayerPrefs::Open(prefs_.path()));
  }
  void TearDown() override {
    Quiet();
    engine::World::Reset();
    engine::PlayerPrefs::Close();
    engine::Application::ResetQuit();
    AdsTest::TearDown();
  }
  static void Quiet() {
    engine::Loop::RemoveAllHooks();
    engine::UI::Reset();
    engine::Timers::CancelAll();
    engine::Tween::KillAll();
  }

  static void RunFrames(int frames) {
    for (int i = 0; i < frames; ++i)
      engine::Loop::RunFrame(engine::Time::kFixedFrameDelta);
  }

  // A live copy of the template at a resources path ("zk/prefab/authorize").
  static engine::GameObject& Open(const std::string& path) {
    const auto* prefab = engine::Resources::Load<engine::Prefab>(path);
    if (!prefab) throw std::runtime_error("no template " + path);
    return engine::Instantiate(*prefab);
  }

  // The object at `path` below `root`; fails the test when there is none.
  static engine::GameObject& Part(const engine::GameObject& root, const std::string& path) {
    engine::Transform* found = root.transform().Find(path);
    if (!found) throw std::runtime_error(root.name() + " has no " + path);
    return found->gameObject();
  }
  static void Press(const engine::GameObject& root, const std::string& path) {
    auto* button = Part(root, path).GetComponent<engine::Button>();
    if (!button) throw std::runtime_error(path + " is not a button");
    button->Press();
  }

  static std::string ActiveScene() { return engine::SceneManager::GetActiveScene().name(); }

  engine::platform_test::TempFolder prefs_;
};

}  // namespace launch_test
