#include "engine/audio/Audio.h"

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/SdlMixerBackend.h"
#include "engine/base/Log.h"
#include "engine/runtime/Loop.h"
#include "engine/time/Time.h"

namespace engine {

namespace {

struct AudioState {
  std::unique_ptr<AudioBackend> backend = std::make_unique<SilentBackend>();
  bool device = false;
  int hook = 0;
  std::vector<Ref<AudioSource>> sources;  // in the order they were enabled
};

// Never destroyed: clips released at exit still tell the backend they are going.
AudioState& GetAudioState() {
  static auto* state = new AudioState();
  return *state;
}

}  // namespace

void detail::ForgetClip(int clip_id) {
  GetAudioState().backend->ForgetClip(clip_id);
}

bool Audio::Install(bool headless) {
  Shutdown();
  AudioState& s = GetAudioState();
  if (!headless) {
    std::string error;
    if (auto device = SdlMixerBackend::Open(&error)) {
      s.backend = std::move(device);
      s.device = true;
    } else {
      Debug::LogWarning("audio: no audio device (" + error + "); sounds are silent");
    }
  }
  s.hook = Loop::AddHook(Loop::Stage::Render, [] { Tick(Time::unscaledDeltaTime()); });
  return s.device;
}

void Audio::PreloadDevice() {
  SdlMixerBackend::Preload();
}

void Audio::Shutdown() {
  AudioState& s = GetAudioState();
  // The sources' voices belong to the backend going away; they keep their state and sound again only
  // when played again.
  for (const Ref<AudioSource>& source : std::vector<Ref<AudioSource>>(s.sources)) {
    if (source) source->Stop();
  }
  if (s.hook) Loop::RemoveHook(s.hook);
  s.hook = 0;
  s.backend = std::make_unique<SilentBackend>();
  s.device = false;
}

AudioBackend& Audio::backend() {
  return *GetAudioState().backend;
}

bool Audio::hasDevice() {
  return GetAudioState().device;
}

void Audio::Tick(double unscaled_dt) {
  // Over a copy: the list may change while sources advance.
  const std::vector<Ref<AudioSource>> sources = GetAudioState().sources;
  for (const Ref<AudioSource>& source : sources) {
    if (source) source->Advance(unscaled_dt);
  }
  std::erase_if(GetAudioState().sources, [](const Ref<AudioSource>& r) { return !r; });
}

void Audio::Register(AudioSource& source) {
  for (const Ref<AudioSource>& r : GetAudioState().sources) {
    if (r.get() == &source) return;
  }
  GetAudioState().sources.emplace_back(&source);
}

void Audio::Unregister(AudioSource& source) {
  std::erase_if(GetAudioState().sources,
                [&source](const Ref<AudioSource>& r) { return !r || r.get() == &source; });
}

}  // namespace engine
