/*
 * Evaluates keyframe clips and describes them to the reflection system. Apply walks a clip's
 * curves, finds each target under the root by path, samples the curve at the given time and writes
 * the result to one local property. Sampling relies on keys being in time order, a rule that
 * Validate checks beforehand and playback does not recheck.
 */
#include "engine/render/AnimationClip.h"

#include <algorithm>

#include "engine/reflect/Class.h"
#include "engine/scene/Transform.h"

namespace engine {

TIPTOE_REFLECT(AnimationKey, void) {
  t.field("time", &AnimationKey::time);
  t.field("value", &AnimationKey::value);
}

TIPTOE_REFLECT(AnimationCurve, void) {
  t.field("path", &AnimationCurve::path);
  t.field("property", &AnimationCurve::property);
  t.field("keys", &AnimationCurve::keys);
}

TIPTOE_REFLECT(AnimationClip, void) {
  t.field("name", &AnimationClip::name);
  t.field("length", &AnimationClip::length);
  t.field("loop", &AnimationClip::loop);
  t.field("curves", &AnimationClip::curves);
}

Vector3 AnimationCurve::Sample(float time) const {
  if (keys.empty()) return {0, 0, 0};
  if (time <= keys.front().time) return keys.front().value;
  if (time >= keys.back().time) return keys.back().value;
  // The first key after `time`; keys are few, a binary search keeps long clips cheap all the same.
  auto next = std::upper_bound(keys.begin(), keys.end(), time,
                               [](float t, const AnimationKey& k) { return t < k.time; });
  // The early returns leave a time between the first and last keys, so `next` has a key before it.
  // Keys at 0 and 0.5 with values 0 and 15, sampled at 0.2, give k = 0.4 and the value 6.
  auto prev = next - 1;
  const float span = next->time - prev->time;
  const float k = span > 0 ? (time - prev->time) / span : 1.0f;
  return glm::mix(prev->value, next->value, k);
}

std::string AnimationCurve::Validate() const {
  if (property != "localPosition" && property != "localEulerAngles" && property != "localScale") {
    return "property \"" + property + "\" cannot be animated (localPosition, localEulerAngles, localScale)";
  }
  // Equal times pass: two keys at one time make a jump, and sampling exactly there gives the later
  // key's value.
  for (size_t i = 1; i < keys.size(); ++i) {
    if (keys[i].time < keys[i - 1].time) return "keys of \"" + property + "\" are not in time order";
  }
  return {};
}

float AnimationClip::Length() const {
  if (length > 0) return length;
  // The curve that ends last decides: final keys at 0.5 and 1.2 give 1.2, and no keys at all give
  // 0.
  float end = 0;
  for (const AnimationCurve& c : curves) {
    if (!c.keys.empty()) end = std::max(end, c.keys.back().time);
  }
  return end;
}

void AnimationClip::Apply(Transform& root, float time) const {
  for (const AnimationCurve& c : curves) {
    Transform* target = c.path.empty() ? &root : root.Find(c.path);
    // An empty curve would sample as zero, so skipping it leaves the property as it is instead of,
    // say, collapsing the scale.
    if (!target || c.keys.empty()) continue;
    const Vector3 v = c.Sample(time);
    if (c.property == "localPosition") {
      target->set_localPosition(v);
    } else if (c.property == "localEulerAngles") {
      target->set_localEulerAngles(v);
    } else if (c.property == "localScale") {
      target->set_localScale(v);
    }
  }
}

std::string AnimationClip::Validate() const {
  for (const AnimationCurve& c : curves) {
    if (std::string fault = c.Validate(); !fault.empty()) return fault;
  }
  return {};
}

}  // namespace engine
