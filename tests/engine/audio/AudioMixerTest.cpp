/*
 * Checks how mixer levels in decibels become the gain of playing voices. A mixer takes its level
 * from a named parameter and may feed another mixer, and a source's voice gets its own volume
 * times the gain of each mixer along that chain. The tests cover the conversion by itself, the
 * chain as the backend sees it after a frame, and which parameter writes are accepted.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioTestSupport.h"
#include "engine/platform/PlatformTestSupport.h"

namespace engine::audio_test {
namespace {

using AudioMixerTest = AudioTest;

// Gives the mixer one parameter that drives its volume, starting at 0 dB, which is a gain of 1. A
// null output ends the chain here. The mixers are linked by pointer, so an output has to outlive
// its use.
AudioMixer& Expose(AudioMixer& mixer, const std::string& parameter, AudioMixer* output = nullptr) {
  mixer.set_name(parameter);
  mixer.exposedParameters[parameter] = 0;
  mixer.volumeParameter = parameter;
  mixer.output = output;
  return mixer;
}

TEST(AudioMixerLevels, DecibelsBecomeLinearGain) {
  const struct {
    float db;
    float gain;
    float tolerance;
  } cases[] = {
      {0.0f, 1.0f, 1e-6f},   {-6.02f, 0.5f, 1e-3f}, {-20.0f, 0.1f, 1e-6f},
      {6.02f, 2.0f, 2e-3f},  {-80.0f, 0.0f, 0.0f},                          // the floor is silence, not 1e-4
      {-200.0f, 0.0f, 0.0f}, {20.0f, 10.0f, 1e-4f}, {40.0f, 10.0f, 1e-4f},  // the ceiling
      {NAN, 0.0f, 0.0f},
  };
  for (const auto& c : cases) {
    EXPECT_NEAR(AudioMixer::DecibelsToGain(c.db), c.gain, c.tolerance) << c.db << " dB";
  }
}

TEST_F(AudioMixerTest, LevelsOfEveryMixerOnTheWayOutScaleTheSourcesRoutedThrough) {
  AudioMixer all, bgm, other;
  Expose(all, "AllMixer");
  Expose(bgm, "BgmMixer", &all);
  Expose(other, "OtherMixer", &all);
  auto clip = MakeClip("music", 5.0);
  AudioSource& music = NewSource("Music");
  music.outputAudioMixerGroup = &bgm;
  AudioSource& ui = NewSource("UI");
  ui.outputAudioMixerGroup = &other;
  AudioSource& direct = NewSource("Direct");
  for (AudioSource* s : {&music, &ui, &direct}) {
    s->set_clip(clip.get());
    s->Play();
  }

  // In the third row music passes two mixers at -6.02 dB, so 0.5 * 0.5 = 0.25, while ui passes one
  // of them and gets 0.5. In the last row ui gets 0.1 from its mixer times 0.5 volume, 0.05. The
  // direct source follows its volume alone.
  const struct {
    float all_db, bgm_db, other_db, volume;
    float music, ui, direct;
  } cases[] = {
      {0, 0, 0, 1, 1, 1, 1},   {0, -6.02f, 0, 1, 0.5f, 1, 1},        {-6.02f, -6.02f, 0, 1, 0.25f, 0.5f, 1},
      {-80, 0, 0, 1, 0, 0, 1}, {0, 0, -20, 0.5f, 0.5f, 0.05f, 0.5f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.all_db << "/" << c.bgm_db << "/" << c.other_db << " dB");
    ASSERT_TRUE(all.SetFloat("AllMixer", c.all_db));
    ASSERT_TRUE(bgm.SetFloat("BgmMixer", c.bgm_db));
    ASSERT_TRUE(other.SetFloat("OtherMixer", c.other_db));
    for (AudioSource* s : {&music, &ui, &direct})
      s->set_volume(c.volume);
    Frames(1);  // levels reach the backend at the frame's audio update
    EXPECT_NEAR(Audio::backend().VoiceGain(music.voiceHandle()), c.music, 1e-3);
    EXPECT_NEAR(Audio::backend().VoiceGain(ui.voiceHandle()), c.ui, 1e-3);
    EXPECT_NEAR(Audio::backend().VoiceGain(direct.voiceHandle()), c.direct, 1e-3);
  }

  music.mute = true;
  Frames(1);
  EXPECT_EQ(Audio::backend().VoiceGain(music.voiceHandle()), 0.0f);
  EXPECT_TRUE(music.isPlaying()) << "muted is still playing";
}

TEST(AudioMixerParameters, OnlyExposedNamesAndFiniteValuesAreAccepted) {
  AudioMixer mixer;
  Expose(mixer, "BgmMixer");
  platform_test::LogRecorder log;

  EXPECT_TRUE(mixer.SetFloat("BgmMixer", -12.5f));
  float value = 0;
  EXPECT_TRUE(mixer.GetFloat("BgmMixer", value));
  EXPECT_FLOAT_EQ(value, -12.5f);
  EXPECT_TRUE(mixer.SetFloat("BgmMixer", -300.0f)) << "kept as set; only its gain is bounded";
  EXPECT_TRUE(mixer.GetFloat("BgmMixer", value));
  EXPECT_FLOAT_EQ(value, -300.0f);
  EXPECT_TRUE(log.Errors().empty());

  EXPECT_FALSE(mixer.SetFloat("Volume", 0));
  EXPECT_FALSE(mixer.SetFloat("BgmMixer", INFINITY));
  EXPECT_EQ(log.Errors().size(), 2u);
  // A recognisable value, to show that a failed GetFloat leaves the output argument alone.
  value = 7;
  EXPECT_FALSE(mixer.GetFloat("Volume", value));
  EXPECT_EQ(value, 7) << "untouched";
  EXPECT_TRUE(mixer.GetFloat("BgmMixer", value));
  EXPECT_FLOAT_EQ(value, -300.0f);

  // A chain made in code that loops back on itself still gives an answer.
  AudioMixer other;
  Expose(other, "OtherMixer", &mixer);
  mixer.output = &other;
  // The level is still -300 from above, which would make the gain 0. With both mixers at 0 dB, 1
  // is the answer once the walk around the loop stops.
  mixer.SetFloat("BgmMixer", 0);
  EXPECT_FLOAT_EQ(mixer.gain(), 1.0f);
}

}  // namespace
}  // namespace engine::audio_test
