#include <gtest/gtest.h>

#include <memory>

#include "engine/assets/Prefab.h"
#include "engine/audio/AudioTestSupport.h"
#include "engine/platform/PlatformTestSupport.h"

namespace engine::audio_test {
namespace {

using AudioSourceTest = AudioTest;

TEST_F(AudioSourceTest, SilentBackendKeepsClipPlayingVolumeAndTimeAndStopsAtTheEnd) {
  auto clip = MakeClip("half", 0.5);  // 30 frames at 60 a second
  AudioSource& source = NewSource();
  source.set_clip(clip.get());
  source.set_volume(0.7f);
  source.Play();
  EXPECT_TRUE(source.isPlaying());
  EXPECT_EQ(source.clip().get(), clip.get());
  EXPECT_FLOAT_EQ(source.time(), 0.0f);
  EXPECT_EQ(Audio::backend().ActiveVoices(), 1);
  EXPECT_FLOAT_EQ(Audio::backend().VoiceGain(source.voiceHandle()), 0.7f);

  Frames(15);
  EXPECT_TRUE(source.isPlaying());
  EXPECT_NEAR(source.time(), 0.25, 1e-5);
  Frames(14);
  EXPECT_TRUE(source.isPlaying()) << "one frame before the end";

  Frames(1);
  EXPECT_FALSE(source.isPlaying());
  EXPECT_FLOAT_EQ(source.time(), 0.0f);
  EXPECT_EQ(source.clip().get(), clip.get()) << "the clip stays set";
  EXPECT_FLOAT_EQ(source.volume(), 0.7f);
  EXPECT_EQ(Audio::backend().ActiveVoices(), 0);
}

TEST_F(AudioSourceTest, LoopingWrapsOnRealTimeWithoutRestartingTheVoice) {
  auto clip = MakeClip("half", 0.5);
  AudioSource& source = NewSource();
  source.set_clip(clip.get());
  source.loop = true;
  source.Play();
  const int voice = source.voiceHandle();
  Time::SetTimeScale(0);  // a paused game: music goes on
  Frames(45);             // 0.75 s
  EXPECT_TRUE(source.isPlaying());
  EXPECT_NEAR(source.time(), 0.25, 1e-5);
  EXPECT_EQ(source.voiceHandle(), voice) << "the backend loops it by itself";
  Frames(15);  // exactly one second: a whole number of loops
  EXPECT_NEAR(source.time(), 0.0, 1e-5);

  // Looping switched off mid-clip: it ends at the end of this pass.
  Frames(6);
  source.loop = false;
  Frames(23);
  EXPECT_TRUE(source.isPlaying());
  Frames(1);
  EXPECT_FALSE(source.isPlaying());
}

TEST_F(AudioSourceTest, SeekingClampsAndALoopRestartsItsVoiceFromTheStartAfterTheWrap) {
  auto clip = MakeClip("one", 1.0);
  AudioSource& source = NewSource();
  source.set_clip(clip.get());
  source.loop = true;
  source.Play();
  source.set_time(0.9f);
  EXPECT_FLOAT_EQ(source.time(), 0.9f);
  const int seeked = source.voiceHandle();
  Frames(12);  // 0.2 s: wraps to 0.1
  EXPECT_NEAR(source.time(), 0.1, 1e-5);
  EXPECT_NE(source.voiceHandle(), seeked);
  EXPECT_EQ(Audio::backend().ActiveVoices(), 1);

  const float cases[][2] = {{99.0f, 1.0f}, {-3.0f, 0.0f}, {0.25f, 0.25f}};
  for (const auto& c : cases) {
    source.set_time(c[0]);
    EXPECT_FLOAT_EQ(source.time(), c[1]) << c[0];
  }
}

TEST_F(AudioSourceTest, PlaybackRules) {
  auto a = MakeClip("a", 1.0);
  auto b = MakeClip("b", 1.0);
  AudioSource& source = NewSource();
  source.set_clip(a.get());
  source.Play();
  Frames(30);

  // Play again restarts from the beginning.
  source.Play();
  EXPECT_FLOAT_EQ(source.time(), 0.0f);
  EXPECT_EQ(Audio::backend().ActiveVoices(), 1);

  // Pause holds the time; UnPause goes on from there.
  Frames(12);
  source.Pause();
  EXPECT_FALSE(source.isPlaying());
  Frames(30);
  EXPECT_NEAR(source.time(), 0.2, 1e-5);
  source.UnPause();
  EXPECT_TRUE(source.isPlaying());
  Frames(6);
  EXPECT_NEAR(source.time(), 0.3, 1e-5);

  // Setting another clip stops the playing one; the same clip again does not.
  source.set_clip(a.get());
  EXPECT_TRUE(source.isPlaying());
  source.set_clip(b.get());
  EXPECT_FALSE(source.isPlaying());
  EXPECT_EQ(Audio::backend().ActiveVoices(), 0);

  // Disabling stops it; a disabled source refuses to play, with a warning.
  source.Play();
  source.set_enabled(false);
  EXPECT_FALSE(source.isPlaying());
  EXPECT_EQ(Audio::backend().ActiveVoices(), 0);
  platform_test::LogRecorder log;
  source.Play();
  source.PlayOneShot(a.get());
  EXPECT_FALSE(source.isPlaying());
  ASSERT_EQ(log.lines.size(), 2u);
  EXPECT_NE(log.lines[0].text.find("disabled"), std::string::npos);

  // Volume is clamped to 0..1; a non-finite one is refused.
  source.set_enabled(true);
  const float volumes[][2] = {{1.5f, 1.0f}, {-0.5f, 0.0f}, {0.25f, 0.25f}, {NAN, 0.25f}};
  for (const auto& v : volumes) {
    source.set_volume(v[0]);
    EXPECT_FLOAT_EQ(source.volume(), v[1]) << v[0];
  }
}

TEST_F(AudioSourceTest, OneShotsOverlapWithoutTouchingTheMainClip) {
  auto music = MakeClip("music", 2.0);
  auto click = MakeClip("click", 0.1);  // 6 frames
  AudioSource& source = NewSource();
  source.set_volume(0.5f);

  source.PlayOneShot(click.get(), 0.5f);
  EXPECT_TRUE(source.isPlaying()) << "a one-shot alone counts as playing";
  EXPECT_EQ(source.clip().get(), nullptr);
  source.set_clip(music.get());
  source.Play();
  source.PlayOneShot(click.get(), 0.5f);
  EXPECT_EQ(source.oneShotCount(), 2);
  EXPECT_EQ(Audio::backend().ActiveVoices(), 3);

  Frames(6);
  EXPECT_EQ(source.oneShotCount(), 0);
  EXPECT_EQ(Audio::backend().ActiveVoices(), 1);
  EXPECT_NEAR(source.time(), 0.1, 1e-5);

  // Stop ends the one-shots too; a one-shot scale multiplies the source's gain.
  source.PlayOneShot(click.get(), 2.0f);
  EXPECT_EQ(Audio::backend().ActiveVoices(), 2);
  source.Stop();
  EXPECT_FALSE(source.isPlaying());
  EXPECT_EQ(Audio::backend().ActiveVoices(), 0);

  platform_test::LogRecorder log;
  source.PlayOneShot(nullptr);
  EXPECT_EQ(source.oneShotCount(), 0);
  EXPECT_EQ(log.lines.size(), 1u);
}

TEST_F(AudioSourceTest, PlayOnAwakeStartsACopyWithItsAuthoredFields) {
  auto clip = MakeClip("hum", 1.0);
  AudioMixer mixer;
  GameObject template_object("Hum");
  auto& authored = template_object.AddComponent<AudioSource>();
  authored.set_clip(clip.get());
  authored.set_volume(0.4f);
  authored.loop = true;
  authored.outputAudioMixerGroup = &mixer;
  EXPECT_FALSE(authored.isPlaying()) << "a template never plays";

  GameObject& live = Instantiate(template_object);
  auto* source = live.GetComponent<AudioSource>();
  ASSERT_NE(source, nullptr);
  EXPECT_TRUE(source->isPlaying());
  EXPECT_FLOAT_EQ(source->volume(), 0.4f);
  EXPECT_TRUE(source->loop);
  EXPECT_EQ(source->outputAudioMixerGroup.get(), &mixer);

  // Deactivated and reactivated: stopped, then started again from the beginning.
  Frames(10);
  live.SetActive(false);
  EXPECT_FALSE(source->isPlaying());
  live.SetActive(true);
  EXPECT_TRUE(source->isPlaying());
  EXPECT_FLOAT_EQ(source->time(), 0.0f);
}

TEST_F(AudioSourceTest, DestroyedSourcesAndClipsReleaseTheirVoices) {
  auto clip = MakeClip("a", 1.0);
  AudioSource& first = NewSource("First");
  first.set_clip(clip.get());
  first.Play();
  AudioSource& second = NewSource("Second");
  second.set_clip(clip.get());
  second.loop = true;
  second.Play();
  EXPECT_EQ(Audio::backend().ActiveVoices(), 2);

  World::Destroy(&first.gameObject());
  Frames(1);
  EXPECT_EQ(Audio::backend().ActiveVoices(), 1);

  // The clip goes away under a playing source: the voice ends, the source stops at its next update.
  clip.reset();
  EXPECT_EQ(Audio::backend().ActiveVoices(), 0);
  Frames(1);
  EXPECT_FALSE(second.isPlaying());
}

}  // namespace
}  // namespace engine::audio_test
