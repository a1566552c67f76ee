// Ease: the easing curves of the tweens — how a tween's progress (0 at its start, 1 at its end) maps to
// the fraction of the way from the start value to the end value.
//
//   float f = EaseValue(Ease::OutQuad, 0.5f);   // 0.75: fast at first, slowing down towards the end
//
// Every curve gives exactly 0 at 0 and exactly 1 at 1. The Back curves overshoot (go beyond the end value,
// or below the start value, on the way) by the usual amount of 1.70158. Progress outside [0, 1] is
// clamped first.
//
// Not here: custom curves, elastic or bounce curves.
#pragma once

namespace engine {

enum class Ease {
  Linear,
  InQuad,
  OutQuad,  // the tweens' default
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InSine,
  OutSine,
  InOutSine,
  InBack,
  OutBack,
  InOutBack,
};

float EaseValue(Ease ease, float progress);

}  // namespace engine
