// LevelMgr: the ordered list of levels, which one is current, which are unlocked, and how finishing a
// level moves progress on. Unlocks are the only state that outlives the run: one preference key per
// unlocked level, named after the level's data asset, value 1 (only the key's presence counts).
//
// The current level number L lives in SettingData (SettingMgr::Instance().Data->Level), counted from 1;
// level L is list entry L − 1.
#pragma once

#include <string>
#include <vector>

#include "common/MonoSingleton.h"
#include "core/LeadData.h"
#include "core/LevelData.h"

namespace engine {
class GameObject;
}

class LevelMgr : public Common::MonoSingleton<LevelMgr> {
  TIPTOE_CLASS(LevelMgr)

  std::vector<engine::Ref<LevelData>> levelDatas;

  // A new instance of level L's template. None (and an error line) when L is outside the list or the
  // level has no template — only the developer panel's jump can set such an L.
  engine::GameObject* GetLevelPrefab();
  LeadData* GetLeadData();
  std::string GetLevelInfo();
  int NowCurLevel();
  void TurnLevel(int level);
  // Finishes level L: the next level is unlocked (in memory and in the store) and made current; after
  // the last level the player goes back to level 1 and nothing is unlocked.
  void SetLevelIsOver();
  void UnlockLv(const std::string& lvname);
  // Every level whose key is stored shows unlocked. Never locks a level.
  void ReadAllLevelData();
  // Locks every level but the first; the store is not touched.
  void ResetAllLevelData();
  void OnReset() override;

  void Start() override { ReadAllLevelData(); }

 private:
  // Level L's data, or none (with an error line) when L is outside the list.
  LevelData* Current(const char* operation);
};
