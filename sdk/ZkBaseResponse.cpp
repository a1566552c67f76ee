/*
 * Registers the fields of a host answer under the names its JSON uses.
 */
#include "sdk/ZkBaseResponse.h"

#include "engine/reflect/Class.h"

TIPTOE_REFLECT(ZkBaseResponse, void) {
  t.field("callbackId", &ZkBaseResponse::callbackId);
  t.field("errMsg", &ZkBaseResponse::errMsg);
  t.field("errCode", &ZkBaseResponse::errCode);
}
