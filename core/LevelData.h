// One level: its number on the level list, its hint, its scene content, its lock and its tutorial.
#pragma once

#include <string>

#include "engine/assets/Asset.h"
#include "engine/assets/Prefab.h"
#include "engine/reflect/Declare.h"

class LeadData;

class LevelData : public engine::DataAsset {
  TIPTOE_CLASS(LevelData)

  int Index = 0;
  std::string Info;
  engine::Ref<engine::Prefab> Prefab;
  bool IsLock = true;
  engine::Ref<LeadData> leadData;
};
