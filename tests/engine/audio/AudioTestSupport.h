// Audio tests: a clean world and clock with the silent backend installed, frames run by the real loop,
// and clips made in code at 100 frames a second so lengths read plainly.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/runtime/Loop.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"

namespace engine::audio_test {

// A clip of `seconds` of silence at 100 frames a second.
inline std::unique_ptr<AudioClip> MakeClip(const std::string& name, double seconds) {
  return AudioClip::Create(name, static_cast<int64_t>(seconds * 100 + 0.5), 1, 100);
}

class AudioTest : public ::testing::Test {
 protected:
  void SetUp() override {
    World::Reset();
    Time::Reset();
    Audio::Install(true);
  }
  void TearDown() override {
    World::Reset();
    Audio::Shutdown();
    Time::Reset();
  }

  static void Frames(int n, double dt = Time::kFixedFrameDelta) {
    for (int i = 0; i < n; ++i)
      Loop::RunFrame(dt);
  }

  static AudioSource& NewSource(const std::string& name = "Source") {
    auto& source = GameObject::Create(name).AddComponent<AudioSource>();
    source.playOnAwake = false;
    return source;
  }
};

}  // namespace engine::audio_test
