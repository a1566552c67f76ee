// Fuzz target: a message from the Android host (the text of onVideoEnd, DefaultResponseCallback and the
// any other method the host may name on ViRazi), delivered at step 1 of a frame as the host's would be.
// The first line of the input picks the method: "=Name" names it, anything else picks one of the two the
// host sends by its length; the rest of the input is the text.
#include <cstdint>
#include <string>

#include "GameHarness.h"
#include "engine/platform/HostMessages.h"
#include "engine/runtime/Loop.h"
#include "engine/time/Time.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Game();
  static const char* const kMethods[] = {"onVideoEnd", "DefaultResponseCallback"};
  const std::string input(reinterpret_cast<const char*>(data), size);
  const size_t newline = input.find('\n');
  const std::string pick = newline == std::string::npos ? std::string() : input.substr(0, newline);
  const std::string text = newline == std::string::npos ? input : input.substr(newline + 1);
  std::string method = kMethods[pick.size() % (sizeof kMethods / sizeof kMethods[0])];
  if (!pick.empty() && pick[0] == '=') method = pick.substr(1);  // any method name at all
  engine::HostMessages::Global().Post("ViRazi", method, text);
  engine::Loop::RunFrame(engine::Time::kFixedFrameDelta);
  fuzz::Recover();
  return 0;
}
