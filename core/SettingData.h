// The player's switches and the current level, in memory for the run (only unlocks are stored).
#pragma once

#include "engine/assets/Asset.h"
#include "engine/reflect/Declare.h"

class SettingData : public engine::DataAsset {
  TIPTOE_CLASS(SettingData)

  // Sound and vibration on. The game panel's toggle shows the inverse (on = silent).
  bool isCanShark = true;
  // The current level number, from 1.
  int Level = 1;
};
