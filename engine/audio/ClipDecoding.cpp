/*
 * Reads WAV bytes into interleaved 16-bit samples, takes rate, channel count and length from an
 * Ogg Vorbis stream, and writes samples back out as a WAV image. Numbers are assembled low byte
 * first by U16, U32 and U64, which do no bounds checks, so a size check has to come before each
 * read. DecodeWav gathers its chunks first and converts samples only after the format has been
 * validated.
 */
#include "engine/audio/ClipDecoding.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine {

namespace {

// Goes through uint8_t because char may be signed: a byte of 0x80 or more would sign-extend into
// the high bits.
uint16_t U16(std::string_view b, size_t at) {
  return static_cast<uint16_t>(static_cast<uint8_t>(b[at]) | static_cast<uint8_t>(b[at + 1]) << 8);
}
uint32_t U32(std::string_view b, size_t at) {
  return static_cast<uint32_t>(U16(b, at)) | static_cast<uint32_t>(U16(b, at + 2)) << 16;
}
uint64_t U64(std::string_view b, size_t at) {
  return static_cast<uint64_t>(U32(b, at)) | static_cast<uint64_t>(U32(b, at + 4)) << 32;
}

std::optional<PcmData> Fail(std::string* error, const std::string& why) {
  if (error) *error = why;
  return std::nullopt;
}

constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatFloat = 3;
constexpr uint16_t kFormatExtensible = 0xFFFE;

int16_t FromFloat(double v) {
  // NaN would pass through clamp unchanged and has no integer value for lround, so it becomes
  // silence, as do infinities.
  if (!std::isfinite(v)) return 0;
  // Scaling by 32767 keeps both ends in range: 1.0 gives 32767, -1.0 gives -32767, and 0.5 gives
  // 16383.5, rounded to 16384.
  return static_cast<int16_t>(std::lround(std::clamp(v, -1.0, 1.0) * 32767.0));
}

// One sample of `bits` bits at `p` as 16-bit.
int16_t ReadSample(const char* p, uint16_t format, uint16_t bits) {
  const auto* u = reinterpret_cast<const uint8_t*>(p);
  if (format == kFormatFloat) {
    if (bits == 32) {
      uint32_t raw = static_cast<uint32_t>(u[0] | u[1] << 8 | u[2] << 16) | static_cast<uint32_t>(u[3]) << 24;
      float f;
      std::memcpy(&f, &raw, sizeof f);
      return FromFloat(f);
    }
    uint64_t raw = 0;
    for (int i = 7; i >= 0; --i)
      raw = raw << 8 | u[i];
    double d;
    std::memcpy(&d, &raw, sizeof d);
    return FromFloat(d);
  }
  switch (bits) {
    case 8:
      // 8-bit samples are unsigned with silence at 128: 0 becomes -32768, 128 becomes 0 and 255
      // becomes 32512.
      return static_cast<int16_t>((static_cast<int>(u[0]) - 128) * 256);
    case 16:
      return static_cast<int16_t>(u[0] | u[1] << 8);
    case 24:
      // Keeps the top two bytes, so 0x123456 reads as 0x1234 without rounding.
      return static_cast<int16_t>(u[1] | u[2] << 8);
    default:  // 32
      return static_cast<int16_t>(u[2] | u[3] << 8);
  }
}

}  // namespace

