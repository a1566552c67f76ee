// The texts of the confirmation windows.
#pragma once

#include <string>

#include "engine/assets/Asset.h"
#include "engine/reflect/Declare.h"

// Plain strings without defaults, so a text that is never set reads as empty.
class InfoData : public engine::DataAsset {
  TIPTOE_CLASS(InfoData)

  std::string RetrunInfo;
  std::string DeleteInfo;
  std::string VideoInfo;
  std::string QuitInfo;
  std::string TurnInfo;
};
