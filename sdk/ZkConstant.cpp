/*
 * Makes both account-server addresses readable by name through reflection.
 */
#include "sdk/ZkConstant.h"

#include "engine/reflect/Class.h"

TIPTOE_REFLECT(ZkConstant, void) {
  t.static_field("Code2SessionUrl", &ZkConstant::Code2SessionUrl);
  t.static_field("SubmsgBaseUrl", &ZkConstant::SubmsgBaseUrl);
}
