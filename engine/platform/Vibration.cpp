/*
 * Plays a rumble through SDL, or arms a view shake that is counted down in frames. The haptic
 * device is opened on the first vibration that needs it and kept until Shutdown. ViewShake only
 * computes an offset from the remaining frames, so the shake ends only if AdvanceShake is called
 * as frames go by. All methods share one state without a lock.
 */
#include "engine/platform/Vibration.h"

#include <SDL.h>

#include "engine/base/Log.h"
#include "engine/platform/Application.h"

namespace engine {

namespace {

constexpr int kShakeFrames = 12;
constexpr float kShakePixels = 8.0f;
constexpr Uint32 kRumbleMs = 100;

struct VibrationState {
  int count = 0;
  int shake_frames_left = 0;
  bool haptic_tried = false;
  SDL_Haptic* haptic = nullptr;
};

VibrationState& GetVibrationState() {
  static VibrationState state;
  return state;
}

// Opens the first haptic device that can rumble, once.
SDL_Haptic* Haptic() {
  VibrationState& s = GetVibrationState();
  if (s.haptic_tried) return s.haptic;
  // Set before the search, so a failed one is not repeated on each vibration.
  s.haptic_tried = true;
  if (SDL_InitSubSystem(SDL_INIT_HAPTIC) != 0) return nullptr;
  for (int i = 0; i < SDL_NumHaptics() && !s.haptic; ++i) {
    SDL_Haptic* h = SDL_HapticOpen(i);
    if (!h) continue;
    if (SDL_HapticRumbleSupported(h) == SDL_TRUE && SDL_HapticRumbleInit(h) == 0) {
      s.haptic = h;
    } else {
      SDL_HapticClose(h);
    }
  }
  return s.haptic;
}

}  // namespace

void Vibration::Vibrate() {
  VibrationState& s = GetVibrationState();
  ++s.count;
  if (Application::isHeadless()) return;
  // A device that opens but refuses to play also falls through to the shake.
  if (SDL_Haptic* h = Haptic(); h && SDL_HapticRumblePlay(h, 0.75f, kRumbleMs) == 0) return;
  s.shake_frames_left = kShakeFrames;
  Debug::Log("vibration: no vibrator here, shaking the view instead");
}

int Vibration::Count() {
  return GetVibrationState().count;
}

void Vibration::ResetCount() {
  GetVibrationState().count = 0;
  GetVibrationState().shake_frames_left = 0;
}

Vector2 Vibration::ViewShake() {
  const int left = GetVibrationState().shake_frames_left;
  if (left <= 0) return {0, 0};
  // A fading side-to-side shake with a little vertical wobble.
  const float fade = static_cast<float>(left) / kShakeFrames;
  // The side flips every frame, the wobble every second one: 12 frames left gives (8, 4), 11 about
  // (-7.3, -3.7), 10 about (6.7, -3.3).
  const float side = (left % 2 == 0) ? 1.0f : -1.0f;
  const float wobble = (left % 4 < 2) ? 0.5f : -0.5f;
  return {side * kShakePixels * fade, wobble * kShakePixels * fade};
}

void Vibration::AdvanceShake() {
  if (GetVibrationState().shake_frames_left > 0) --GetVibrationState().shake_frames_left;
}

void Vibration::Shutdown() {
  VibrationState& s = GetVibrationState();
  if (s.haptic) SDL_HapticClose(s.haptic);
  s.haptic = nullptr;
  if (s.haptic_tried) SDL_QuitSubSystem(SDL_INIT_HAPTIC);
  // Lets a later Vibrate search for a device again.
  s.haptic_tried = false;
}

}  // namespace engine
