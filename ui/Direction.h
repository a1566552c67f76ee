// Direction: the layout and scroll axis of a LoopList. vertical fills rows left to right and scrolls up
// and down; horizontal fills columns top to bottom and scrolls sideways. horizontalRight lays out and
// scrolls like horizontal except that its renderers pivot on their bottom-right corner and that it
// switches both scroll axes off.
//
// Registered as "Direction", its value names as read-only statics ("Direction.horizontal" is 1).
#pragma once

#include <cstdint>

enum class Direction : std::int32_t {
  vertical = 0,
  horizontal = 1,
  horizontalRight = 2,
};
