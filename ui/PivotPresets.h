// PivotPresets: named pivots for RectTransformExtension::SetPivot — the point of a layout rect, as a
// fraction of its own size, about which it is placed, scaled and rotated.
//
// Registered as "PivotPresets", its value names as read-only statics.
#pragma once

#include <cstdint>

enum class PivotPresets : std::int32_t {
  TopLeft = 0,       // (0, 1)
  TopCenter = 1,     // (0.5, 1)
  TopRight = 2,      // (1, 1)
  MiddleLeft = 3,    // (0, 0.5)
  MiddleCenter = 4,  // (0.5, 0.5)
  MiddleRight = 5,   // (1, 0.5)
  BottomLeft = 6,    // (0, 0)
  BottomCenter = 7,  // (0.5, 0)
  BottomRight = 8,   // (1, 0)
};
