// AudioSource: the component that plays clips — one main clip (Play, Stop, Pause, loop, time) and any
// number of overlapping one-shots (PlayOneShot) — at a volume, through an optional mixer.
//
//   auto& source = go.AddComponent<AudioSource>();
//   source.set_clip(Assets::Load<AudioClip>("audio/win.wav"));
//   source.Play();                    // from the beginning, restarting if it was playing
//   source.PlayOneShot(click, 0.5f);  // overlaps; does not touch clip, time or isPlaying's main voice
//
// The source keeps the state itself — clip, playing, paused, volume, playback time — whatever backend
// (Audio.h) makes the sound, so headless runs read exactly what a device would play. Time is real time:
// the frame's audio update advances it by the unscaled delta. A clip that reaches its end stops (time
// back to 0) unless the source loops, in which case time wraps.
//
// Rules, as sound engines usually have them:
//   - Play on a disabled source (or one whose object is inactive) does nothing but log a warning, as does
//     PlayOneShot; disabling a source stops everything it plays. With playOnAwake and a clip, enabling
//     it starts the clip.
//   - Setting a different clip stops the main clip. Play always starts at 0; setting `time` while playing
//     seeks.
//   - isPlaying: the main clip or a one-shot is sounding and the source is not paused.
//   - Stop ends the main clip and the one-shots; Pause holds both, UnPause resumes them.
//   - What reaches the device is volume (0..1) × the level of every mixer on the way out, or 0 when
//     muted (outputGain). volume applies at once; mute and mixer levels at the next audio update.
//
// Not here: pitch, 3D spatialisation, priority, scheduled playback.
#pragma once

#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/scene/Component.h"

namespace engine {

class AudioSource : public Behaviour {
 public:
  static const TypeInfo& StaticType();
  const TypeInfo& GetType() const override { return StaticType(); }
  ~AudioSource() override;

  // --- authored ---
  bool loop = false;
  bool mute = false;
  bool playOnAwake = true;
  Ref<AudioMixer> outputAudioMixerGroup;

  const Ref<AudioClip>& clip() const { return clip_; }
  void set_clip(Ref<AudioClip> clip);
  float volume() const { return volume_; }
  // Clamped to 0..1; a non-finite value is refused with an error line.
  void set_volume(float volume);

  // --- playing ---
  void Play();
  void Stop();
  void Pause();
  void UnPause();
  // A negative or non-finite scale counts as 0.
  void PlayOneShot(AudioClip* clip, float volumeScale = 1.0f);

  bool isPlaying() const;
  bool isPaused() const { return paused_; }
  // Seconds into the main clip.
  float time() const { return static_cast<float>(main_.time); }
  // Clamped to 0..length; seeks when playing.
  void set_time(float seconds);
  int oneShotCount() const { return static_cast<int>(one_shots_.size()); }

  // Linear gain of the main clip at the device: 0 when muted, else volume × the mixers' levels.
  float outputGain() const;
  // The backend's handle of the main clip's voice (0 when not playing), for backend tests.
  int voiceHandle() const { return main_.handle; }

  void OnEnable() override;
  void OnDisable() override;

  // The audio update (Audio::Tick): advances time, ends and wraps clips, passes gain changes on.
  void Advance(double unscaled_dt);

 private:
  struct Voice {
    Ref<AudioClip> clip;
    double time = 0;
    float scale = 1;             // one-shots' volume scale
    int handle = 0;              // 0 = not sounding
    bool backend_loops = false;  // the backend wraps it itself
    float sent_gain = -1;
  };
  void StartVoice(Voice& voice, bool loop, double offset);
  void StopVoice(Voice& voice);
  // Advances one voice; false when it has ended.
  bool AdvanceVoice(Voice& voice, bool loop, double dt);
  void SendGain(Voice& voice);

  Ref<AudioClip> clip_;
  float volume_ = 1;
  bool playing_ = false;  // the main clip
  bool paused_ = false;
  Voice main_;
  std::vector<Voice> one_shots_;
};

}  // namespace engine