std::optional<PcmData> DecodeWav(std::string_view b, std::string* error) {
  if (b.size() < 12 || b.substr(0, 4) != "RIFF" || b.substr(8, 4) != "WAVE")
    return Fail(error, "not a RIFF/WAVE file");

  bool have_format = false;
  uint16_t format = 0, channels = 0, block_align = 0, bits = 0;
  uint32_t rate = 0;
  std::string_view data;
  bool have_data = false;

  size_t pos = 12;
  // Walks the chunks in file order, each an 8-byte header and a body, passing over unknown ids.
  // The format may follow the data, because samples are converted after the loop.
  while (pos + 8 <= b.size()) {
    const std::string_view id = b.substr(pos, 4);
    const uint64_t size = U32(b, pos + 4);
    const size_t body = pos + 8;
    const size_t available = b.size() - body;
    if (id == "fmt ") {
      if (size < 16 || size > available) return Fail(error, "the format chunk is cut short");
      format = U16(b, body);
      channels = U16(b, body + 2);
      rate = U32(b, body + 4);
      block_align = U16(b, body + 12);
      bits = U16(b, body + 14);
      if (format == kFormatExtensible) {
        // The real format is the first two bytes of the sub-format GUID.
        if (size < 40) return Fail(error, "the extensible format chunk is cut short");
        format = U16(b, body + 24);
      }
      have_format = true;
    } else if (id == "data") {
      data = b.substr(body, static_cast<size_t>(std::min<uint64_t>(size, available)));
      have_data = true;
      if (size >= available) break;  // a cut-short recording: nothing can follow
    }
    if (size > available) break;
    // Bodies are padded to an even length and the size leaves out the pad byte: a 5-byte body puts
    // the next header 6 bytes on.
    pos = body + static_cast<size_t>(size) + (size & 1);
  }

  if (!have_format) return Fail(error, "no format chunk");
  if (!have_data) return Fail(error, "no data chunk");
  const bool pcm = format == kFormatPcm && (bits == 8 || bits == 16 || bits == 24 || bits == 32);
  const bool flt = format == kFormatFloat && (bits == 32 || bits == 64);
  if (!pcm && !flt) {
    return Fail(error, "unsupported sample format " + std::to_string(format) + " with " +
                           std::to_string(bits) + " bits (only uncompressed PCM and IEEE float)");
  }
  if (channels < 1 || channels > 8) return Fail(error, "bad channel count " + std::to_string(channels));
  if (rate < 1 || rate > 768000) return Fail(error, "bad sample rate " + std::to_string(rate));
  // Also guards the division below: channels and bits are nonzero by now, so a matching block size
  // is too. 24-bit stereo needs 2 * 3 = 6.
  if (block_align != channels * (bits / 8)) return Fail(error, "the block size does not match the format");

  PcmData out;
  out.info.frequency = static_cast<int>(rate);
  out.info.channels = channels;
  // Integer division drops a partial last frame: 10 bytes of 16-bit stereo make 10 / 4 = 2 frames,
  // so 4 samples.
  out.info.frames = static_cast<int64_t>(data.size() / block_align);
  out.samples.resize(static_cast<size_t>(out.info.frames) * channels);
  const size_t step = bits / 8;
  for (size_t i = 0; i < out.samples.size(); ++i)
    out.samples[i] = ReadSample(data.data() + i * step, format, bits);
  return out;
}

std::optional<ClipInfo> ReadOggVorbisInfo(std::string_view b, std::string* error) {
  auto fail = [error](const std::string& why) -> std::optional<ClipInfo> {
    if (error) *error = why;
    return std::nullopt;
  };
  if (b.size() < 27 || b.substr(0, 4) != "OggS") return fail("not an Ogg stream");
  const size_t segments = static_cast<uint8_t>(b[26]);
  const size_t packet = 27 + segments;
  // The 16 bytes required after the segment table cover the 7-byte signature, version, channel
  // count and rate read below.
  if (b.size() < packet + 16 || b.substr(packet, 7) != std::string_view("\x01vorbis", 7))
    return fail("the first packet is not a Vorbis identification header");
  if (U32(b, packet + 7) != 0) return fail("unsupported Vorbis version");
  ClipInfo info;
  info.channels = static_cast<uint8_t>(b[packet + 11]);
  const uint32_t rate = U32(b, packet + 12);
  if (info.channels < 1) return fail("bad channel count 0");
  if (rate < 1 || rate > 768000) return fail("bad sample rate " + std::to_string(rate));
  info.frequency = static_cast<int>(rate);

  // The granule position of the last page that ends a packet is the number of sample frames decoded
  // by the end of the stream.
  for (size_t at = b.size() - 27 + 1; at-- > 0;) {
    // Starting 27 bytes from the end leaves room for a whole page header at every position tried,
    // so the reads at offsets 4 and 6 stay in bounds.
    if (b.compare(at, 4, "OggS") != 0 || b[at + 4] != 0) continue;
    const auto granule = static_cast<int64_t>(U64(b, at + 6));
    // -1 marks a page on which no packet ends, so the search goes on to an earlier page.
    if (granule == -1) continue;
    if (granule < 0) return fail("bad granule position");
    info.frames = granule;
    return info;
  }
  return fail("no page gives the stream's length");
}

// The length written comes from samples.size(); info.frames is not consulted.
std::string EncodeWav16(const PcmData& pcm) {
  const uint32_t data_bytes = static_cast<uint32_t>(pcm.samples.size() * 2);
  const auto channels = static_cast<uint16_t>(pcm.info.channels);
  const auto rate = static_cast<uint32_t>(pcm.info.frequency);
  std::string out;
  out.reserve(44 + data_bytes);
  auto u16 = [&out](uint16_t v) {
    out.push_back(static_cast<char>(v & 0xFF));
    out.push_back(static_cast<char>(v >> 8));
  };
  auto u32 = [&u16](uint32_t v) {
    u16(static_cast<uint16_t>(v & 0xFFFF));
    u16(static_cast<uint16_t>(v >> 16));
  };
  out += "RIFF";
  // The RIFF size leaves out the file's first 8 bytes: 8 bytes of samples give 36 + 8 = 44 in a
  // 52-byte file.
  u32(36 + data_bytes);
  out += "WAVEfmt ";
  u32(16);
  u16(kFormatPcm);
  u16(channels);
  u32(rate);
  u32(rate * channels * 2);
  u16(static_cast<uint16_t>(channels * 2));
  u16(16);
  out += "data";
  u32(data_bytes);
  for (int16_t s : pcm.samples)
    u16(static_cast<uint16_t>(s));
  return out;
}

}  // namespace engine
