// AudioBackend: what turns the audio sources' state into sound. The sources keep the state that tests
// and the game read (clip, playing, volume, time); a backend is only told to start, retune, pause and
// stop voices. Two exist: the silent backend (headless, or no audio device) which remembers each voice
// and makes no sound, and the SDL_mixer backend (SdlMixerBackend.h), one mixer channel per voice.
//
// A voice is one clip sounding: a source's main clip, or one of its one-shots. Handles are > 0 and never
// reused within a process.
//
// Not here: choosing a backend (Audio::Install does), timing (the sources count time themselves).
#pragma once

#include <map>

namespace engine {

class AudioClip;

class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  virtual const char* name() const = 0;

  // Starts `clip` `offset` seconds in, at linear `gain` (1 = as recorded; the device may cap it), looping
  // from the start when `loop` (only honoured with offset 0; the source restarts a voice at each wrap
  // otherwise). Always returns a handle, even when the clip cannot sound.
  virtual int Start(const AudioClip& clip, bool loop, float gain, double offset) = 0;
  virtual void SetGain(int voice, float gain) = 0;
  virtual void SetPaused(int voice, bool paused) = 0;
  // Unknown or already stopped handles are ignored.
  virtual void Stop(int voice) = 0;
  // The clip is going away or its samples changed: drop what was decoded and stop its voices.
  virtual void ForgetClip(int clip_id) = 0;

  // For tests and diagnostics: voices started and not stopped, and one voice's current gain (-1 when the
  // handle is not sounding).
  virtual int ActiveVoices() const = 0;
  virtual float VoiceGain(int voice) const = 0;
};

// Makes no sound; remembers each voice's gain so tests can see what a device would have been told.
class SilentBackend final : public AudioBackend {
 public:
  const char* name() const override { return "silent"; }
  int Start(const AudioClip& clip, bool loop, float gain, double offset) override;
  void SetGain(int voice, float gain) override;
  void SetPaused(int, bool) override {}
  void Stop(int voice) override { voices_.erase(voice); }
  void ForgetClip(int clip_id) override;
  int ActiveVoices() const override { return static_cast<int>(voices_.size()); }
  float VoiceGain(int voice) const override;

 private:
  struct Voice {
    int clip_id;
    float gain;
  };
  std::map<int, Voice> voices_;
};

namespace detail {
// A new voice handle, unique in the process.
int NextVoiceHandle();
// Tells the current backend that a clip is going away (called by ~AudioClip and AudioClip::SetData).
void ForgetClip(int clip_id);
}  // namespace detail

}  // namespace engine
