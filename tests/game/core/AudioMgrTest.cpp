/*
 * Checks the sound manager in two settings: an AudioMgr built by hand, and the one stored in the
 * game scene. The fixture owns the settings, mixers and clips; the manager points at them, and the
 * tests reach it through its singleton. A request has to get past the sound switch and the range
 * check on its index before it changes a channel. Playback is moved on with Frames at 60 frames a
 * second, so 30 frames are half a second. The last test reads the authored values from the scene's
 * prefab and plays nothing.
 */
#include <nlohmann/json.hpp>

#include "core/AudioMgr.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/SettingMgr.h"
#include "engine/assets/Assets.h"
#include "engine/assets/Prefab.h"
#include "engine/audio/AudioTestSupport.h"
#include "engine/platform/PlatformTestSupport.h"
#include "engine/reflect/Context.h"
#include "engine/scene/Transform.h"

namespace {

using engine::AudioClip;
using engine::AudioMixer;
using engine::AudioSource;
using engine::audio_test::MakeClip;

constexpr const char* kMuted = "静音了";

// The manager as the game scene authors it: three channels on child objects, three mixers, six clips
// of two seconds each; and the settings with the sound switch on.
class AudioMgrTest : public engine::audio_test::AudioTest {
 protected:
  // SettingMgr gets a bare pointer to settings_, so the fixture keeps ownership and must not
  // replace the object during a test.
  void SetUp() override {
    AudioTest::SetUp();
    settings_ = std::make_unique<SettingData>();
    engine::GameObject::Create("SettingMgr").AddComponent<SettingMgr>().Data = settings_.get();

    engine::GameObject& holder = engine::GameObject::Create("AudioMgr");
    auto channel = [&holder](const char* name, bool loop) {
      engine::GameObject& child = engine::GameObject::Create(name);
      child.transform().SetParent(&holder.transform());
      auto& source = child.AddComponent<AudioSource>();
      source.playOnAwake = false;
      source.loop = loop;
      return &source;
    };
    AudioMgr& mgr = holder.AddComponent<AudioMgr>();
    mgr.bgm = channel("Bgm", true);
    mgr.ui = channel("UI", false);
    mgr.entity = channel("Entity", false);
    // Each name serves twice: as the key of the exposed level, which starts at 0, and as the
    // mixer's own volume parameter. The tests read the level back under the same name.
    for (auto [mixer, name] : {std::pair{&all_, "AllMixer"}, {&bgm_, "BgmMixer"}, {&other_, "OtherMixer"}}) {
      mixer->exposedParameters[name] = 0;
      mixer->volumeParameter = name;
    }
    mgr.AllMixer = &all_;
    mgr.BgmMixer = &bgm_;
    mgr.OtherMixer = &other_;
    // Valid indices are therefore 0 to 5. clips_ may move its unique_ptrs as it grows, but the
    // clips stay where they are, so the pointers given to the manager stay valid.
    for (int i = 0; i < 6; ++i) {
      clips_.push_back(MakeClip("clip" + std::to_string(i), 2.0));
      mgr.clips.emplace_back(clips_.back().get());
    }
  }

  AudioMgr& mgr() { return AudioMgr::Instance(); }
  AudioSource& bgm() { return *mgr().bgm; }
  AudioSource& ui() { return *mgr().ui; }
  AudioSource& entity() { return *mgr().entity; }
  AudioClip* clip(int i) { return clips_[static_cast<size_t>(i)].get(); }
  // Both steps are needed: the flag decides whether later requests are let through, while StopBgm
  // and ResumeBgm act on the music already running, by taking its volume to 0 or back to 1.
  void SwitchSound(bool on) {
    // What the game panel's toggle does.
    settings_->isCanShark = on;
    if (on) {
      mgr().ResumeBgm();
    } else {
      mgr().StopBgm();
    }
  }
  static int Count(const engine::platform_test::LogRecorder& log, const std::string& text) {
    int n = 0;
    for (const auto& line : log.lines)
      n += line.text == text;
    return n;
  }

