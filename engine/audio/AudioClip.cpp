/*
 * Loads .wav and .ogg files into clips, and builds or refills clips in code. Both loaders read the
 * whole file, then set the format and source path; only the WAV loader stores samples, so an Ogg
 * clip has a length but an empty pcm(). A file that fails to decode becomes a silent clip instead
 * of null. When SetData replaces the samples or the clip dies, the backend is told by instance id
 * to drop what it holds.
 */
#include "engine/audio/AudioClip.h"

#include <stdexcept>

#include "engine/assets/Assets.h"
#include "engine/audio/AudioBackend.h"
#include "engine/audio/ClipDecoding.h"
#include "engine/base/Log.h"
#include "engine/reflect/Class.h"

namespace engine {

namespace {

std::unique_ptr<AudioClip> Silent(const std::string& path, const std::string& why) {
  Debug::LogError(path + ": not a playable sound (" + why + "); it stays silent");
  auto clip = std::make_unique<AudioClip>();
  // Zero frames at a valid rate pass SetFormat's checks and give length 0, so AudioSource ends the
  // clip on its first update.
  clip->SetFormat(44100, 1, 0);
  clip->MarkUndecodable();
  return clip;
}

std::unique_ptr<Object> LoadWav(const std::filesystem::path& full, const std::string& path, const TypeInfo&) {
  std::string error;
  std::optional<PcmData> pcm = DecodeWav(Assets::ReadText(full, path), &error);
  if (!pcm) return Silent(path, error);
  auto clip = std::make_unique<AudioClip>();
  clip->SetFormat(pcm->info.frequency, pcm->info.channels, pcm->info.frames);
  clip->SetPcm(std::move(pcm->samples));
  clip->SetSource(full);
  return clip;
}

std::unique_ptr<Object> LoadOgg(const std::filesystem::path& full, const std::string& path, const TypeInfo&) {
  std::string error;
  std::optional<ClipInfo> info = ReadOggVorbisInfo(Assets::ReadText(full, path), &error);
  if (!info) return Silent(path, error);
  auto clip = std::make_unique<AudioClip>();
  clip->SetFormat(info->frequency, info->channels, info->frames);
  clip->SetSource(full);
  return clip;
}

}  // namespace

TIPTOE_REFLECT(AudioClip, Asset) {
  t.readonly("length", &AudioClip::length);
  t.readonly("frequency", &AudioClip::frequency);
  t.readonly("channels", &AudioClip::channels);
  t.readonly("samples", &AudioClip::samples);
  Assets::RegisterLoader(AudioClip::StaticType(), {".wav"}, LoadWav);
  Assets::RegisterLoader(AudioClip::StaticType(), {".ogg"}, LoadOgg);
}

AudioClip::~AudioClip() {
  // The backend may hold decoded samples of this clip (and channels playing them).
  detail::ForgetClip(GetInstanceID());
}

std::unique_ptr<AudioClip> AudioClip::Create(std::string name, int64_t frames, int channels, int frequency) {
  auto clip = std::make_unique<AudioClip>();
  clip->set_name(std::move(name));
  clip->SetFormat(frequency, channels, frames);
  // Sized from the members SetFormat has just checked, so no negative count reaches the cast:
  // 22050 frames in 2 channels give 44100 zero samples.
  clip->pcm_.assign(static_cast<size_t>(clip->frames_) * clip->channels_, 0);
  return clip;
}

void AudioClip::SetFormat(int frequency, int channels, int64_t frames) {
  // The rate and the channel count are divisors in lengthSeconds and SetData, so neither may be 0.
  if (frequency < 1 || channels < 1 || frames < 0)
    throw std::invalid_argument("AudioClip: a clip needs a rate ≥ 1, channels ≥ 1 and frames ≥ 0");
  frequency_ = frequency;
  channels_ = channels;
  frames_ = frames;
}

double AudioClip::lengthSeconds() const {
  return static_cast<double>(frames_) / frequency_;
}

float AudioClip::length() const {
  return static_cast<float>(lengthSeconds());
}

void AudioClip::SetData(std::vector<int16_t> interleaved) {
  // With 2 channels, 6 values make 3 frames, while 5 throw before anything changes.
  if (interleaved.size() % static_cast<size_t>(channels_) != 0)
    throw std::invalid_argument("AudioClip::SetData: a whole number of frames is needed");
  frames_ = static_cast<int64_t>(interleaved.size()) / channels_;
  pcm_ = std::move(interleaved);
  detail::ForgetClip(GetInstanceID());  // decoded again on next play
}

}  // namespace engine
