// Name tables of the publishing services. PLATFORM holds the store names exactly as the Android host
// reports them from "getNativePlatform"; compare against these, never against literals.
#pragma once

#include <string>

#include "engine/reflect/Declare.h"

struct ZkEnum {
  // Registered as "PLATFORM".
  struct PLATFORM {
    TIPTOE_RECORD(PLATFORM)

    static inline std::string MI = "mi";
    static inline std::string OPPO = "oppo";
    static inline std::string VIVO = "vivo";
    static inline std::string G233 = "233";
    static inline std::string MMY = "mmy";
    static inline std::string HUAWEI = "huawei";
    static inline std::string G4399 = "4399";
  };
};
