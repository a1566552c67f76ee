// ViRaziBehaviour: the receiver of the host's rewarded-video answer. It sits on the persistent scene
// object "ViRazi" (the launch scene makes it), where the host's message onVideoEnd arrives as text:
//
//   HostMessages::Global().Post("ViRazi", "onVideoEnd", "1");   // delivered at the next frame
//
// The text must be a decimal integer; anything else is logged as an error and the pending video is left
// as it was.
#pragma once

#include <string>

#include "engine/reflect/Declare.h"
#include "engine/scene/Component.h"

class ViRaziBehaviour : public engine::Behaviour {
  TIPTOE_CLASS(ViRaziBehaviour)

  void onVideoEnd(const std::string& result);
};
