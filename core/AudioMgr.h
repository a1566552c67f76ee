// AudioMgr: the manager that plays the game's music and its interface and event sounds, from one clip
// list, on three audio sources — music (`bgm`), interface (`ui`) and game events (`entity`) — and obeys
// the player's sound switch (isCanShark of SettingData): while it is off, every request only writes
// "静音了" to the engine log. The three mixer operations set the mixers' exposed levels for controls
// bound to them.
//
// Everything is authored on the scene component (the game scene's AudioMgr object). Props and water
// play their sounds on their own sources; those do not pass through here or the switch.
#pragma once

#include <vector>

#include "common/MonoSingleton.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"

class AudioMgr : public Common::MonoSingleton<AudioMgr> {
  TIPTOE_CLASS(AudioMgr)

  // The three channels: authored in the scene; game code goes through the operations below.
  engine::Ref<engine::AudioSource> bgm;
  engine::Ref<engine::AudioSource> ui;
  engine::Ref<engine::AudioSource> entity;
  engine::Ref<engine::AudioMixer> AllMixer;    // exposes "AllMixer", the master level
  engine::Ref<engine::AudioMixer> BgmMixer;    // exposes "BgmMixer", the music level
  engine::Ref<engine::AudioMixer> OtherMixer;  // exposes "OtherMixer", every other sound's level
  // The one list all three channels index.
  std::vector<engine::Ref<engine::AudioClip>> clips;

  // Music: a request for the clip already on `bgm` leaves it playing where it is.
  void SetBGMAudio(int index);
  // Interface sound; index 0 is silence. A new sound replaces the one playing.
  void SetUIAudio(int index);
  // Game-event sound; index 0 is a clip like any other here.
  void SetEntityAudio(int index);
  // Music volume 0; the clip keeps running silently.
  void StopBgm();
  // Music volume 1, then music clip 1.
  void ResumeBgm();
  // The mixers' exposed levels, passed on unchanged (in the unit the authored parameter uses).
  void SetAllValue(float value);
  void SetBgmValue(float value);
  void SetOtherValue(float value);
  void InitAudio() {}

 private:
  // False (and "静音了" in the log) while the sound switch is off.
  static bool SoundAllowed();
  // False, with an error line, when `index` is off the list or the channel is missing: the request then
  // does nothing instead of reading past the list or through a missing source.
  bool HasClip(int index, const char* operation) const;
  static bool HasSource(const engine::Ref<engine::AudioSource>& source, const char* operation);
  static void SetLevel(const engine::Ref<engine::AudioMixer>& mixer, const char* parameter, float value);
};
