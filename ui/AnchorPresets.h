// AnchorPresets: named anchor boxes for RectTransformExtension::SetAnchor — the minimum and maximum
// anchor points of a layout rect, as fractions of the parent's rectangle.
//
// Registered as "AnchorPresets", its value names as read-only statics.
#pragma once

#include <cstdint>

enum class AnchorPresets : std::int32_t {
  TopLeft = 0,             // (0, 1)     – (0, 1)
  TopCenter = 1,           // (0.5, 1)   – (0.5, 1)
  TopRight = 2,            // (1, 1)     – (1, 1)
  MiddleLeft = 3,          // (0, 0.5)   – (0, 0.5)
  MiddleCenter = 4,        // (0.5, 0.5) – (0.5, 0.5)
  MiddleRight = 5,         // (1, 0.5)   – (1, 0.5)
  BottomLeft = 6,          // (0, 0)     – (0, 0)
  BottomCenter = 7,        // (0.5, 0)   – (0.5, 0)
  BottomRight = 8,         // (1, 0)     – (1, 0)
  BottomStretch = 9,       // (0, 0)     – (1, 0): see RectTransformExtension.cpp
  VertStretchLeft = 10,    // (0, 0)     – (0, 1)
  VertStretchRight = 11,   // (1, 0)     – (1, 1)
  VertStretchCenter = 12,  // (0.5, 0)   – (0.5, 1)
  HorStretchTop = 13,      // (0, 1)     – (1, 1)
  HorStretchMiddle = 14,   // (0, 0.5)   – (1, 0.5)
  HorStretchBottom = 15,   // (0, 0)     – (1, 0)
  StretchAll = 16,         // (0, 0)     – (1, 1)
};
