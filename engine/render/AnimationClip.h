// AnimationClip: transform keyframes over time — positions, rotations (Euler degrees) and scales of the
// animated object and of its children by path, sampled with linear interpolation.
//
// Authored inside an animator controller's states (see AnimatorController.h):
//   {"name": "Shake", "loop": true, "curves": [
//     {"path": "Head", "property": "localEulerAngles", "keys": [{"time": 0, "value": [0, 0, 0]},
//                                                                {"time": 0.5, "value": [0, 0, 15]}]}]}
// `path` is relative to the animator's object ("" is the object itself). A clip's length is its last
// key's time unless `length` says otherwise. Before the first key a curve holds its first value, after
// the last key its last value. No easing, no events, no curves of other properties.
#pragma once

#include <string>
#include <vector>

#include "engine/base/Math.h"
#include "engine/reflect/Declare.h"

namespace engine {

class Transform;

struct AnimationKey {
  TIPTOE_RECORD(AnimationKey)
  float time = 0;
  Vector3 value{0, 0, 0};
};

struct AnimationCurve {
  TIPTOE_RECORD(AnimationCurve)
  std::string path;
  std::string property = "localPosition";  // "localPosition", "localEulerAngles" or "localScale"
  std::vector<AnimationKey> keys;          // in time order

  Vector3 Sample(float time) const;
  // Empty when the curve can be played, else what is wrong with it.
  std::string Validate() const;
};

struct AnimationClip {
  TIPTOE_RECORD(AnimationClip)
  std::string name;
  float length = 0;  // seconds; 0: the last key's time
  bool loop = false;
  std::vector<AnimationCurve> curves;

  float Length() const;
  // Poses the animated transforms under `root` at `time` seconds.
  void Apply(Transform& root, float time) const;
  std::string Validate() const;
};

}  // namespace engine
