// The platform flags: which store or mini-game platform this build is for.
//
// They are ordinary statics, not constants: a store build sets its one flag (ApplyStore, StoreFlag.h)
// before the launch scene starts, and `InitPlatform` sets IS_ANDROID_NATIVE. With every store flag false
// the game behaves as a plain Android build. Nothing here decides anything; readers elsewhere do.
#pragma once

#include <string>

#include "engine/reflect/Declare.h"

struct BaseZkConstant {
  TIPTOE_RECORD(BaseZkConstant)

  static inline bool IS_VIVO_GAME = false;
  static inline bool IS_OPPO_GAME = false;
  static inline bool IS_MI_GAME = false;
  static inline bool IS_IOS_NATIVE = false;
  static inline bool IS_IOS_H5 = false;
  static inline bool IS_ANDROID_NATIVE = false;
  static inline bool IS_ANDROID_H5 = false;
  static inline bool IS_WECHAT_GAME = false;
  static inline bool IS_QQ_GAME = false;
  static inline bool IS_TT_GAME = false;
  static inline bool IS_BAIDU_GAME = false;
  static inline bool IS_HUAWEI_GAME = false;
  static inline bool IS_UC_GAME = false;
  static inline bool IS_KS_GAME = false;
  static inline bool IS_4399_H5_GAME = false;
  static inline bool IS_4399_BOX_GAME = false;
  static inline bool IS_MEIZU_GAME = false;

  // The preference-store key under which the player's privacy consent is kept.
  static inline std::string KEY_PRIVACY_AGREE = "_ZkPrivacyAgree_";
};
