/*
 * Builds the data assets and the panel hierarchy that the panel tests run on. The fixture's SetUp
 * calls BuildData first; Launch then hands those assets to the managers, calls BuildCanvas and
 * adds UIMgr last, so the panels and their keys exist before the manager is given the canvas. The
 * fixture's unique_ptr members own the assets, while tutorial steps, levels and managers are given
 * pointers to them, so the owners have to stay in place as long as the scene uses them.
 */
#include "PanelsTestSupport.h"

#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "ui/CommonButton.h"

namespace panels_test {

// Builds in order of reference: pictures, then the tutorials that show them, then the levels that
// point at the tutorials.
void PanelsTest::BuildData() {
  settings_ = std::make_unique<SettingData>();
  speed_ = std::make_unique<SpeedData>();
  // With both at 1, a step's growth equals the drag and its fall equals the frame time, which
  // keeps expected meter values easy to work out.
  speed_->speed = 1.0f;
  speed_->damp = 1.0f;
  info_ = std::make_unique<InfoData>();
  info_->RetrunInfo = "确定返回关卡列表吗？";
  info_->VideoInfo = "观看视频解锁关卡";
  info_->QuitInfo = "确定退出游戏吗？";

  for (const char* name : {"human", "picture"}) {
    pictures_.push_back(std::make_unique<engine::Sprite>());
    pictures_.back()->set_name(name);
  }
  // The sprites live on the heap, so these pointers hold even if the vector grows.
  engine::Sprite* human = pictures_[0].get();
  engine::Sprite* picture = pictures_[1].get();
  // Level 1 teaches: three opening steps (the second without a picture) and three closing ones. Level 2
  // has a tutorial asset with no steps; level 3 none at all.
  auto lead = std::make_unique<LeadData>();
  lead->GameStart = {{human, "拖动手脚", picture}, {human, "别太吵", nullptr}, {human, "走到门口", picture}};
  lead->GameOver = {{human, "过关了", nullptr}, {human, "真安静", picture}, {human, "下一关", nullptr}};
  leads_.push_back(std::move(lead));
  leads_.push_back(std::make_unique<LeadData>());
  for (int i = 1; i <= 3; ++i) {
    auto level = std::make_unique<LevelData>();
    level->set_name("Level0" + std::to_string(i));
    level->Index = i;
    level->Info = "提示 " + std::to_string(i);
    level->IsLock = i != 1;
    // Level 1 takes leads_[0] and level 2 takes leads_[1]; level 3 is left without one.
    if (i <= 2) level->leadData = leads_[static_cast<size_t>(i - 1)].get();
    levels_.push_back(std::move(level));
  }
}

void PanelsTest::BuildCanvas() {
  BuildPanelRoots([this](const std::string& name, GameObject& root) {
    // The key names must match what each panel looks up, letter for letter: this panel has
    // "TurnBtn" but EditorPanel has "TrunBtn".
    if (name == "GamePanel") {
      Keyed<engine::Slider>(root, "Slider");
      Keyed<engine::Toggle>(root, "Shark");
      Keyed<CommonButton>(root, "Restart");
      Keyed<engine::Text>(root, "Info");
      Keyed<engine::Text>(root, "Level");
      Keyed<CommonButton>(root, "Return");
      Keyed<CommonButton>(root, "Delete");
      Keyed<CommonButton>(root, "TurnBtn");
    } else if (name == "WindowPanel") {
      root.AddComponent<engine::CanvasGroup>();
      Keyed<CommonButton>(root, "Confirm");
      Keyed<CommonButton>(root, "Cancel");
      Keyed<engine::Text>(root, "Info");
      Keyed<CommonButton>(root, "X");
      KeyedObject(root, "Video");
    } else if (name == "LeadPanel") {
      Keyed<engine::Image>(root, "HumanImage");
      Keyed<engine::Text>(root, "Text");
      Keyed<engine::Image>(root, "Image");
      Keyed<CommonButton>(root, "Button");
    } else if (name == "SettingPanel") {
      Keyed<engine::Slider>(root, "damp").set_maxValue(5);
      Keyed<engine::Text>(root, "Dampvalue");
      Keyed<engine::Slider>(root, "speed").set_maxValue(5);
      Keyed<engine::Text>(root, "Speedvalue");
    } else if (name == "EditorPanel") {
      Keyed<CommonButton>(root, "SettingBtn");
      Keyed<engine::InputField>(root, "ChangeLevel").contentType =
          engine::InputField::ContentType::IntegerNumber;
      Keyed<CommonButton>(root, "TrunBtn");
      Keyed<CommonButton>(root, "ResetBtn");
    }
    // Runs after the standard keys are made, so a test can remove or change them, and also for the
    // roots left bare. The check is needed because calling an empty std::function throws.
    if (author_canvas_) author_canvas_(name, root);
  });
}

}  // namespace panels_test
