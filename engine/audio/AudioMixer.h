// AudioMixer: a mixing stage with exposed parameters in decibels. Sources route into a mixer
// (AudioSource::outputAudioMixerGroup); a mixer may feed another (its `output`), and a source's sound is
// scaled by the level of every mixer on its way out.
//
// A data asset file:
//   {"type": "AudioMixer", "name": "BgmMixer", "exposedParameters": {"BgmMixer": 0},
//    "volumeParameter": "BgmMixer", "output": {"asset": "audio/mixers/AllMixer.json"}}
//   mixer->SetFloat("BgmMixer", -6.02f);   // about half the amplitude
//   float db; mixer->GetFloat("BgmMixer", db);
//
// Each mixer is one group: its level is the exposed parameter named by `volumeParameter` (0 dB when
// there is none), applied as the linear gain 10^(dB/20). Like a mixer console, levels are bounded:
// -80 dB and below is silence and +20 dB is the loudest; the stored value is kept as it was set. Values
// reach the sources at the next audio update of the frame.
//
// Mixers are assets: their parameters live for the process, across scene loads.
// Not here: effects (reverb, ducking), snapshots, pitch, several groups in one asset.
#pragma once

#include <map>
#include <string>

#include "engine/assets/Asset.h"
#include "engine/base/Object.h"

namespace engine {

class AudioMixer : public DataAsset {
 public:
  static const TypeInfo& StaticType();
  const TypeInfo& GetType() const override { return StaticType(); }

  static constexpr float kSilenceDb = -80.0f;
  static constexpr float kMaxDb = 20.0f;

  // Parameter name → value (decibels for levels).
  std::map<std::string, float> exposedParameters;
  // Which exposed parameter is this mixer's level; empty = always 0 dB.
  std::string volumeParameter;
  // The mixer this one feeds; none = straight to the device.
  Ref<AudioMixer> output;

  // False (and an error line) when no parameter of that name is exposed or the value is not finite.
  bool SetFloat(const std::string& name, float value);
  // False when no parameter of that name is exposed; `value` is then untouched.
  bool GetFloat(const std::string& name, float& value) const;

  // This mixer's level as a linear gain, times that of the mixers it feeds.
  float gain() const;
  // The linear gain of a level in decibels, bounded as above.
  static float DecibelsToGain(float db);
};

}  // namespace engine
