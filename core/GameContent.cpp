#include "core/GameContent.h"

#include <string>

#include "core/LevelData.h"
#include "core/LevelMgr.h"
#include "engine/assets/Assets.h"
#include "engine/assets/Prefab.h"
#include "engine/assets/ProjectSettings.h"
#include "play/ContentCheck.h"
#include "sdk/LabelServer.h"
#include "sdk/ZkAdParams.h"
#include "sdk/ZkPrivacyData.h"

namespace GameContent {

void Check() {
  const engine::ProjectSettings& settings = engine::ProjectSettings::Get();
  if (settings.scenes.size() < 2)
    throw engine::ContentError("project.json: /scenes: needs the launch and the game scene");
  std::string faults;
  for (const engine::SceneEntry& scene : settings.scenes) {
    const auto* prefab = engine::Assets::Load<engine::Prefab>(scene.path);
    // A level that lacks a part its play components need loads fine but cannot be played as authored.
    for (const LevelMgr* levels : prefab->root().GetComponentsInChildren<LevelMgr>(true)) {
      for (const engine::Ref<LevelData>& level : levels->levelDatas) {
        if (!level || !level->Prefab) continue;
        for (const std::string& fault : PlayContent::Check(level->Prefab->root()))
          faults += (faults.empty() ? "" : "\n") + level->Prefab->path() + ": " + fault;
      }
    }
  }
  if (!faults.empty()) throw engine::ContentError(faults);
  // The consent templates and the agreement texts are loaded only when a store asks for consent; a broken
  // one must stop the start-up here, not leave a player on the splash.
  for (const char* consent : {"resources/zk/prefab/authorize.json", "resources/zk/prefab/privacy.json"})
    engine::Assets::Load<engine::Prefab>(consent);
  const char* texts = "resources/zk/cfg/privacy.json";
  ZkPrivacyData::Parse(engine::Assets::Load<engine::TextAsset>(texts)->text, texts);
  ZkAdParams::CheckProfiles();
  LabelServer::Load();
}

}  // namespace GameContent
