// SdlMixerBackend: sound through SDL_mixer. Each voice gets a mixer channel of its own for as long as it
// plays (the channel count grows when all are taken), and the voice's gain becomes the channel's volume
// (SDL_mixer's 0..128; louder than recorded is capped at full volume).
//
// Clips are decoded on first play and kept until the clip goes away: WAV and code-made clips from their
// samples, Ogg clips from their file. A clip that SDL_mixer cannot decode logs one error naming it and
// stays silent. A start part-way into a clip plays a view of the decoded samples from that point.
//
// Open() fails (with SDL's reason) when no audio device can be opened; Audio::Install then stays silent.
// Main thread only (SDL_mixer locks against its own audio thread).
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"

struct Mix_Chunk;

namespace engine {

class SdlMixerBackend final : public AudioBackend {
 public:
  static std::unique_ptr<SdlMixerBackend> Open(std::string* error);
  // Loads SDL_mixer now, on any thread, so that Open need not: the library is opened with the first of
  // the two.
  static void Preload();
  ~SdlMixerBackend() override;

  const char* name() const override { return "SDL_mixer"; }
  int Start(const AudioClip& clip, bool loop, float gain, double offset) override;
  void SetGain(int voice, float gain) override;
  void SetPaused(int voice, bool paused) override;
  void Stop(int voice) override;
  void ForgetClip(int clip_id) override;
  int ActiveVoices() const override;
  float VoiceGain(int voice) const override;

 private:
  SdlMixerBackend() = default;
  struct Voice {
    int clip_id;
    int channel;      // -1: the clip cannot sound
    Mix_Chunk* tail;  // a view into the clip's chunk for a start part-way in; owned
  };
  Mix_Chunk* ChunkFor(const AudioClip& clip);
  int FreeChannel();
  void Release(Voice& voice);

  int frequency_ = 0;
  int bytes_per_frame_ = 0;
  std::map<int, Mix_Chunk*> chunks_;  // by clip id; null = could not be decoded
  std::map<int, Voice> voices_;
  std::vector<bool> channel_taken_;
};

}  // namespace engine
