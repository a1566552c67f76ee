#include "sdk/ZkCommonResponse.h"

TIPTOE_REFLECT(ZkCommonResponse, ZkBaseResponse) {}
