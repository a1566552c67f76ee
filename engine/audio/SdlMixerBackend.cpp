#include "engine/audio/SdlMixerBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "engine/assets/Assets.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/ClipDecoding.h"
#include "engine/base/Log.h"

namespace engine {

namespace {

constexpr int kInitialChannels = 16;
constexpr int kMaxChannels = 256;

int ToMixVolume(float gain) {
  if (!(gain > 0)) return 0;
  return static_cast<int>(std::lround(std::min(gain, 1.0f) * MIX_MAX_VOLUME));
}

}  // namespace

std::unique_ptr<SdlMixerBackend> SdlMixerBackend::Open(std::string* error) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    *error = SDL_GetError();
    return nullptr;
  }
  // Mono and stereo WAV clips need nothing more; Ogg support is loaded if the library has it.
  Mix_Init(MIX_INIT_OGG);
  if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
    *error = Mix_GetError();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  std::unique_ptr<SdlMixerBackend> backend(new SdlMixerBackend());
  Uint16 format = 0;
  int channels = 0;
  Mix_QuerySpec(&backend->frequency_, &format, &channels);
  backend->bytes_per_frame_ = SDL_AUDIO_BITSIZE(format) / 8 * channels;
  backend->channel_taken_.assign(static_cast<size_t>(Mix_AllocateChannels(kInitialChannels)), false);
  return backend;
}

SdlMixerBackend::~SdlMixerBackend() {
  Mix_HaltChannel(-1);
  for (auto& [handle, voice] : voices_)
    Release(voice);
  for (auto& [id, chunk] : chunks_) {
    if (chunk) Mix_FreeChunk(chunk);
  }
  Mix_CloseAudio();
  Mix_Quit();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* SdlMixerBackend::ChunkFor(const AudioClip& clip) {
  if (auto it = chunks_.find(clip.GetInstanceID()); it != chunks_.end()) return it->second;
  Mix_Chunk* chunk = nullptr;
  const std::string label = clip.path().empty() ? clip.name() : clip.path();
  if (!clip.decodable() || clip.samples() == 0) {
    // A silent clip: nothing to decode, and its loader has already said why.
  } else if (!clip.pcm().empty()) {
    const std::string wav = EncodeWav16({{clip.frequency(), clip.channels(), clip.samples()}, clip.pcm()});
    chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(wav.data(), static_cast<int>(wav.size())), 1);
    if (!chunk) Debug::LogError(label + ": the mixer cannot take these samples (" + Mix_GetError() + ")");
  } else if (!clip.sourceFile().empty()) {
    try {
      const std::vector<uint8_t> bytes = Assets::ReadBytes(clip.sourceFile(), label);
      chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1);
      if (!chunk) Debug::LogError(label + ": cannot be decoded (" + Mix_GetError() + "); it stays silent");
    } catch (const ContentError& e) {
      Debug::LogError(std::string(e.what()) + "; it stays silent");
    }
  }
  chunks_[clip.GetInstanceID()] = chunk;
  return chunk;
}

int SdlMixerBackend::FreeChannel() {
  for (size_t i = 0; i < channel_taken_.size(); ++i) {
    if (!channel_taken_[i]) return static_cast<int>(i);
  }
  const size_t had = channel_taken_.size();
  if (had >= kMaxChannels) return -1;
  channel_taken_.resize(static_cast<size_t>(Mix_AllocateChannels(static_cast<int>(had) * 2)), false);
  return channel_taken_.size() > had ? static_cast<int>(had) : -1;
}

int SdlMixerBackend::Start(const AudioClip& clip, bool loop, float gain, double offset) {
  const int handle = detail::NextVoiceHandle();
  Voice voice{clip.GetInstanceID(), -1, nullptr};
  Mix_Chunk* chunk = ChunkFor(clip);
  if (chunk) {
    Mix_Chunk* play = chunk;
    const auto frames = static_cast<Uint32>(std::max(0.0, offset) * frequency_);
    const Uint32 skip = std::min(chunk->alen, frames * static_cast<Uint32>(bytes_per_frame_));
    if (skip >= chunk->alen) {
      play = nullptr;  // started at the very end: nothing left to hear
    } else if (skip > 0) {
      voice.tail = Mix_QuickLoad_RAW(chunk->abuf + skip, chunk->alen - skip);  // shares the samples
      play = voice.tail;
      loop = false;
    }
    const int channel = play ? FreeChannel() : -1;
    if (play && channel < 0) {
      Debug::LogWarning("audio: every mixer channel is busy; " + clip.name() + " is not heard");
    } else if (play) {
      Mix_Volume(channel, ToMixVolume(gain));
      if (Mix_PlayChannel(channel, play, loop ? -1 : 0) < 0) {
        Debug::LogWarning("audio: " + clip.name() + " cannot start (" + Mix_GetError() + ")");
      } else {
        voice.channel = channel;
        channel_taken_[static_cast<size_t>(channel)] = true;
      }
    }
  }
  voices_[handle] = voice;
  return handle;
}

void SdlMixerBackend::SetGain(int handle, float gain) {
  auto it = voices_.find(handle);
  if (it != voices_.end() && it->second.channel >= 0) Mix_Volume(it->second.channel, ToMixVolume(gain));
}

void SdlMixerBackend::SetPaused(int handle, bool paused) {
  auto it = voices_.find(handle);
  if (it == voices_.end() || it->second.channel < 0) return;
  if (paused) {
    Mix_Pause(it->second.channel);
  } else {
    Mix_Resume(it->second.channel);
  }
}

void SdlMixerBackend::Release(Voice& voice) {
  if (voice.channel >= 0) {
    Mix_HaltChannel(voice.channel);
    channel_taken_[static_cast<size_t>(voice.channel)] = false;
    voice.channel = -1;
  }
  if (voice.tail) Mix_FreeChunk(voice.tail);  // the view only; the samples belong to the clip's chunk
  voice.tail = nullptr;
}

void SdlMixerBackend::Stop(int handle) {
  auto it = voices_.find(handle);
  if (it == voices_.end()) return;
  Release(it->second);
  voices_.erase(it);
}

void SdlMixerBackend::ForgetClip(int clip_id) {
  for (auto it = voices_.begin(); it != voices_.end();) {
    if (it->second.clip_id == clip_id) {
      Release(it->second);
      it = voices_.erase(it);
    } else {
      ++it;
    }
  }
  if (auto it = chunks_.find(clip_id); it != chunks_.end()) {
    if (it->second) Mix_FreeChunk(it->second);
    chunks_.erase(it);
  }
}

int SdlMixerBackend::ActiveVoices() const {
  int n = 0;
  for (const auto& [handle, voice] : voices_) {
    if (voice.channel >= 0 && Mix_Playing(voice.channel)) ++n;
  }
  return n;
}

float SdlMixerBackend::VoiceGain(int handle) const {
  auto it = voices_.find(handle);
  if (it == voices_.end() || it->second.channel < 0) return -1.0f;
  return static_cast<float>(Mix_Volume(it->second.channel, -1)) / MIX_MAX_VOLUME;
}

}  // namespace engine
