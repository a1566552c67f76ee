// Fuzz target: the label configuration's three remote documents as a server (or anyone between it and the
// player) may send them. The input holds up to three replies separated by a record separator byte (0x1e):
// the location, the region list and the label document, delivered in that order to a fresh client;
// missing ones repeat the last. Then every switch and setting the documents name is asked for.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "sdk/ViRaziUtilLoader.h"

namespace {

class ScriptedTransport : public LabelTransport {
 public:
  void Get(const std::string&, Done done) override { pending.push_back(std::move(done)); }
  std::vector<Done> pending;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool quiet = (engine::Log::SetEcho(false), true);
  (void)quiet;
  const std::string input(reinterpret_cast<const char*>(data), size);
  std::vector<std::string> replies;
  for (size_t start = 0;;) {
    const size_t end = input.find('\x1e', start);
    replies.push_back(input.substr(start, end == std::string::npos ? end : end - start));
    if (end == std::string::npos || replies.size() == 3) break;
    start = end + 1;
  }
  auto transport = std::make_unique<ScriptedTransport>();
  ScriptedTransport* net = transport.get();
  ViRaziUtilLoader loader(std::move(transport), LabelServer{"account.test.example", "res.test.example"},
                          [] { return std::int64_t{1700000000000}; });
  LabelSwitchTable table;
  loader.SetTableListener([&table](const LabelSwitchTable& t) { table = t; });
  loader.initLabel("tiptoe_default");
  for (size_t i = 0; i < net->pending.size(); ++i)
    net->pending[i]({200, replies[std::min(i, replies.size() - 1)], ""});
  for (const auto& [name, value] : table.switches)
    loader.gGB(name);
  for (const auto& [name, value] : table.values) {
    try {
      loader.gGN(name, 3);
    } catch (const std::logic_error&) {
      // A setting that is not a decimal integer, or does not fit an int: the caller's to handle.
    }
  }
  loader.gGB("showBox");
  return 0;
}
