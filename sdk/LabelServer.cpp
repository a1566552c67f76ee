/*
 * Reads the two download hosts from the build's settings and lets Load return them only if both
 * pass IsServerHost. The URL builders join the hosts into addresses without escaping, so they
 * depend on that check.
 */
#include "sdk/LabelServer.h"

#include "engine/assets/Assets.h"
#include "engine/platform/Settings.h"
#include "engine/reflect/Class.h"

bool IsServerHost(const std::string& host) {
  // Only the first colon splits: "a:1:2" leaves "1:2" as the port, which fails the digit test.
  const size_t colon = host.find(':');
  const std::string name = host.substr(0, colon);
  if (name.empty() || name.size() > 253) return false;
  size_t label = 0;  // length of the current dot-separated part
  for (size_t i = 0; i < name.size(); ++i) {
    const char c = name[i];
    if (c == '.') {
      // The zero test comes first, so name[i - 1] is not read for a leading dot. It also refuses
      // "a..b".
      if (label == 0 || name[i - 1] == '-') return false;
      label = 0;
    } else if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || (c == '-' && label > 0)) {
      if (++label > 63) return false;
    } else {
      return false;
    }
  }
  // The last part has no dot after it to trigger the check above; a trailing dot ends up here with
  // length 0.
  if (label == 0 || name.back() == '-') return false;
  if (colon == std::string::npos) return true;
  const std::string port = host.substr(colon + 1);
  // At most five digits keeps std::stoi from overflowing, and barring a leading zero rules out
  // port 0.
  if (port.empty() || port.size() > 5 || port[0] == '0') return false;
  for (const char c : port) {
    if (c < '0' || c > '9') return false;
  }
  return std::stoi(port) <= 65535;
}

LabelServer LabelServer::Load() {
  LabelServer server;
  engine::ReadSettingsFile(
      engine::Assets::Root() / kSettingsPath, kSettingsPath, &server, StaticType(), {},
      [&](engine::ReadContext& ctx) {
        for (const auto& [name, host] : {std::pair{"accountHost", &server.accountHost},
                                         std::pair{"resourceHost", &server.resourceHost}}) {
          if (IsServerHost(*host)) continue;
          engine::ReadContext::Step step(ctx, name);
          ctx.Fail("a server host is a lowercase host name with an optional :port, got " +
                   engine::Json(*host).dump(-1, ' ', false, engine::Json::error_handler_t::replace));
        }
      });
  return server;
}

TIPTOE_REFLECT(LabelServer, void) {
  t.field("accountHost", &LabelServer::accountHost);
  t.field("resourceHost", &LabelServer::resourceHost);
}
