/*
 * Plays clips from one shared list on three sources, and sets mixer levels. A play request passes
 * the sound switch first, then the index check, then the source check, and the first failure ends
 * it, so with sound off a bad index or missing source is not reported. Volume and mixer changes do
 * not consult the switch.
 */
#include "core/AudioMgr.h"

#include <string>

#include "core/SettingMgr.h"
#include "engine/base/Log.h"
#include "engine/reflect/Class.h"

TIPTOE_REFLECT(AudioMgr, engine::Behaviour) {
  Common::ReflectSingleton(t);
  t.field("bgm", &AudioMgr::bgm);
  t.field("ui", &AudioMgr::ui);
  t.field("entity", &AudioMgr::entity);
  t.field("AllMixer", &AudioMgr::AllMixer);
  t.field("BgmMixer", &AudioMgr::BgmMixer);
  t.field("OtherMixer", &AudioMgr::OtherMixer);
  t.field("clips", &AudioMgr::clips);
  t.method("SetBGMAudio", &AudioMgr::SetBGMAudio);
  t.method("SetUIAudio", &AudioMgr::SetUIAudio);
  t.method("SetEntityAudio", &AudioMgr::SetEntityAudio);
  t.method("StopBgm", &AudioMgr::StopBgm);
  t.method("ResumeBgm", &AudioMgr::ResumeBgm);
  t.method("SetAllValue", &AudioMgr::SetAllValue);
  t.method("SetBgmValue", &AudioMgr::SetBgmValue);
  t.method("SetOtherValue", &AudioMgr::SetOtherValue);
  t.method("InitAudio", &AudioMgr::InitAudio);
}

// The setting is read again at each request, so a changed switch counts from the next request on;
// a sound already playing is not stopped here.
bool AudioMgr::SoundAllowed() {
  const engine::Ref<SettingData>& data = SettingMgr::Instance().Data;
  // With no settings loaded there is no switch to obey: sound stays on, as the switch's default is.
  if (!data || data->isCanShark) return true;
  engine::Debug::Log("静音了");
  return false;
}

bool AudioMgr::HasClip(int index, const char* operation) const {
  // With 5 clips, indices 0 to 4 pass, while -1 and 5 are logged and refused. The operation name
  // serves only the message.
  if (index >= 0 && static_cast<size_t>(index) < clips.size()) return true;
  engine::Debug::LogError(std::string("AudioMgr.") + operation + ": no clip " + std::to_string(index) +
                          " (there are " + std::to_string(clips.size()) + ")");
  return false;
}

bool AudioMgr::HasSource(const engine::Ref<engine::AudioSource>& source, const char* operation) {
  if (source) return true;
  engine::Debug::LogError(std::string("AudioMgr.") + operation + ": its audio source is missing");
  return false;
}

void AudioMgr::SetBGMAudio(int index) {
  if (!SoundAllowed() || !HasClip(index, "SetBGMAudio") || !HasSource(bgm, "SetBGMAudio")) return;
  const engine::Ref<engine::AudioClip>& clip = clips[static_cast<size_t>(index)];
  // Compares the clips themselves, not their indices, so two list entries holding the same clip
  // count as one and the music is not started over.
  if (bgm->clip() == clip) return;
  bgm->set_clip(clip);
  bgm->Play();
}

void AudioMgr::SetUIAudio(int index) {
  // Index 0 leaves before HasClip, so a request for silence logs no error even when the clip list
  // is empty. It does not stop a sound that is already playing.
  if (!SoundAllowed() || index == 0) return;
  if (!HasClip(index, "SetUIAudio") || !HasSource(ui, "SetUIAudio")) return;
  ui->set_clip(clips[static_cast<size_t>(index)]);
  ui->Play();
}

void AudioMgr::SetEntityAudio(int index) {
  if (!SoundAllowed() || !HasClip(index, "SetEntityAudio") || !HasSource(entity, "SetEntityAudio")) return;
  // There is no same-clip test as for music, so repeating an event sound starts it again.
  entity->set_clip(clips[static_cast<size_t>(index)]);
  entity->Play();
}

void AudioMgr::StopBgm() {
  // Only the volume changes, so the source keeps its clip and position for ResumeBgm.
  if (bgm) bgm->set_volume(0);
}

void AudioMgr::ResumeBgm() {
  if (bgm) bgm->set_volume(1);
  // If clip 1 is still on the source, SetBGMAudio returns early and the music is heard from the
  // point it reached while silent; another clip is replaced by clip 1 from its start.
  SetBGMAudio(1);
}

// The parameter must match the name the mixer exposes, and it also tells in the error line which
// mixer is missing.
void AudioMgr::SetLevel(const engine::Ref<engine::AudioMixer>& mixer, const char* parameter, float value) {
  if (!mixer) {
    engine::Debug::LogError(std::string("AudioMgr: no mixer for \"") + parameter + "\"");
    return;
  }
  mixer->SetFloat(parameter, value);
}

void AudioMgr::SetAllValue(float value) {
  SetLevel(AllMixer, "AllMixer", value);
}
void AudioMgr::SetBgmValue(float value) {
  SetLevel(BgmMixer, "BgmMixer", value);
}
void AudioMgr::SetOtherValue(float value) {
  SetLevel(OtherMixer, "OtherMixer", value);
}
