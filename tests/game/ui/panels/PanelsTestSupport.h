// Test support for the HUD, window, tutorial and developer panels: the game UI fixture's scene with this
// suite's data assets (three levels, tutorials, pictures) and panel roots (the panels of this suite with
// every key they look up, the others bare); rewarded videos wait for an answer that the test gives
// (Video).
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
#include "game/ui/GameUiFixture.h"
#include "play/PropBase.h"
#include "sdk/ViRaziBehaviour.h"
#include "ui/UIMgr.h"

namespace panels_test {

using engine::GameObject;

class PanelsTest : public game_ui_test::GameUiTest {
 protected:
  void SetUp() override {
    GameUiTest::SetUp();
    StartServices();
    BuildData();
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

  // Tests may leave out or change keys of a panel before Launch through this hook.
  std::function<void(const std::string& panel, GameObject& root)> author_canvas_;

  void BuildCanvas();
  void BuildData();

  std::unique_ptr<SpeedData> speed_;
  std::vector<std::unique_ptr<engine::Sprite>> pictures_;
};

}  // namespace panels_test
