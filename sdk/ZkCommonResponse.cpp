/*
 * Registers the record under its base type and adds no fields.
 */
#include "sdk/ZkCommonResponse.h"

#include "engine/reflect/Class.h"

TIPTOE_REFLECT(ZkCommonResponse, ZkBaseResponse) {}
