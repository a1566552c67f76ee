// Vibration: the device's single short vibration.
//
//   Vibration::Vibrate();
//
// On a device with a vibrator (an SDL haptic device: phones, some game pads) it rumbles for a tenth of a
// second. On a desktop without one the view shakes for a few frames instead and the engine log says so,
// so the effect can be seen and followed. Headless it is only counted. Every call is counted, whatever
// the device did with it (the automation driver reads the count).
//
// It does not queue or pattern vibrations: a call while one runs starts it again.
#pragma once

#include "engine/base/Math.h"

namespace engine {

class Vibration {
 public:
  static void Vibrate();
  // Vibrations started since launch (or the last ResetCount).
  static int Count();
  static void ResetCount();

  // The desktop's stand-in: how far to move the view this frame, in pixels, and the step to the next
  // rendered frame. Zero when nothing shakes.
  static Vector2 ViewShake();
  static void AdvanceShake();

  // Closes the haptic device (at shutdown).
  static void Shutdown();
};

}  // namespace engine
