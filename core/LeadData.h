// A level's tutorial: the steps shown when it starts and the steps shown after it is won.
#pragma once

#include <string>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/reflect/Declare.h"
#include "engine/render/Sprite.h"

// One tutorial step: the character portrait, the text and an optional picture.
struct LeadDataBase {
  TIPTOE_RECORD(LeadDataBase)
  engine::Ref<engine::Sprite> Human;
  std::string Text;
  engine::Ref<engine::Sprite> image;
};

class LeadData : public engine::DataAsset {
  TIPTOE_CLASS(LeadData)

  std::vector<LeadDataBase> GameStart;
  std::vector<LeadDataBase> GameOver;
};
