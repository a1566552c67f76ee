/*
 * Puts the platform flags and the consent key into the reflection registry as static fields, each
 * under its own member name. An entry carries the address of the static rather than its value at
 * registration, because a store build and InitPlatform change flags later.
 */
#include "sdk/BaseZkConstant.h"

#include "engine/reflect/Class.h"

// The names are plain strings, so a renamed member keeps its old registered name, and a new flag
// stays unknown to the registry until it gets a line.
TIPTOE_REFLECT(BaseZkConstant, void) {
  t.static_field("IS_VIVO_GAME", &BaseZkConstant::IS_VIVO_GAME);
  t.static_field("IS_OPPO_GAME", &BaseZkConstant::IS_OPPO_GAME);
  t.static_field("IS_MI_GAME", &BaseZkConstant::IS_MI_GAME);
  t.static_field("IS_IOS_NATIVE", &BaseZkConstant::IS_IOS_NATIVE);
  t.static_field("IS_IOS_H5", &BaseZkConstant::IS_IOS_H5);
  t.static_field("IS_ANDROID_NATIVE", &BaseZkConstant::IS_ANDROID_NATIVE);
  t.static_field("IS_ANDROID_H5", &BaseZkConstant::IS_ANDROID_H5);
  t.static_field("IS_WECHAT_GAME", &BaseZkConstant::IS_WECHAT_GAME);
  t.static_field("IS_QQ_GAME", &BaseZkConstant::IS_QQ_GAME);
  t.static_field("IS_TT_GAME", &BaseZkConstant::IS_TT_GAME);
  t.static_field("IS_BAIDU_GAME", &BaseZkConstant::IS_BAIDU_GAME);
  t.static_field("IS_HUAWEI_GAME", &BaseZkConstant::IS_HUAWEI_GAME);
  t.static_field("IS_UC_GAME", &BaseZkConstant::IS_UC_GAME);
  t.static_field("IS_KS_GAME", &BaseZkConstant::IS_KS_GAME);
  t.static_field("IS_4399_H5_GAME", &BaseZkConstant::IS_4399_H5_GAME);
  t.static_field("IS_4399_BOX_GAME", &BaseZkConstant::IS_4399_BOX_GAME);
  t.static_field("IS_MEIZU_GAME", &BaseZkConstant::IS_MEIZU_GAME);
  t.static_field("KEY_PRIVACY_AGREE", &BaseZkConstant::KEY_PRIVACY_AGREE);
}
