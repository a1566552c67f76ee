/*
 * Builds WAV and Ogg files byte by byte in memory and checks what the decoders make of them. The
 * small writers stack up: integers go into chunks or pages, and those into whole files, so a test
 * can spoil one field and leave the rest well formed. The first tests pass these strings straight
 * to the decoding functions. The last one writes them to a temporary folder and loads them through
 * Assets, which ties file extension, decoder and error log together.
 */
#include "engine/audio/ClipDecoding.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>

#include "engine/assets/Assets.h"
#include "engine/audio/AudioClip.h"
#include "engine/platform/PlatformTestSupport.h"

namespace engine {
namespace {

// Bytes go out lowest first, the order both WAV and Ogg use, whatever the machine. Put32 and Put64
// build on this by writing their low half first, so 0x1234 becomes 34 12.
void Put16(std::string& s, uint32_t v) {
  s.push_back(static_cast<char>(v & 0xFF));
  s.push_back(static_cast<char>((v >> 8) & 0xFF));
}
void Put32(std::string& s, uint32_t v) {
  Put16(s, v & 0xFFFF);
  Put16(s, v >> 16);
}
void Put64(std::string& s, uint64_t v) {
  Put32(s, static_cast<uint32_t>(v));
  Put32(s, static_cast<uint32_t>(v >> 32));
}

// The size field counts the body without its padding, while the padding byte keeps the next chunk
// on an even offset. "abc" gives size 3 but takes 12 bytes: 4 for the id, 4 for the size, 3 of
// body and 1 of padding.
std::string Chunk(const std::string& id, const std::string& body) {
  std::string c = id;
  Put32(c, static_cast<uint32_t>(body.size()));
  c += body;
  if (body.size() % 2) c.push_back('\0');
  return c;
}

// Gives the 16-byte body of a "fmt " chunk, or 40 bytes when extensible. The extensible form puts
// 0xFFFE in the format field and moves the real code into the sub-format further on.
std::string Format(uint16_t format, uint16_t channels, uint32_t rate, uint16_t bits,
                   bool extensible = false) {
  std::string f;
  Put16(f, extensible ? 0xFFFE : format);
  Put16(f, channels);
  Put32(f, rate);
  Put32(f, rate * channels * bits / 8);
  Put16(f, static_cast<uint16_t>(channels * bits / 8));
  Put16(f, bits);
  if (extensible) {
    // Counts the bytes that follow this field: 2 for the valid bits, 4 for the channel mask and 16
    // for the sub-format.
    Put16(f, 22);
    Put16(f, bits);
    Put32(f, 0);
    Put16(f, format);  // the sub-format GUID starts with the format code
    f += std::string(14, '\x01');
  }
  return f;
}

std::string Riff(const std::string& chunks) {
  std::string r = "RIFF";
  // The RIFF size leaves out its own 8-byte header but includes the 4 letters of "WAVE".
  Put32(r, static_cast<uint32_t>(4 + chunks.size()));
  return r + "WAVE" + chunks;
}

std::string FloatBytes(float v) {
  std::string s(4, '\0');
  std::memcpy(s.data(), &v, 4);  // the machine is little-endian, as the files are
  return s;
}

TEST(ClipDecoding, WavSampleFormatsBecome16Bit) {
  // The expected first samples follow from scaling to 16 bits. 8-bit WAV is unsigned around 128,
  // so 0xFF gives (255 - 128) * 256 = 32512. 24-bit 0x7FFFFF keeps its top 16 bits, 32767. The
  // float -2.0 is clipped to -1.0 and lands on -32767, not -32768. Data holding a zero byte needs
  // the explicit string length, as a bare literal would end there.
  const struct {
    const char* name;
    std::string file;
    int channels, rate;
    int64_t frames;
    int16_t first;
  } cases[] = {
      {"8-bit", Riff(Chunk("fmt ", Format(1, 1, 8000, 8)) + Chunk("data", std::string("\xFF\x80\x00", 3))), 1,
       8000, 3, 32512},
      {"16-bit stereo",
       Riff(Chunk("fmt ", Format(1, 2, 22050, 16)) + Chunk("data", std::string("\x01\x80\xFF\x7F", 4))), 2,
       22050, 1, -32767},
      {"24-bit", Riff(Chunk("fmt ", Format(1, 1, 48000, 24)) + Chunk("data", "\xFF\xFF\x7F")), 1, 48000, 1,
       32767},
      {"32-bit", Riff(Chunk("fmt ", Format(1, 1, 44100, 32)) + Chunk("data", std::string("\0\0\0\x80", 4))),
       1, 44100, 1, -32768},
      {"float, clipped", Riff(Chunk("fmt ", Format(3, 1, 44100, 32)) + Chunk("data", FloatBytes(-2.0f))), 1,
       44100, 1, -32767},
      {"extensible 16-bit", Riff(Chunk("fmt ", Format(1, 1, 11025, 16, true)) + Chunk("data", "\x34\x12")), 1,
       11025, 1, 0x1234},
      {"odd chunk before the data",
       Riff(Chunk("fmt ", Format(1, 1, 100, 16)) + Chunk("LIST", "abc") +
            Chunk("data", std::string("\x10\x00\x20\x00", 4))),
       1, 100, 2, 16},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string error;
    auto pcm = DecodeWav(c.file, &error);
    ASSERT_TRUE(pcm) << error;
    EXPECT_EQ(pcm->info.channels, c.channels);
    EXPECT_EQ(pcm->info.frequency, c.rate);
    EXPECT_EQ(pcm->info.frames, c.frames);
    // Samples are interleaved, so a stereo frame counts twice here. The size must hold before
    // samples[0] is read.
    ASSERT_EQ(pcm->samples.size(), static_cast<size_t>(c.frames * c.channels));
    EXPECT_EQ(pcm->samples[0], c.first);
  }
}

TEST(ClipDecoding, ARecordingCutShortKeepsWhatIsThere) {
  std::string file = Riff(Chunk("fmt ", Format(1, 1, 100, 16)));
  // The data chunk is put together by hand because Chunk would write its true size. The RIFF size
  // was also fixed before these bytes were added, so neither size can be relied on to find the
  // end.
  file += "data";
  Put32(file, 0xFFFFFFFF);  // a streamed file whose size was never filled in
  // Five bytes of 16-bit mono make two frames, and the odd last byte is dropped.
  file += std::string("\x01\x00\x02\x00\x03", 5);
  auto pcm = DecodeWav(file, nullptr);
  ASSERT_TRUE(pcm);
  EXPECT_EQ(pcm->info.frames, 2) << "whole frames only";
}

// Each file breaks one thing, and only a fragment of the message is compared, so the wording
// around it may change.
TEST(ClipDecoding, BadWavFilesSayWhy) {
  const std::string fmt16 = Chunk("fmt ", Format(1, 1, 100, 16));
  const struct {
    std::string file;
    const char* reason;
  } cases[] = {
      {"OggS not a wav at all", "RIFF/WAVE"},
      {Riff(Chunk("data", std::string(2, '\0'))), "no format chunk"},
      {Riff(fmt16), "no data chunk"},
      {Riff(Chunk("fmt ", Format(2, 1, 100, 4)) + Chunk("data", std::string(2, '\0'))),
       "unsupported sample format"},
      {Riff(Chunk("fmt ", Format(1, 0, 100, 16)) + Chunk("data", std::string(2, '\0'))), "channel count"},
      {Riff(Chunk("fmt ", Format(1, 1, 0, 16)) + Chunk("data", std::string(2, '\0'))), "sample rate"},
      {Riff(Chunk("fmt ", std::string("\x01\x00\x01\x00", 4))), "cut short"},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_FALSE(DecodeWav(c.file, &error));
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
  }
  // A block size that does not match the format.
  std::string bad = Format(1, 2, 100, 16);
  // Byte 12 is the low byte of the block size, after format (2), channels (2), rate (4) and byte
  // rate (4). Two 16-bit channels need 4, so 3 contradicts the other fields.
  bad[12] = 3;
  std::string error;
  EXPECT_FALSE(DecodeWav(Riff(Chunk("fmt ", bad) + Chunk("data", std::string(4, '\0'))), &error));
  EXPECT_NE(error.find("block"), std::string::npos) << error;
}

TEST(ClipDecoding, EncodedSamplesDecodeToTheSame) {
  // Both ends of the 16-bit range are included, so any scaling or clamping on the way out or back
  // would show.
  PcmData pcm{{8000, 2, 3}, {1, -1, 32767, -32768, 0, 42}};
  auto back = DecodeWav(EncodeWav16(pcm), nullptr);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->info.frames, 3);
  EXPECT_EQ(back->info.channels, 2);
  EXPECT_EQ(back->samples, pcm.samples);
}

// An Ogg page: header, one segment table entry per 255 bytes, the body.
std::string OggPage(uint64_t granule, const std::string& body) {
  std::string p = "OggS";
  p.push_back('\0');  // version
  p.push_back('\0');  // flags
  Put64(p, granule);
  Put32(p, 1);  // serial
  Put32(p, 0);  // sequence
  Put32(p, 0);  // checksum (not checked)
  // One segment table entry holds the whole body length, so a body must stay below 255 bytes: in
  // Ogg an entry of 255 means that the packet goes on.
  p.push_back(1);
  p.push_back(static_cast<char>(body.size()));
  return p + body;
}

// The channel count sits at byte 11 and the rate at bytes 12 to 15. The fields after them are left
// zero, as these tests look at rate, channels and length only.
std::string VorbisIdentification(uint8_t channels, uint32_t rate) {
  std::string b("\x01vorbis", 7);
  Put32(b, 0);
  b.push_back(static_cast<char>(channels));
  Put32(b, rate);
  b += std::string(15, '\0');
  return b;
}

TEST(ClipDecoding, OggHeadersGiveRateChannelsAndLength) {
  // Length comes from the granule position, which counts frames up to the end of the page. All
  // ones means that no packet ends on the page, so the last page is passed over and 88200 stands.
  const std::string stream = OggPage(0, VorbisIdentification(2, 44100)) + OggPage(44100, "audio") +
                             OggPage(88200, "audio") + OggPage(0xFFFFFFFFFFFFFFFFull, "continued");
  std::string error;
  auto info = ReadOggVorbisInfo(stream, &error);
  ASSERT_TRUE(info) << error;
  EXPECT_EQ(info->channels, 2);
  EXPECT_EQ(info->frequency, 44100);
  EXPECT_EQ(info->frames, 88200) << "the last page that ends a packet";

  const struct {
    std::string stream;
    const char* reason;
  } bad[] = {
      {"RIFF", "not an Ogg stream"},
      {OggPage(0, "\x01opus-ish and more bytes"), "Vorbis identification"},
      {OggPage(0, VorbisIdentification(0, 44100)), "channel count"},
      {OggPage(0, VorbisIdentification(1, 0)), "sample rate"},
  };
  for (const auto& c : bad) {
    EXPECT_FALSE(ReadOggVorbisInfo(c.stream, &error));
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
  }
}

// Assets keeps its root and loaded clips in static state, so the fixture sets up both and puts
// them back for the tests that follow.
class ClipLoadingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Assets::SetRoot(folder_.path());
    Assets::UnloadAll();
  }
  void TearDown() override {
    Assets::UnloadAll();
    Assets::SetRoot(TIPTOE_ASSETS_DIR);
  }
  void Write(const std::string& name, const std::string& bytes) {
    // The temporary stream closes at the end of the statement, so the bytes are in the file before
    // a load reads it.
    std::ofstream(folder_.path() / name, std::ios::binary) << bytes;
  }
  platform_test::TempFolder folder_;
};

