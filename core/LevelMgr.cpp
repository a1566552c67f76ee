/*
 * Tracks progress through the level list. Lookups of a level's data go through Current, which
 * turns the 1-based number in the settings into a list entry and logs a number that has none.
 * SetLevelIsOver unlocks the next entry, advances the number and stores a key, and
 * ReadAllLevelData turns stored keys back into unlocked levels.
 */
#include "core/LevelMgr.h"

#include "core/SettingMgr.h"
#include "engine/assets/Prefab.h"
#include "engine/base/Log.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/reflect/Class.h"

TIPTOE_REFLECT(LevelMgr, engine::Behaviour) {
  Common::ReflectSingleton(t);
  t.field("levelDatas", &LevelMgr::levelDatas);
  t.method("GetLevelPrefab", &LevelMgr::GetLevelPrefab);
  t.method("GetLeadData", &LevelMgr::GetLeadData);
  t.method("GetLevelInfo", &LevelMgr::GetLevelInfo);
  t.method("NowCurLevel", &LevelMgr::NowCurLevel);
  t.method("TurnLevel", &LevelMgr::TurnLevel);
  t.method("SetLevelIsOver", &LevelMgr::SetLevelIsOver);
  t.method("UnlockLv", &LevelMgr::UnlockLv);
  t.method("ReadAllLevelData", &LevelMgr::ReadAllLevelData);
  t.method("ResetAllLevelData", &LevelMgr::ResetAllLevelData);
  t.method("OnReset", &LevelMgr::OnReset);
}

namespace {

SettingData& Settings() {
  return *SettingMgr::Instance().Data;
}

}  // namespace

int LevelMgr::NowCurLevel() {
  return Settings().Level;
}

void LevelMgr::TurnLevel(int level) {
  Settings().Level = level;
}

LevelData* LevelMgr::Current(const char* operation) {
  const int level = NowCurLevel();
  // The lower bound is tested first, because the cast would turn a negative number into a huge
  // one. With 10 levels, 1 to 10 pass while 0 and 11 fail; an empty entry counts as missing too.
  if (level < 1 || static_cast<size_t>(level) > levelDatas.size() || !levelDatas[level - 1]) {
    engine::Debug::LogError(std::string(operation) + ": no level " + std::to_string(level) + " (there are " +
                            std::to_string(levelDatas.size()) + ")");
    return nullptr;
  }
  return levelDatas[static_cast<size_t>(level - 1)].get();
}

engine::GameObject* LevelMgr::GetLevelPrefab() {
  LevelData* level = Current("GetLevelPrefab");
  if (!level) return nullptr;
  if (!level->Prefab) {
    engine::Debug::LogError("GetLevelPrefab: level " + level->name() + " has no template");
    return nullptr;
  }
  return &engine::Instantiate(*level->Prefab);
}

LeadData* LevelMgr::GetLeadData() {
  LevelData* level = Current("GetLeadData");
  return level ? level->leadData.get() : nullptr;
}

std::string LevelMgr::GetLevelInfo() {
  LevelData* level = Current("GetLevelInfo");
  return level ? level->Info : std::string();
}

void LevelMgr::SetLevelIsOver() {
  const int level = NowCurLevel();
  const int count = static_cast<int>(levelDatas.size());
  // The number counts from 1 and the list from 0, so entry [level] is already the next level:
  // after level 3 of 10, entry 3 is level 4. Level 10 has no entry after it, hence the strict
  // comparison.
  if (level >= 1 && level < count) {
    LevelData& next = *levelDatas[static_cast<size_t>(level)];
    next.IsLock = false;
    Settings().Level = level + 1;
    engine::PlayerPrefs::SetInt(next.name(), 1);
  } else {
    // The last level (or a number off the list through the developer jump) goes back to the first.
    Settings().Level = 1;
  }
}

void LevelMgr::UnlockLv(const std::string& lvname) {
  // The name is not checked against the list: one that no level bears is stored but unlocks
  // nothing.
  engine::PlayerPrefs::SetInt(lvname, 1);
  ReadAllLevelData();
}

void LevelMgr::ReadAllLevelData() {
  for (const auto& level : levelDatas) {
    if (level && engine::PlayerPrefs::HasKey(level->name())) level->IsLock = false;
  }
}

void LevelMgr::ResetAllLevelData() {
  // Stored keys survive this, so a later ReadAllLevelData opens those levels again.
  for (size_t i = 1; i < levelDatas.size(); ++i) {
    if (levelDatas[i]) levelDatas[i]->IsLock = true;
  }
}

void LevelMgr::OnReset() {
  Settings().Level = 1;
}
