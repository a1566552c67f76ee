// TestAAR: a debug component for checking a host build by hand: each operation asks the host for one ad
// and logs the host's answer after "------". No scene of the game uses it.
#pragma once

#include "engine/reflect/Declare.h"
#include "engine/scene/Component.h"

class TestAAR : public engine::Behaviour {
  TIPTOE_CLASS(TestAAR)

  void ShowVideo();
  void ShowInter();
  void ShowBanner();
};
