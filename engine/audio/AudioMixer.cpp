#include "engine/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/base/Log.h"
#include "engine/reflect/Class.h"

namespace engine {

TIPTOE_REFLECT(AudioMixer, DataAsset) {
  t.field("exposedParameters", &AudioMixer::exposedParameters);
  t.field("volumeParameter", &AudioMixer::volumeParameter);
  t.field("output", &AudioMixer::output);
  t.method("SetFloat", &AudioMixer::SetFloat);
  // The automation driver has no out parameters: the value, or null when the name is not exposed.
  t.method("GetFloat", [](const AudioMixer& m, std::string name) {
    float value = std::numeric_limits<float>::quiet_NaN();
    m.GetFloat(name, value);
    return value;
  });
  t.readonly("gain", &AudioMixer::gain);
}

bool AudioMixer::SetFloat(const std::string& name, float value) {
  auto it = exposedParameters.find(name);
  if (it == exposedParameters.end()) {
    Debug::LogError("AudioMixer " + this->name() + ": no exposed parameter \"" + name + "\"");
    return false;
  }
  if (!std::isfinite(value)) {
    Debug::LogError("AudioMixer " + this->name() + ": \"" + name + "\" must be a finite number");
    return false;
  }
  it->second = value;
  return true;
}

bool AudioMixer::GetFloat(const std::string& name, float& value) const {
  auto it = exposedParameters.find(name);
  if (it == exposedParameters.end()) return false;
  value = it->second;
  return true;
}

float AudioMixer::DecibelsToGain(float db) {
  if (!(db > kSilenceDb)) return 0.0f;  // NaN too
  return std::pow(10.0f, std::min(db, kMaxDb) / 20.0f);
}

float AudioMixer::gain() const {
  // A chain made in code could loop back on itself (files cannot: loading refuses circular references);
  // a console has no such thing as an endless chain, so stop after a generous depth.
  constexpr int kMaxDepth = 32;
  float g = 1.0f;
  const AudioMixer* m = this;
  for (int depth = 0; m && depth < kMaxDepth; ++depth, m = m->output.get()) {
    float db = 0.0f;
    if (!m->volumeParameter.empty()) m->GetFloat(m->volumeParameter, db);
    g *= DecibelsToGain(db);
  }
  return g;
}

}  // namespace engine
