// Audio: the sound system's switchboard — which backend plays, and the per-frame update that moves every
// playing source's clock.
//
// The app calls once at start-up, after deciding whether it runs headless:
//   engine::Audio::Install(engine::Application::isHeadless());
// Headless it installs the silent backend. Otherwise it opens the default audio device through SDL_mixer
// (SDL_AUDIODRIVER picks the driver; tests use "dummy"); when none opens, one warning line goes to the
// engine log and the silent backend plays instead. Either way the sources behave the same.
//
// The update runs in the frame loop's Render stage (step 9, after deferred destroys): audio is output, as
// the picture is, and a sound started anywhere in a frame has been sounding for that frame's real delta
// when the next frame begins. It advances each playing source by the frame's unscaled delta — sound runs
// on real time, so a time scale of 0 (a paused game) does not freeze music — ends clips that are over,
// wraps looping ones, and passes gain changes (volume, mute, mixer levels) to the backend.
//
// Without Install (unit tests of other modules) the silent backend is in place and nothing advances
// time; call Tick to move it by hand.
// Main thread only. Not here: 3D positioning, listeners, pitch, streaming music from disk.
#pragma once

namespace engine {

class AudioBackend;
class AudioSource;

class Audio {
 public:
  // Returns whether a device opened. Installing again first shuts the previous backend down.
  static bool Install(bool headless);
  // Loads the sound library Install opens the device with, on any thread, ahead of Install (which
  // otherwise loads it itself).
  static void PreloadDevice();
  // Stops every voice, closes the device and removes the frame hook; the silent backend stays in place.
  static void Shutdown();

  static AudioBackend& backend();
  static bool hasDevice();

  // Advances every playing source by `unscaled_dt` seconds (the frame hook calls this).
  static void Tick(double unscaled_dt);

  // The enabled sources, for the update; AudioSource keeps this in step itself.
  static void Register(AudioSource& source);
  static void Unregister(AudioSource& source);

  Audio() = delete;
};

}  // namespace engine
