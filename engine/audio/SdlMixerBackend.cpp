/*
 * Plays clips by binding SDL_mixer's functions at run time and mapping voice handles to mixer
 * channels. Start takes the clip's decoded chunk from a cache, picks a free channel, sets its
 * volume and plays; later calls find the voice by its handle. Voices play from cached chunks, so a
 * chunk is freed only after the voices that use it have been released. A channel stays reserved
 * after its sound has run out, until Stop, ForgetClip or the destructor releases the voice.
 */
#include "engine/audio/SdlMixerBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "engine/assets/Assets.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/ClipDecoding.h"
#include "engine/base/Log.h"
#include "engine/base/SharedLibrary.h"

namespace engine {

namespace {

constexpr int kInitialChannels = 16;
constexpr int kMaxChannels = 256;

// SDL_mixer, opened with the audio device: the library and its decoders' dependencies are a noticeable
// part of what the program maps at start-up, and a headless run never needs them.
struct MixerApi {
  std::string error;  // empty when every entry point below is set
  decltype(&Mix_Init) init = nullptr;
  decltype(&Mix_Quit) quit = nullptr;
  decltype(&Mix_OpenAudio) open_audio = nullptr;
  decltype(&Mix_CloseAudio) close_audio = nullptr;
  decltype(&Mix_QuerySpec) query_spec = nullptr;
  decltype(&Mix_AllocateChannels) allocate_channels = nullptr;
  decltype(&Mix_LoadWAV_RW) load_wav_rw = nullptr;
  decltype(&Mix_QuickLoad_RAW) quick_load_raw = nullptr;
  decltype(&Mix_FreeChunk) free_chunk = nullptr;
  decltype(&Mix_PlayChannelTimed) play_channel_timed = nullptr;
  decltype(&Mix_HaltChannel) halt_channel = nullptr;
  decltype(&Mix_Volume) volume = nullptr;
  decltype(&Mix_Pause) pause = nullptr;
  decltype(&Mix_Resume) resume = nullptr;
  decltype(&Mix_Playing) playing = nullptr;
};

// Never closed: its audio thread may run until the device is closed at exit.
const MixerApi& Mixer() {
  // A function-local static is initialized once even when threads race, so Preload and Open share
  // one load, and a caller that arrives during it waits. A failed load is remembered too and not
  // tried again.
  static const MixerApi* api = [] {
    auto* m = new MixerApi();
    std::string why;
    void* library = OpenSharedLibrary({"libSDL2_mixer-2.0.so.0", "libSDL2_mixer.so"}, why);
    if (!library) {
      m->error = "SDL_mixer cannot be loaded (" + why + ")";
      return m;
    }
    bool found = true;
    auto bind = [&](const char* symbol, auto*& entry) {
      // BindSymbol comes before the && so that one miss does not stop the remaining symbols from
      // being looked up.
      found = BindSymbol(library, symbol, entry) && found;
    };
    bind("Mix_Init", m->init);
    bind("Mix_Quit", m->quit);
    bind("Mix_OpenAudio", m->open_audio);
    bind("Mix_CloseAudio", m->close_audio);
    bind("Mix_QuerySpec", m->query_spec);
    bind("Mix_AllocateChannels", m->allocate_channels);
    bind("Mix_LoadWAV_RW", m->load_wav_rw);
    bind("Mix_QuickLoad_RAW", m->quick_load_raw);
    bind("Mix_FreeChunk", m->free_chunk);
    bind("Mix_PlayChannelTimed", m->play_channel_timed);
    bind("Mix_HaltChannel", m->halt_channel);
    bind("Mix_Volume", m->volume);
    bind("Mix_Pause", m->pause);
    bind("Mix_Resume", m->resume);
    bind("Mix_Playing", m->playing);
    if (!found) m->error = "this SDL_mixer lacks an entry point the game uses";
    return m;
  }();
  return *api;
}

int ToMixVolume(float gain) {
  // Written as a negation so that NaN counts as silent too. A negative volume must not reach
  // Mix_Volume, which takes it as a query. A gain of 0.5 gives 64.
  if (!(gain > 0)) return 0;
  return static_cast<int>(std::lround(std::min(gain, 1.0f) * MIX_MAX_VOLUME));
}

}  // namespace

void SdlMixerBackend::Preload() {
  Mixer();
}

// Steps run in the order library, SDL audio, mixer device; if the device fails, the mixer and SDL
// audio are shut down again. `error` must not be null.
std::unique_ptr<SdlMixerBackend> SdlMixerBackend::Open(std::string* error) {
  if (const std::string& unavailable = Mixer().error; !unavailable.empty()) {
    *error = unavailable;
    return nullptr;
  }
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    *error = SDL_GetError();
    return nullptr;
  }
  // Mono and stereo WAV clips need nothing more; Ogg support is loaded if the library has it.
  Mixer().init(MIX_INIT_OGG);
  if (Mixer().open_audio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
    *error = Mix_GetError();
    Mixer().quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  // Created only once the device is open, because the destructor closes it unconditionally.
  std::unique_ptr<SdlMixerBackend> backend(new SdlMixerBackend());
  Uint16 format = 0;
  int channels = 0;
  // The device may differ from what was asked for, and chunks are converted to its format on load,
  // so Start needs the actual figures to turn seconds into bytes. 16-bit stereo is 16 / 8 * 2 = 4
  // bytes per frame.
  Mixer().query_spec(&backend->frequency_, &format, &channels);
  backend->bytes_per_frame_ = SDL_AUDIO_BITSIZE(format) / 8 * channels;
  backend->channel_taken_.assign(static_cast<size_t>(Mixer().allocate_channels(kInitialChannels)), false);
  return backend;
}

SdlMixerBackend::~SdlMixerBackend() {
  Mixer().halt_channel(-1);
  for (auto& [handle, voice] : voices_)
    Release(voice);
  for (auto& [id, chunk] : chunks_) {
    if (chunk) Mixer().free_chunk(chunk);
  }
  Mixer().close_audio();
  Mixer().quit();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* SdlMixerBackend::ChunkFor(const AudioClip& clip) {
  // A null entry counts as a hit, so a clip that failed is neither decoded nor logged again until
  // ForgetClip drops it.
  if (auto it = chunks_.find(clip.GetInstanceID()); it != chunks_.end()) return it->second;
  Mix_Chunk* chunk = nullptr;
  const std::string label = clip.path().empty() ? clip.name() : clip.path();
  if (!clip.decodable() || clip.samples() == 0) {
    // A silent clip: nothing to decode, and its loader has already said why.
  } else if (!clip.pcm().empty()) {
    const std::string wav = EncodeWav16({{clip.frequency(), clip.channels(), clip.samples()}, clip.pcm()});
    // The chunk holds its own converted samples, so the local WAV image may go away afterwards;
    // the final 1 makes the mixer close the SDL_RWops.
    chunk = Mixer().load_wav_rw(SDL_RWFromConstMem(wav.data(), static_cast<int>(wav.size())), 1);
    if (!chunk) Debug::LogError(label + ": the mixer cannot take these samples (" + Mix_GetError() + ")");
  } else if (!clip.sourceFile().empty()) {
    try {
      const std::vector<uint8_t> bytes = Assets::ReadBytes(clip.sourceFile(), label);
      chunk = Mixer().load_wav_rw(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1);
      if (!chunk) Debug::LogError(label + ": cannot be decoded (" + Mix_GetError() + "); it stays silent");
    } catch (const ContentError& e) {
      Debug::LogError(std::string(e.what()) + "; it stays silent");
    }
  }
  chunks_[clip.GetInstanceID()] = chunk;
  return chunk;
}

// Returns the lowest free channel, doubling the pool (16, 32, up to 256) when none is left, or -1
// if it cannot grow. It does not reserve the channel; Start does that once playback has begun.
int SdlMixerBackend::FreeChannel() {
  for (size_t i = 0; i < channel_taken_.size(); ++i) {
    if (!channel_taken_[i]) return static_cast<int>(i);
  }
  const size_t had = channel_taken_.size();
  if (had >= kMaxChannels) return -1;
  channel_taken_.resize(static_cast<size_t>(Mixer().allocate_channels(static_cast<int>(had) * 2)), false);
  return channel_taken_.size() > had ? static_cast<int>(had) : -1;
}

// Returns a handle even when nothing sounds: the voice is then stored with channel -1, and the
// other calls treat it as silent.
int SdlMixerBackend::Start(const AudioClip& clip, bool loop, float gain, double offset) {
  const int handle = detail::NextVoiceHandle();
  Voice voice{clip.GetInstanceID(), -1, nullptr};
  Mix_Chunk* chunk = ChunkFor(clip);
  if (chunk) {
    Mix_Chunk* play = chunk;
    // Cutting to whole frames before multiplying keeps the start on a frame boundary: 0.5 s at
    // 44100 Hz and 4 bytes per frame skips 22050 * 4 = 88200 bytes.
    const auto frames = static_cast<Uint32>(std::max(0.0, offset) * frequency_);
    const Uint32 skip = std::min(chunk->alen, frames * static_cast<Uint32>(bytes_per_frame_));
    if (skip >= chunk->alen) {
      play = nullptr;  // started at the very end: nothing left to hear
    } else if (skip > 0) {
      voice.tail = Mixer().quick_load_raw(chunk->abuf + skip, chunk->alen - skip);  // shares the samples
      play = voice.tail;
      loop = false;
    }
    const int channel = play ? FreeChannel() : -1;
    if (play && channel < 0) {
      Debug::LogWarning("audio: every mixer channel is busy; " + clip.name() + " is not heard");
    } else if (play) {
      // Set before playing so that the first samples already have this gain, not the one left by
      // the channel's last voice.
      Mixer().volume(channel, ToMixVolume(gain));
      if (Mixer().play_channel_timed(channel, play, loop ? -1 : 0, -1) < 0) {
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
  if (it != voices_.end() && it->second.channel >= 0) Mixer().volume(it->second.channel, ToMixVolume(gain));
}

void SdlMixerBackend::SetPaused(int handle, bool paused) {
  auto it = voices_.find(handle);
  if (it == voices_.end() || it->second.channel < 0) return;
  if (paused) {
    Mixer().pause(it->second.channel);
  } else {
    Mixer().resume(it->second.channel);
  }
}

// Halts the channel before freeing the view it may be playing. Both fields are reset, so a second
// call does nothing.
void SdlMixerBackend::Release(Voice& voice) {
  if (voice.channel >= 0) {
    Mixer().halt_channel(voice.channel);
    channel_taken_[static_cast<size_t>(voice.channel)] = false;
    voice.channel = -1;
  }
  if (voice.tail) Mixer().free_chunk(voice.tail);  // the view only; the samples belong to the clip's chunk
  voice.tail = nullptr;
}

void SdlMixerBackend::Stop(int handle) {
  auto it = voices_.find(handle);
  if (it == voices_.end()) return;
  Release(it->second);
  voices_.erase(it);
}

// Voices go first, since they play from the chunk's samples. A later Start with the same id
// decodes the clip afresh.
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
    if (it->second) Mixer().free_chunk(it->second);
    chunks_.erase(it);
  }
}

int SdlMixerBackend::ActiveVoices() const {
  int n = 0;
  for (const auto& [handle, voice] : voices_) {
    // Mix_Playing also reports paused channels, so a paused voice counts; one that has run out
    // does not.
    if (voice.channel >= 0 && Mixer().playing(voice.channel)) ++n;
  }
  return n;
}

float SdlMixerBackend::VoiceGain(int handle) const {
  auto it = voices_.find(handle);
  if (it == voices_.end() || it->second.channel < 0) return -1.0f;
  // Passing -1 reads the volume without changing it. The result moves in steps of 1/128: a gain of
  // 0.3 is stored as 38 and comes back as about 0.297.
  return static_cast<float>(Mixer().volume(it->second.channel, -1)) / MIX_MAX_VOLUME;
}

}  // namespace engine
