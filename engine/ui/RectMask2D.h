// RectMask2D: clips the element's descendants to its rectangle, for drawing and for pointer hits alike —
// what a scroll view's viewport needs so that the part of the content outside it neither shows nor
// catches presses.
//
// The clip is the rectangle's extent on the screen (axis-aligned: a rotated mask clips to its bounding
// box). Masks nest: the clips intersect. The mask's own graphic, if any, is not clipped by itself.
#pragma once

#include "engine/reflect/Declare.h"
#include "engine/scene/Component.h"

namespace engine {

class RectMask2D : public Behaviour {
  TIPTOE_CLASS(RectMask2D)
};

}  // namespace engine
