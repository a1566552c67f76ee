// Clip decoding: reading sound files into what an AudioClip needs, without an audio device.
//
//   std::string error;
//   std::optional<PcmData> pcm = DecodeWav(bytes, &error);     // PCM 8/16/24/32-bit or float, any rate
//   std::optional<ClipInfo> info = ReadOggVorbisInfo(bytes, &error);  // rate, channels, length only
//
// WAV files are decoded in full to interleaved 16-bit samples: they are small, and the same data feeds
// the mixer backend when a device is open. Ogg Vorbis files are not decoded here (SDL_mixer does that
// when a device exists); their headers give the rate, the channel count and, from the granule position
// of the last page, the exact number of sample frames, so a clip's length is right without a device.
//
// Not here: compressed WAV codecs (ADPCM, µ-law), Opus or FLAC streams, page checksums.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct ClipInfo {
  int frequency = 0;   // sample frames per second
  int channels = 0;    // interleaved channels
  int64_t frames = 0;  // sample frames in the whole clip
};

struct PcmData {
  ClipInfo info;
  std::vector<int16_t> samples;  // frames × channels, interleaved
};

// Null (and `*error` says why) unless `bytes` is a RIFF/WAVE file of uncompressed PCM or IEEE float.
// A data chunk that claims more bytes than the file holds (a recording cut short) is read as far as
// it goes.
std::optional<PcmData> DecodeWav(std::string_view bytes, std::string* error);

// Null (and `*error` says why) unless `bytes` starts an Ogg stream whose first packet is a Vorbis
// identification header.
std::optional<ClipInfo> ReadOggVorbisInfo(std::string_view bytes, std::string* error);

// A RIFF/WAVE file of 16-bit PCM holding `pcm`, for decoders that take files from memory.
std::string EncodeWav16(const PcmData& pcm);

}  // namespace engine
