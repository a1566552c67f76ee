// ZkCommonResponse: the answer of requests that carry nothing beyond the common members.
#pragma once

#include "sdk/ZkBaseResponse.h"

struct ZkCommonResponse : ZkBaseResponse {
  TIPTOE_RECORD(ZkCommonResponse)
};
