// SettingMgr: the manager that holds the three setting assets; others read and write them through it.
#pragma once

#include "common/MonoSingleton.h"
#include "core/InfoData.h"
#include "core/SettingData.h"
#include "core/SpeedData.h"

class SettingMgr : public Common::MonoSingleton<SettingMgr> {
  TIPTOE_CLASS(SettingMgr)

  engine::Ref<SpeedData> speedData;
  engine::Ref<SettingData> Data;
  engine::Ref<InfoData> info;
};
