// Test support for the HUD, window, tutorial and developer panels: a game scene built in code — the data
// assets, three levels, the managers, and a canvas with the ten panel roots (the panels of this suite
// with every key they look up, the others bare) — over the ad door of the sdk tests, so rewarded videos
// wait for an answer that the test gives (Video).
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "common/ReferenceCollector.h"
#include "core/AudioMgr.h"
#include "core/EventMgr.h"
#include "core/GameMgr.h"
#include "core/LevelMgr.h"
#include "core/SettingMgr.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/platform/Vibration.h"
#include "engine/platform/Window.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UI.h"
#include "game/sdk/AdsTestSupport.h"
#include "play/PropBase.h"
#include "sdk/ViRaziBehaviour.h"
#include "ui/UIMgr.h"

namespace panels_test {

using engine::GameObject;

class PanelsTest : public ads_test::AdsTest {
 protected:
  void SetUp() override {
    AdsTest::SetUp();
    engine::Screen::SetVirtualSize(540, 960);
    engine::PlayerPrefs::Close();
    ASSERT_TRUE(engine::PlayerPrefs::Open(folder_.path()));
    engine::Vibration::ResetCount();
    GameObject& receiver = GameObject::Create("ViRazi");
    receiver.AddComponent<ViRaziBehaviour>();
    engine::World::Get().DontDestroyOnLoad(receiver);
    StartLikeTheLaunchScene();
    BuildData();
  }
  void TearDown() override {
    engine::World::Reset();
    engine::PlayerPrefs::Close();
    AdsTest::TearDown();
  }

  // The managers and the canvas, as the game scene has them, then the first frame's Start steps.
  void Launch(bool developer = false) {
    Manager<SettingMgr>("SettingMgr", [this](SettingMgr& m) {
      m.Data = settings_.get();
      m.speedData = speed_.get();
      m.info = info_.get();
    });
    Manager<LevelMgr>("LevelMgr", [this](LevelMgr& m) {
      for (const auto& level : levels_)
        m.levelDatas.emplace_back(level.get());
    });
    Manager<AudioMgr>("AudioMgr",
                      [](AudioMgr& m) { m.bgm = &m.gameObject().AddComponent<engine::AudioSource>(); });
    Manager<EventMgr>("EventMgr", [](EventMgr&) {});
    Manager<GameMgr>("GameMgr", [developer](GameMgr& m) { m.isOpenSetting = developer; });
    BuildCanvas();
    Manager<UIMgr>("UIMgr", [this](UIMgr& m) { m.canvas = canvas_->GetComponent<engine::Canvas>(); });
    engine::World::Get().RunStart();
    ClearLog();
    host().ClearCalls();
  }

  // A manager on its own object, its authored fields set before it registers.
  template <class M, class F>
  static M& Manager(const std::string& name, F author) {
    GameObject& holder = GameObject::Create(name);
    holder.SetActive(false);
    M& manager = holder.AddComponent<M>();
    author(manager);
    holder.SetActive(true);
    return manager;
  }

  // The host's answer to the pending rewarded video: rewarded, or closed early.
  static void Video(bool rewarded) {
    ASSERT_TRUE(engine::World::Get().SendMessage("ViRazi", "onVideoEnd", rewarded ? "1" : "3"));
  }
  // The placements of the rewarded videos asked for so far.
  std::vector<std::string> VideoTags() const {
    std::vector<std::string> tags;
    for (const engine::HostCall& call : Calls()) {
      if (call.method == "gameEvent" && !call.args.empty() && call.args[0].rfind("reward_", 0) == 0) {
        tags.push_back(call.args[0].substr(7));
      }
    }
    return tags;
  }

  // A noisy prop of the running level, as GameMgr collects them.
  GameObject& AddProp(const std::string& name) {
    GameObject& prop = GameObject::Create(name);
    prop.AddComponent<engine::AudioSource>();
    PropBase& noisy = prop.AddComponent<PropBase>();
    noisy.Value = 0.2f;
    game().Props.emplace_back(&noisy);
    return prop;
  }
  // Whether the host was asked for an interstitial of this kind ("showInter", "showOtherInter").
  bool Asked(const std::string& method) const {
    for (const engine::HostCall& call : Calls()) {
      if (call.method == method) return true;
    }
    return false;
  }

  static UIMgr& ui() { return UIMgr::Instance(); }
  static GameMgr& game() { return GameMgr::Instance(); }

  // --- the canvas ---
  GameObject& PanelRoot(const std::string& name, bool group = false) {
    GameObject& root = engine::UI::CreateElement(name, canvas_->transform());
    root.AddComponent<Common::ReferenceCollector>();
    if (group) root.AddComponent<engine::CanvasGroup>();
    return root;
  }
  static GameObject& KeyedObject(GameObject& root, const std::string& key) {
    GameObject& child = engine::UI::CreateElement(key, root.transform());
    root.GetComponent<Common::ReferenceCollector>()->data.push_back({key, &child});
    return child;
  }
  template <class C>
  static C& Keyed(GameObject& root, const std::string& key) {
    return KeyedObject(root, key).AddComponent<C>();
  }

  // Tests may leave out or change keys of a panel before Launch through this hook.
  std::function<void(const std::string& panel, GameObject& root)> author_canvas_;

  void BuildCanvas();
  void BuildData();

  engine::platform_test::TempFolder folder_;
  GameObject* canvas_ = nullptr;
  std::unique_ptr<SettingData> settings_;
  std::unique_ptr<SpeedData> speed_;
  std::unique_ptr<InfoData> info_;
  std::vector<std::unique_ptr<LevelData>> levels_;
  std::vector<std::unique_ptr<LeadData>> leads_;
  std::vector<std::unique_ptr<engine::Sprite>> pictures_;
};

}  // namespace panels_test
