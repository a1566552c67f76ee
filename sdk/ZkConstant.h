// The maker's account-server addresses (login code exchange, subscription messages). No game code calls
// them; they are carried for the platforms that do. The server's host name is a build setting, kept in
// assets/config/account_server.json; these addresses are built from the same host.
#pragma once

#include <string>

#include "engine/reflect/Declare.h"

struct ZkConstant {
  TIPTOE_RECORD(ZkConstant)

  static constexpr const char* kAccountServerHost = "account.tiptoe-games.example";

  static inline std::string Code2SessionUrl =
      std::string("https://") + kAccountServerHost + "/openid/code2Session/v2";
  static inline std::string SubmsgBaseUrl = std::string("https://") + kAccountServerHost + "/submsg";
};
