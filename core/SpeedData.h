// Noise meter tuning: how much a frame's drag distance fills it, and how fast it drains per second.
#pragma once

#include "engine/assets/Asset.h"
#include "engine/reflect/Declare.h"

class SpeedData : public engine::DataAsset {
  TIPTOE_CLASS(SpeedData)

  float speed = 0.5f;
  float damp = 0.5f;
};
