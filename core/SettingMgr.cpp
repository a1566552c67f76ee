/*
 * Registers the three setting assets with reflection under their field names.
 */
#include "core/SettingMgr.h"

#include "engine/reflect/Class.h"

TIPTOE_REFLECT(SettingMgr, engine::Behaviour) {
  Common::ReflectSingleton(t);
  t.field("speedData", &SettingMgr::speedData);
  t.field("Data", &SettingMgr::Data);
  t.field("info", &SettingMgr::info);
}
