// LabelServer: where the label configuration is downloaded from — the maker's account server (the
// location service) and resource server (the region list and the label documents). The host names are a
// setting of the build, in assets/config/label_server.json:
//
//   {"accountHost": "account.tiptoe-games.example", "resourceHost": "res.tiptoe-games.example"}
//
//   const LabelServer server = LabelServer::Load();      // throws engine::ContentError
//   server.LocationUrl();   // "https://account.tiptoe-games.example/commonlogin"
//   server.LabelBaseUrl();  // "https://res.tiptoe-games.example/label/"
//
// A host is a lowercase DNS name or IPv4 address with an optional ":port"; anything else (a scheme, a
// path, a blank) is refused with the file and the JSON pointer, so no setting can bend the addresses'
// paths. The paths themselves are fixed here. The shipped ".example" hosts are placeholders (a reserved
// domain that resolves nowhere): a store build replaces them with the maker's servers.
#pragma once

#include <string>

#include "engine/reflect/Declare.h"

struct LabelServer {
  TIPTOE_RECORD(LabelServer)

  static constexpr const char* kSettingsPath = "config/label_server.json";

  std::string accountHost;
  std::string resourceHost;

  // Reads kSettingsPath under the content folder. Throws engine::ContentError.
  static LabelServer Load();

  std::string LocationUrl() const { return "https://" + accountHost + "/commonlogin"; }
  std::string LabelBaseUrl() const { return "https://" + resourceHost + "/label/"; }
};

// Whether `host` is a lowercase host name or IPv4 address with an optional ":port" (1 to 65535).
bool IsServerHost(const std::string& host);
