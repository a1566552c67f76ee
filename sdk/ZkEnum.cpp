/*
 * Makes the store names readable through reflection as static fields of the nested record, each
 * under the name of its C++ member.
 */
#include "sdk/ZkEnum.h"

#include "engine/reflect/Class.h"

TIPTOE_REFLECT(ZkEnum::PLATFORM, void) {
  t.static_field("MI", &ZkEnum::PLATFORM::MI);
  t.static_field("OPPO", &ZkEnum::PLATFORM::OPPO);
  t.static_field("VIVO", &ZkEnum::PLATFORM::VIVO);
  t.static_field("G233", &ZkEnum::PLATFORM::G233);
  t.static_field("MMY", &ZkEnum::PLATFORM::MMY);
  t.static_field("HUAWEI", &ZkEnum::PLATFORM::HUAWEI);
  t.static_field("G4399", &ZkEnum::PLATFORM::G4399);
}
