// ViRaziBridge: the receiver of the host's DefaultResponseCallback messages, on a persistent scene object
// of the same name that Instance() makes on first use. It hands each answer to ZkCallBackManager.
//
// Nothing in the game reaches it yet, so in a normal run the object does not exist and such a message is
// dropped with the frame loop's "no such receiver" warning. Its platform stubs (timers, add-to-desktop)
// say in the log that this platform cannot do them and answer their callback with no response at once.
#pragma once

#include <string>

#include "engine/reflect/Declare.h"
#include "engine/scene/Component.h"
#include "sdk/ZkCallBackManager.h"

class ViRaziBridge : public engine::Behaviour {
  TIPTOE_CLASS(ViRaziBridge)

  static ViRaziBridge& Instance();

  void DefaultResponseCallback(const std::string& str);

  void SetTimeout(float seconds, ZkResponseCallback callback);
  void HasAddDesktop(ZkResponseCallback callback);
  void AddDesktop(ZkResponseCallback callback);
  int GetScreenWidth() { return 0; }
  int GetScreenHeight() { return 0; }
};