TEST_F(ClipLoadingTest, ClipsLoadByExtensionAndAnUnreadableOneIsSilentWithAnError) {
  std::string samples;
  for (int i = 0; i < 150; ++i)
    Put16(samples, static_cast<uint32_t>(i));
  // 150 frames at 100 a second give the 1.5 s expected below; for the Ogg file it is 44100 / 22050
  // = 2 s.
  Write("tone.wav", Riff(Chunk("fmt ", Format(1, 1, 100, 16)) + Chunk("data", samples)));
  Write("tune.ogg", OggPage(0, VorbisIdentification(1, 22050)) + OggPage(44100, "audio"));
  Write("broken.wav", "RIFF????WAVEjunk");
  platform_test::LogRecorder log;

  auto* tone = Assets::Load<AudioClip>("tone.wav");
  EXPECT_EQ(tone->name(), "tone");
  EXPECT_FLOAT_EQ(tone->length(), 1.5f);
  EXPECT_EQ(tone->pcm().size(), 150u);
  auto* tune = Assets::Load<AudioClip>("tune.ogg");
  EXPECT_FLOAT_EQ(tune->length(), 2.0f);
  EXPECT_TRUE(tune->pcm().empty()) << "decoded by the device backend, from the file";
  EXPECT_EQ(tune->sourceFile(), folder_.path() / "tune.ogg");
  // Checked before the broken file is loaded, so the single error counted later can only be that
  // file's.
  EXPECT_TRUE(log.Errors().empty());

  // A file that exists but cannot be decoded still yields a clip, of zero length, and logs an
  // error. A file that is not there throws instead.
  auto* broken = Assets::Load<AudioClip>("broken.wav");
  EXPECT_FLOAT_EQ(broken->length(), 0.0f);
  EXPECT_FALSE(broken->decodable());
  ASSERT_EQ(log.Errors().size(), 1u);
  EXPECT_NE(log.Errors()[0].find("broken.wav"), std::string::npos) << log.Errors()[0];

  EXPECT_THROW(Assets::Load<AudioClip>("missing.wav"), ContentError);
}

}  // namespace
}  // namespace engine
