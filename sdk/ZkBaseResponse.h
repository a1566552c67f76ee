// ZkBaseResponse: the host's answer to a request that was given a callback id, as the host sends it in
// the message DefaultResponseCallback: {"callbackId": "...", "errMsg": "...", "errCode": "..."}.
#pragma once

#include <string>

#include "engine/reflect/Declare.h"

struct ZkBaseResponse {
  TIPTOE_RECORD(ZkBaseResponse)

  std::string callbackId;
  std::string errMsg;
  std::string errCode;
};
