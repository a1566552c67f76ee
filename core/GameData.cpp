// Registration of the game's data assets.
#include "core/InfoData.h"
#include "core/LeadData.h"
#include "core/LevelData.h"
#include "core/SettingData.h"
#include "core/SpeedData.h"
#include "engine/reflect/Class.h"

// The strings are the names the fields are registered under, so renaming a C++ member does not
// change them. Prefab may be unset: GameContent::Check skips such a level.
TIPTOE_REFLECT(LevelData, engine::DataAsset) {
  t.field("Index", &LevelData::Index);
  t.field("Info", &LevelData::Info);
  t.field("Prefab", &LevelData::Prefab);
  t.field("IsLock", &LevelData::IsLock);
  t.field("leadData", &LevelData::leadData);
}

// Registered with void where the others name engine::DataAsset, so it has no registered base.
TIPTOE_REFLECT(LeadDataBase, void) {
  t.field("Human", &LeadDataBase::Human);
  t.field("Text", &LeadDataBase::Text);
  t.field("image", &LeadDataBase::image);
}

TIPTOE_REFLECT(LeadData, engine::DataAsset) {
  t.field("GameStart", &LeadData::GameStart);
  t.field("GameOver", &LeadData::GameOver);
}

// AudioMgr::SoundAllowed reads isCanShark before it lets a sound request through.
TIPTOE_REFLECT(SettingData, engine::DataAsset) {
  t.field("isCanShark", &SettingData::isCanShark);
  t.field("Level", &SettingData::Level);
}

TIPTOE_REFLECT(SpeedData, engine::DataAsset) {
  t.field("speed", &SpeedData::speed);
  t.field("damp", &SpeedData::damp);
}

// A lookup by name has to use the spelling RetrunInfo, as registered here.
TIPTOE_REFLECT(InfoData, engine::DataAsset) {
  t.field("RetrunInfo", &InfoData::RetrunInfo);
  t.field("DeleteInfo", &InfoData::DeleteInfo);
  t.field("VideoInfo", &InfoData::VideoInfo);
  t.field("QuitInfo", &InfoData::QuitInfo);
  t.field("TurnInfo", &InfoData::TurnInfo);
}
