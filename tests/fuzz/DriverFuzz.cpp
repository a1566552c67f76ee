// Fuzz target: one automation request line, as a test, a bot or anyone on the automation port sends it,
// to the running game. Whatever the line, the driver answers with one line of JSON and the game runs on.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "GameHarness.h"
#include "engine/reflect/JsonText.h"

namespace {

// Time moves only through requests: a request for many frames is cut to a few, so one input stays quick.
std::string Quick(const std::string& line) {
  try {
    engine::Json request = engine::ParseJson(line);
    if (!request.is_object()) return line;
    bool changed = false;
    for (const char* key : {"frames", "seconds"}) {
      if (request.contains(key) && request[key].is_number() && !(request[key].get<double>() <= 3)) {
        request[key] = 3;
        changed = true;
      }
    }
    return changed ? request.dump() : line;
  } catch (const engine::ReadError&) {
    return line;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  tiptoe::automation::Driver& driver = fuzz::Game();
  const std::string line(reinterpret_cast<const char*>(data), size);
  const std::string answer = driver.HandleLine(Quick(line));
  const engine::Json response = engine::ParseJson(answer);  // throws (and so fails) on a broken answer
  if (!response.is_object() || !response.contains("ok") || answer.find('\n') != std::string::npos)
    std::abort();
  fuzz::Recover();
  return 0;
}
