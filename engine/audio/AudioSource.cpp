/*
 * Keeps each source's playback clocks and mirrors them to the audio backend as voices. Play and
 * PlayOneShot start voices through StartVoice; Audio's tick then calls Advance, which moves the
 * clocks, ends or wraps voices and sends changed gains. The source decides by its own clock when a
 * clip is over and never asks the backend. Enabling registers the source for that tick; disabling
 * stops its voices and unregisters it. One paused flag covers the main voice and the one-shots.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioBackend.h"
#include "engine/base/Log.h"
#include "engine/reflect/Class.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"

namespace engine {

TIPTOE_REFLECT(AudioSource, Behaviour) {
  t.property("clip", &AudioSource::clip, &AudioSource::set_clip);
  t.property("volume", &AudioSource::volume, &AudioSource::set_volume);
  t.field("loop", &AudioSource::loop);
  t.field("mute", &AudioSource::mute);
  t.field("playOnAwake", &AudioSource::playOnAwake);
  t.field("outputAudioMixerGroup", &AudioSource::outputAudioMixerGroup);
  // Playback state is the live source's own; a copy starts silent.
  t.property("time", &AudioSource::time, &AudioSource::set_time, false);
  t.readonly("isPlaying", &AudioSource::isPlaying);
  t.readonly("isPaused", &AudioSource::isPaused);
  t.readonly("outputGain", &AudioSource::outputGain);
  t.readonly("oneShotCount", &AudioSource::oneShotCount);
  t.method("Play", &AudioSource::Play);
  t.method("Stop", &AudioSource::Stop);
  t.method("Pause", &AudioSource::Pause);
  t.method("UnPause", &AudioSource::UnPause);
  t.method("PlayOneShot", [](AudioSource& s, AudioClip* clip) { s.PlayOneShot(clip); });
  t.method("PlayOneShot", [](AudioSource& s, AudioClip* clip, float scale) { s.PlayOneShot(clip, scale); });
}

AudioSource::~AudioSource() {
  // A source destroyed without being disabled first (its whole world torn down) still frees its voices.
  StopVoice(main_);
  for (Voice& v : one_shots_)
    StopVoice(v);
}

void AudioSource::set_clip(Ref<AudioClip> clip) {
  if (clip == clip_) return;
  if (playing_) {
    StopVoice(main_);
    playing_ = false;
  }
  // main_.clip follows only at the next Play; while the main voice plays, the two are the same
  // clip.
  clip_ = std::move(clip);
  main_.time = 0;
}

void AudioSource::set_volume(float volume) {
  if (!std::isfinite(volume)) {
    Debug::LogError("AudioSource " + gameObject().name() + ": volume must be a finite number");
    return;
  }
  volume_ = std::clamp(volume, 0.0f, 1.0f);
  SendGain(main_);
  for (Voice& v : one_shots_)
    SendGain(v);
}

float AudioSource::outputGain() const {
  if (mute) return 0.0f;
  return volume_ * (outputAudioMixerGroup ? outputAudioMixerGroup->gain() : 1.0f);
}

void AudioSource::Play() {
  if (!isActiveAndEnabled()) {
    Debug::LogWarning("AudioSource " + gameObject().name() + ": cannot play a disabled audio source");
    return;
  }
  StopVoice(main_);
  playing_ = false;
  main_.time = 0;
  // The paused flag is shared, so a Play during a pause also resumes the one-shots that were held.
  if (paused_) {
    paused_ = false;
    for (Voice& v : one_shots_)
      Audio::backend().SetPaused(v.handle, false);
  }
  if (!clip_) return;
  main_.clip = clip_;
  playing_ = true;
  StartVoice(main_, loop, 0);
}

void AudioSource::Stop() {
  StopVoice(main_);
  playing_ = false;
  paused_ = false;
  main_.time = 0;
  for (Voice& v : one_shots_)
    StopVoice(v);
  one_shots_.clear();
}

void AudioSource::Pause() {
  if (paused_) return;
  paused_ = true;
  Audio::backend().SetPaused(main_.handle, true);
  for (Voice& v : one_shots_)
    Audio::backend().SetPaused(v.handle, true);
}

void AudioSource::UnPause() {
  if (!paused_) return;
  paused_ = false;
  Audio::backend().SetPaused(main_.handle, false);
  for (Voice& v : one_shots_)
    Audio::backend().SetPaused(v.handle, false);
}

void AudioSource::PlayOneShot(AudioClip* clip, float volumeScale) {
  if (!clip) {
    Debug::LogWarning("AudioSource " + gameObject().name() + ": PlayOneShot was called with no clip");
    return;
  }
  if (!isActiveAndEnabled()) {
    Debug::LogWarning("AudioSource " + gameObject().name() + ": cannot play a disabled audio source");
    return;
  }
  Voice v;
  v.clip = clip;
  // There is no upper limit here: a scale of 2 doubles the shot's gain.
  v.scale = std::isfinite(volumeScale) ? std::max(0.0f, volumeScale) : 0.0f;
  one_shots_.push_back(v);
  StartVoice(one_shots_.back(), false, 0);
  // Start takes no paused state, so a shot fired during a pause is started and then held.
  if (paused_) Audio::backend().SetPaused(one_shots_.back().handle, true);
}

bool AudioSource::isPlaying() const {
  return !paused_ && (playing_ || !one_shots_.empty());
}

void AudioSource::set_time(float seconds) {
  const double length = clip_ ? clip_->lengthSeconds() : 0.0;
  main_.time = std::isfinite(seconds) ? std::clamp(static_cast<double>(seconds), 0.0, length) : 0.0;
  if (playing_) {
    // A seek replaces the voice with a new one at the offset; the new handle knows nothing of a
    // pause, so it is paused again below.
    StopVoice(main_);
    StartVoice(main_, loop, main_.time);
    if (paused_) Audio::backend().SetPaused(main_.handle, true);
  }
}

void AudioSource::OnEnable() {
  Audio::Register(*this);
  if (playOnAwake && clip_) Play();
}

void AudioSource::OnDisable() {
  Stop();
  Audio::Unregister(*this);
}

void AudioSource::StartVoice(Voice& voice, bool loop_voice, double offset) {
  // The backend loops only voices begun at offset 0; AdvanceVoice wraps the others by restarting
  // them.
  voice.backend_loops = loop_voice && offset == 0;
  voice.sent_gain = outputGain() * voice.scale;
  voice.handle = Audio::backend().Start(*voice.clip, voice.backend_loops, voice.sent_gain, offset);
}

void AudioSource::StopVoice(Voice& voice) {
  if (voice.handle) Audio::backend().Stop(voice.handle);
  // Clearing the handle makes a second StopVoice do nothing.
  voice.handle = 0;
}

void AudioSource::SendGain(Voice& voice) {
  if (!voice.handle) return;
  const float gain = outputGain() * voice.scale;
  if (gain == voice.sent_gain) return;
  voice.sent_gain = gain;
  Audio::backend().SetGain(voice.handle, gain);
}

bool AudioSource::AdvanceVoice(Voice& voice, bool loop_voice, double dt) {
  const double length = voice.clip ? voice.clip->lengthSeconds() : 0.0;
  voice.time += dt;
  // Within a hair of the end counts as the end, so a clip of N frame deltas ends on the N-th frame
  // despite the rounding of the sum.
  if (voice.time < length - Time::kDueMargin) return true;
  // A clip of length 0 ends even when looping, which also keeps a zero divisor out of fmod.
  if (!loop_voice || length <= 0) return false;
  // The overshoot carries over: a 2 s clip at 1.95 s advanced by 0.1 s wraps to 0.05 s.
  voice.time = std::fmod(voice.time, length);
  // fmod leaves a time just short of the end unchanged; without this reset the voice would wrap a
  // second time on the next update.
  if (voice.time >= length - Time::kDueMargin) voice.time = 0;
  if (!voice.backend_loops) {
    // Started part-way in (a seek) or before looping was switched on: start over as a real loop.
    StopVoice(voice);
    // A remainder of exactly 0 hands the looping to the backend; any other offset leaves
    // backend_loops false, so the next wrap restarts the voice again.
    StartVoice(voice, true, voice.time);
  }
  return true;
}

void AudioSource::Advance(double dt) {
  if (paused_) return;
  if (playing_ && !AdvanceVoice(main_, loop, dt)) {
    StopVoice(main_);
    playing_ = false;
    main_.time = 0;
  }
  // The index moves on only when a shot is kept, since erase shifts the next one into its place.
  for (size_t i = 0; i < one_shots_.size();) {
    if (AdvanceVoice(one_shots_[i], false, dt)) {
      ++i;
    } else {
      StopVoice(one_shots_[i]);
      one_shots_.erase(one_shots_.begin() + static_cast<std::ptrdiff_t>(i));
    }
  }
  // Gains are recomputed on each unpaused update because mute and the mixers' parameters change
  // without telling the source.
  SendGain(main_);
  for (Voice& v : one_shots_)
    SendGain(v);
}

}  // namespace engine
