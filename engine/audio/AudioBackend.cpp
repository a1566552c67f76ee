/*
 * Gives out voice handles from one process-wide counter and keeps the silent backend's record of
 * voices, which grows on Start and shrinks on Stop or ForgetClip.
 */
#include "engine/audio/AudioBackend.h"

#include "engine/audio/AudioClip.h"

namespace engine {

int detail::NextVoiceHandle() {
  // Starts at 1 because AudioSource uses 0 for not sounding.
  static int next = 1;
  return next++;
}

int SilentBackend::Start(const AudioClip& clip, bool, float gain, double) {
  const int handle = detail::NextVoiceHandle();
  voices_[handle] = {clip.GetInstanceID(), gain};
  return handle;
}

void SilentBackend::SetGain(int voice, float gain) {
  if (auto it = voices_.find(voice); it != voices_.end()) it->second.gain = gain;
}

void SilentBackend::ForgetClip(int clip_id) {
  std::erase_if(voices_, [clip_id](const auto& v) { return v.second.clip_id == clip_id; });
}

float SilentBackend::VoiceGain(int voice) const {
  auto it = voices_.find(voice);
  return it == voices_.end() ? -1.0f : it->second.gain;
}

}  // namespace engine
