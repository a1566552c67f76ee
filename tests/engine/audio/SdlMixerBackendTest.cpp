/*
 * Runs sources through the backend that Audio::Install(false) opens on a device, and compares the
 * voices and gains it reports with what the sources asked for. One test feeds it a clip that
 * cannot be decoded, and the last asks for a driver that does not exist. The driver is chosen
 * through the environment, which has to be set before Install opens the device.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/Assets.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioTestSupport.h"
#include "engine/platform/PlatformTestSupport.h"

namespace engine::audio_test {
namespace {

// The SDL_mixer backend on SDL's "dummy" device, which consumes sound and plays nothing, unless
// SDL_AUDIODRIVER names another driver.
class SdlMixerBackendTest : public AudioTest {
 protected:
  // Does not call AudioTest::SetUp, which would install the silent backend. The inherited TearDown
  // still runs, even after a skip. The final 0 in setenv leaves a driver that is already set in
  // place.
  void SetUp() override {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    World::Reset();
    Time::Reset();
    if (!Audio::Install(false)) GTEST_SKIP() << "no audio device can be opened here";
  }
};

TEST_F(SdlMixerBackendTest, VoicesSoundOnChannelsOfTheirOwnAtTheirGain) {
  ASSERT_STREQ(Audio::backend().name(), "SDL_mixer");
  auto* win = Assets::Load<AudioClip>("audio/win.wav");
  auto tone = MakeClip("tone", 3.0);
  AudioMixer mixer;
  mixer.exposedParameters["Level"] = -6.02f;
  mixer.volumeParameter = "Level";

  AudioSource& music = NewSource("Music");
  music.set_clip(tone.get());
  music.loop = true;
  music.set_volume(0.5f);
  music.outputAudioMixerGroup = &mixer;
  music.Play();
  EXPECT_EQ(Audio::backend().ActiveVoices(), 1);
  // -6.02 dB is a factor of about 0.5, and the source's own volume halves it again to 0.25.
  // SDL_mixer keeps volume in 128 steps, hence the tolerance of one step.
  EXPECT_NEAR(Audio::backend().VoiceGain(music.voiceHandle()), 0.25f, 1.0f / 128);

  // More one-shots than the mixer starts with channels: it grows, each voice sounding.
  AudioSource& ui = NewSource("UI");
  for (int i = 0; i < 20; ++i)
    ui.PlayOneShot(win);
  // The music and 20 one-shots; SDL_mixer opens with 8 channels by default.
  EXPECT_EQ(Audio::backend().ActiveVoices(), 21);

  // 0 dB is a factor of 1, which leaves the source's 0.5. A frame is run before the gain is read
  // again.
  mixer.SetFloat("Level", 0);
  Frames(1);
  EXPECT_NEAR(Audio::backend().VoiceGain(music.voiceHandle()), 0.5f, 1.0f / 128);

  // A seek plays on from the new point; Stop silences the channel.
  music.set_time(2.5f);
  // Still 21, so the seek did not leave a second voice behind.
  EXPECT_EQ(Audio::backend().ActiveVoices(), 21);
  ui.Stop();
  music.Stop();
  EXPECT_EQ(Audio::backend().ActiveVoices(), 0);
  // -1 is the answer for a handle with no voice behind it.
  EXPECT_EQ(Audio::backend().VoiceGain(music.voiceHandle()), -1.0f);
}

TEST_F(SdlMixerBackendTest, AClipTheMixerCannotDecodeStaysSilentAndKeepsItsClock) {
  platform_test::TempFolder folder;
  // Headers that pass for Vorbis, no audio after them.
  std::string ogg = "OggS";
  ogg += std::string(22, '\0');
  ogg.push_back(1);
  ogg.push_back(30);
  // Channel count 1, then the rate lowest byte first: 0x0000AC44 is 44100. With the padding the
  // body is 30 bytes, the length given in the segment table above.
  ogg += std::string("\x01vorbis\0\0\0\0\x01\x44\xAC\0\0", 16) + std::string(14, '\0');
  auto page_granule = [](std::string& s, size_t at, uint64_t g) { std::memcpy(&s[at + 6], &g, 8); };
  // Reuses the 28 header bytes for a closing page. Its granule, at offset 6, is set to 44100,
  // which makes the clip 1 s long.
  std::string last = ogg.substr(0, 28);
  page_granule(last, 0, 44100);
  std::ofstream(folder.path() / "fake.ogg", std::ios::binary) << ogg << last << std::string(30, '\0');
  Assets::SetRoot(folder.path());
  Assets::UnloadAll();
  platform_test::LogRecorder log;

  auto* fake = Assets::Load<AudioClip>("fake.ogg");
  EXPECT_FLOAT_EQ(fake->length(), 1.0f);
  AudioSource& source = NewSource();
  source.set_clip(fake);
  source.Play();
  // The source counts as playing though no voice sounds, so game code waiting for the end of a
  // clip still gets it.
  EXPECT_TRUE(source.isPlaying());
  EXPECT_EQ(Audio::backend().ActiveVoices(), 0);
  ASSERT_EQ(log.Errors().size(), 1u);
  EXPECT_NE(log.Errors()[0].find("fake.ogg"), std::string::npos) << log.Errors()[0];
  source.Play();
  EXPECT_EQ(log.Errors().size(), 1u) << "said once";
  Frames(60);
  EXPECT_FALSE(source.isPlaying());

  Assets::UnloadAll();
  Assets::SetRoot(TIPTOE_ASSETS_DIR);
}

TEST(AudioInstall, WithNoUsableDeviceSoundIsSilentWithAWarning) {
  const char* before = getenv("SDL_AUDIODRIVER");
  // Copied because setenv may invalidate the pointer that getenv returned. The old value is put
  // back before the checks below, so a failing one cannot leave the bad driver set.
  const std::string saved = before ? before : "";
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  platform_test::LogRecorder log;
  EXPECT_FALSE(Audio::Install(false));
  if (before) {
    setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
  } else {
    unsetenv("SDL_AUDIODRIVER");
  }
  EXPECT_STREQ(Audio::backend().name(), "silent");
  EXPECT_FALSE(Audio::hasDevice());
  ASSERT_EQ(log.lines.size(), 1u);
  EXPECT_EQ(log.lines[0].kind, static_cast<int>(LogType::Warning));
  EXPECT_NE(log.lines[0].text.find("no audio device"), std::string::npos) << log.lines[0].text;
  Audio::Shutdown();
}

}  // namespace
}  // namespace engine::audio_test
