// ReferenceCollectorDataComparer: orders two reference-collector entries by key, ordinally — by UTF-16
// code unit values, independent of any culture — so a sorted list reads the same everywhere. Nothing at
// run time sorts the collector's list; tools may.
//
//   std::sort(data.begin(), data.end(), Common::ReferenceCollectorDataComparer());
#pragma once

#include "common/ReferenceCollectorData.h"

namespace Common {

class ReferenceCollectorDataComparer {
 public:
  // Negative, zero or positive as x's key orders before, with or after y's.
  int Compare(const ReferenceCollectorData& x, const ReferenceCollectorData& y) const;
  bool operator()(const ReferenceCollectorData& x, const ReferenceCollectorData& y) const {
    return Compare(x, y) < 0;
  }
};

}  // namespace Common