  std::unique_ptr<SettingData> settings_;
  AudioMixer all_, bgm_, other_;
  std::vector<std::unique_ptr<AudioClip>> clips_;
};

TEST_F(AudioMgrTest, MusicStartsOnceForTheSameClipAndRestartsOnAChange) {
  mgr().SetBGMAudio(1);
  EXPECT_TRUE(bgm().isPlaying());
  EXPECT_EQ(bgm().clip().get(), clip(1));
  const int voice = bgm().voiceHandle();
  Frames(30);
  mgr().SetBGMAudio(1);
  EXPECT_EQ(bgm().voiceHandle(), voice) << "not started again";
  EXPECT_NEAR(bgm().time(), 0.5, 1e-5) << "still where it was";

  mgr().SetBGMAudio(0);
  EXPECT_EQ(bgm().clip().get(), clip(0));
  Frames(30);
  mgr().SetBGMAudio(1);
  EXPECT_EQ(bgm().clip().get(), clip(1));
  EXPECT_TRUE(bgm().isPlaying());
  EXPECT_FLOAT_EQ(bgm().time(), 0.0f) << "clip 1 from its beginning";
  // 150 frames are 2.5 s, more than the 2 s clip, so still playing means it has wrapped round.
  Frames(150);
  EXPECT_TRUE(bgm().isPlaying()) << "the authored music channel loops";
}

TEST_F(AudioMgrTest, InterfaceAndEventSounds) {
  mgr().SetUIAudio(0);
  EXPECT_FALSE(ui().isPlaying()) << "index 0 is silence on the interface channel";
  EXPECT_EQ(ui().clip().get(), nullptr);

  mgr().SetUIAudio(2);
  EXPECT_EQ(ui().clip().get(), clip(2));
  Frames(30);
  mgr().SetUIAudio(5);  // the new sound replaces the playing one
  EXPECT_EQ(ui().clip().get(), clip(5));
  EXPECT_FLOAT_EQ(ui().time(), 0.0f);
  mgr().SetUIAudio(5);  // and the same sound again starts over
  EXPECT_FLOAT_EQ(ui().time(), 0.0f);
  // Six frames take the sound to 0.1 s, so a time of 0 after the next request can only come from a
  // restart. Music differs here: the same clip is left running.
  Frames(6);
  mgr().SetUIAudio(5);
  EXPECT_FLOAT_EQ(ui().time(), 0.0f);

  mgr().SetEntityAudio(0);
  EXPECT_TRUE(entity().isPlaying()) << "index 0 is an ordinary clip on the event channel";
  EXPECT_EQ(entity().clip().get(), clip(0));
  mgr().SetEntityAudio(4);
  EXPECT_EQ(entity().clip().get(), clip(4));
  Frames(120);
  EXPECT_FALSE(entity().isPlaying()) << "event sounds play once";
  EXPECT_FALSE(bgm().isPlaying()) << "no channel touches another";
}

TEST_F(AudioMgrTest, WithTheSwitchOffEveryRequestOnlyLogs) {
  mgr().SetBGMAudio(0);
  settings_->isCanShark = false;
  engine::platform_test::LogRecorder log;
  mgr().SetBGMAudio(1);
  mgr().SetUIAudio(2);
  mgr().SetEntityAudio(4);  // a loss sound scheduled before the switch went off
  // Index 0 plays nothing on this channel, yet with the switch off it still leaves the muted line,
  // which makes four.
  mgr().SetUIAudio(0);
  EXPECT_EQ(Count(log, kMuted), 4) << "every muted request leaves its line";
  EXPECT_EQ(log.lines.size(), 4u);
  EXPECT_EQ(log.lines[0].kind, static_cast<int>(engine::LogType::Log));
  EXPECT_EQ(bgm().clip().get(), clip(0)) << "the music clip does not change";
  EXPECT_FALSE(ui().isPlaying());
  EXPECT_FALSE(entity().isPlaying());

  // Props play on their own sources, outside the switch.
  AudioSource& prop = NewSource("Cup");
  prop.set_clip(clip(3));
  prop.Play();
  EXPECT_TRUE(prop.isPlaying());
}

// Both cases run 30 frames audibly and 30 muted, which brings the music to 1.0 s. With clip 1
// playing, ResumeBgm finds the right clip already set and brings back the volume, so the time
// stays 1.0. With clip 0 playing, it changes to clip 1 and the time is 0.0.
TEST_F(AudioMgrTest, TheSwitchSilencesMusicWithoutStoppingItAndTurningItOnRestoresClip1) {
  struct Case {
    int playing;    // the music clip when the switch goes off
    bool restarts;  // whether turning it on starts clip 1 afresh
  };
  for (const Case c : {Case{1, false}, Case{0, true}}) {
    SCOPED_TRACE(c.playing);
    // Dropping the clip wipes what the previous case left, so the music position counted below
    // starts at 0 in both cases.
    bgm().set_clip(nullptr);
    SwitchSound(true);
    mgr().SetBGMAudio(c.playing);
    Frames(30);

    SwitchSound(false);
    EXPECT_FLOAT_EQ(bgm().volume(), 0.0f);
    EXPECT_TRUE(bgm().isPlaying()) << "it keeps running silently";
    Frames(30);
    EXPECT_NEAR(bgm().time(), 1.0, 1e-5);
    mgr().SetBGMAudio(0);  // a state change while muted does not change the clip
    EXPECT_EQ(bgm().clip().get(), clip(c.playing));

    SwitchSound(true);
    EXPECT_FLOAT_EQ(bgm().volume(), 1.0f);
    EXPECT_EQ(bgm().clip().get(), clip(1));
    EXPECT_TRUE(bgm().isPlaying());
    EXPECT_NEAR(bgm().time(), c.restarts ? 0.0 : 1.0, 1e-5);
  }
}

TEST_F(AudioMgrTest, MixerOperationsPassTheValueOnUnchanged) {
  mgr().SetBGMAudio(1);
  mgr().SetAllValue(-6.02f);
  mgr().SetBgmValue(-12.5f);
  mgr().SetOtherValue(3.0f);
  float value = 0;
  const std::pair<AudioMixer*, const char*> levels[] = {
      {&all_, "AllMixer"}, {&bgm_, "BgmMixer"}, {&other_, "OtherMixer"}};
  const float expected[] = {-6.02f, -12.5f, 3.0f};
  for (size_t i = 0; i < 3; ++i) {
    ASSERT_TRUE(levels[i].first->GetFloat(levels[i].second, value));
    EXPECT_FLOAT_EQ(value, expected[i]) << levels[i].second;
  }
  mgr().InitAudio();  // does nothing
  EXPECT_TRUE(bgm().isPlaying());
}

TEST_F(AudioMgrTest, BadRequestsLogAnErrorAndChangeNothing) {
  mgr().SetBGMAudio(1);
  engine::platform_test::LogRecorder log;
  // Six clips make 5 the last index, so 6 is the first past the end. Each bad index costs one
  // error and leaves its channel alone.
  mgr().SetBGMAudio(6);
  mgr().SetUIAudio(-1);
  mgr().SetEntityAudio(99);
  EXPECT_EQ(log.Errors().size(), 3u);
  EXPECT_EQ(bgm().clip().get(), clip(1));
  EXPECT_FALSE(ui().isPlaying());
  EXPECT_FALSE(entity().isPlaying());

  // A destroyed channel or a missing mixer: an error, no crash.
  engine::World::DestroyImmediate(&bgm().gameObject());
  // The music channel is gone from here on, so bgm() must not be called: it dereferences the
  // channel.
  mgr().AllMixer = nullptr;
  mgr().SetBGMAudio(0);
  mgr().StopBgm();
  mgr().ResumeBgm();
  mgr().SetAllValue(0);
  // The recorder still holds the three errors from above, so the four calls here add three.
  EXPECT_EQ(log.Errors().size(), 6u);
}

TEST_F(AudioMgrTest, OperationsAndFieldsAreReachableByName) {
  const engine::TypeInfo& type = AudioMgr::StaticType();
  for (const char* field : {"bgm", "ui", "entity", "AllMixer", "BgmMixer", "OtherMixer", "clips"})
    EXPECT_NE(type.FindField(field), nullptr) << field;
  const engine::TypeInfo* found = engine::Registry::Find("AudioMgr");
  ASSERT_EQ(found, &type);
  EXPECT_EQ(type.singleton(), &mgr());

  engine::ImmediateContext ctx;
  // Exactly one method per name means methods[0] is the right one, with no overload to choose
  // from. Arguments go in as a JSON array; a call without any needs Json::array(), since empty
  // braces would give null.
  auto call = [&](const char* name, engine::Json args) {
    auto methods = type.FindMethods(name);
    ASSERT_EQ(methods.size(), 1u) << name;
    methods[0]->invoke(&mgr(), args, ctx);
  };
  call("SetBGMAudio", {1});
  call("SetUIAudio", {2});
  call("SetEntityAudio", {3});
  call("SetAllValue", {-1.5});
  call("SetBgmValue", {-2.5});
  call("SetOtherValue", {-3.5});
  call("StopBgm", engine::Json::array());
  call("InitAudio", engine::Json::array());
  EXPECT_EQ(bgm().clip().get(), clip(1));
  EXPECT_EQ(ui().clip().get(), clip(2));
  EXPECT_EQ(entity().clip().get(), clip(3));
  EXPECT_FLOAT_EQ(bgm().volume(), 0.0f);
  call("ResumeBgm", engine::Json::array());
  EXPECT_FLOAT_EQ(bgm().volume(), 1.0f);
  float value = 0;
  ASSERT_TRUE(other_.GetFloat("OtherMixer", value));
  EXPECT_FLOAT_EQ(value, -3.5f);
}

// The game scene's manager, as authored.
TEST(AudioMgrContent, TheGameSceneAuthorsThreeChannelsThreeMixersAndTheClips) {
  const auto& scene = engine::Assets::Load<engine::Prefab>("scenes/Game.json")->root();
  engine::Transform* holder = scene.transform().Find("AudioMgr");
  ASSERT_NE(holder, nullptr);
  const AudioMgr* mgr = holder->gameObject().GetComponent<AudioMgr>();
  ASSERT_NE(mgr, nullptr);

  // Only the music loops and goes to BgmMixer; the other two share OtherMixer. Both mixers feed
  // AllMixer, so its level covers all three channels, while SetBgmValue moves the music alone.
  const struct {
    const AudioSource* source;
    bool loop;
    const char* mixer;
  } channels[] = {{mgr->bgm.get(), true, "BgmMixer"},
                  {mgr->ui.get(), false, "OtherMixer"},
                  {mgr->entity.get(), false, "OtherMixer"}};
  for (const auto& c : channels) {
    ASSERT_NE(c.source, nullptr);
    EXPECT_EQ(c.source->loop, c.loop);
    EXPECT_FALSE(c.source->playOnAwake);
    EXPECT_FLOAT_EQ(c.source->volume(), 1.0f);
    ASSERT_TRUE(c.source->outputAudioMixerGroup);
    EXPECT_EQ(c.source->outputAudioMixerGroup->name(), c.mixer);
    EXPECT_EQ(c.source->outputAudioMixerGroup->output.get(), mgr->AllMixer.get()) << "all feed the master";
  }
  EXPECT_NE(mgr->bgm.get(), mgr->ui.get());
  // The interface and event channels have the same loop flag and mixer in the table, so only this
  // comparison tells them apart.
  EXPECT_NE(mgr->ui.get(), mgr->entity.get());

  const std::pair<const AudioMixer*, const char*> mixers[] = {{mgr->AllMixer.get(), "AllMixer"},
                                                              {mgr->BgmMixer.get(), "BgmMixer"},
                                                              {mgr->OtherMixer.get(), "OtherMixer"}};
  for (const auto& [mixer, parameter] : mixers) {
    ASSERT_NE(mixer, nullptr) << parameter;
    // Starts away from 0, so a GetFloat that leaves it untouched cannot pass the check below.
    float db = 1;
    EXPECT_TRUE(mixer->GetFloat(parameter, db)) << parameter;
    EXPECT_FLOAT_EQ(db, 0.0f);
    EXPECT_EQ(mixer->volumeParameter, parameter);
  }

  // Music 0 and 1 are loops of a few seconds; 3 and 4 (win, loss) and the button sounds are short.
  ASSERT_GE(mgr->clips.size(), 5u);
  for (size_t i = 0; i < mgr->clips.size(); ++i) {
    SCOPED_TRACE(i);
    ASSERT_TRUE(mgr->clips[i]);
    EXPECT_TRUE(mgr->clips[i]->decodable());
    EXPECT_EQ(mgr->clips[i]->frequency(), 22050);
    if (i <= 1) {
      EXPECT_GE(mgr->clips[i]->length(), 2.0f);
    } else {
      EXPECT_GT(mgr->clips[i]->length(), 0.0f);
      EXPECT_LE(mgr->clips[i]->length(), 2.0f);
    }
  }
}

}  // namespace
