// Animator: runs an AnimatorController on its object — the current state of each layer, its time, the
// parameters — and poses the object and its children from the current states' clips.
//
//   anim.SetTrigger("IsTouch");             // a transition on that trigger fires at the next step
//   anim.SetBool("Awake", true);
//   anim.Play("Idle");                      // that state on every layer that has it, from the start
//   anim.Play(0, -1, Animator::kKeepTime);  // the current state on all layers, keeping its normalised time
//
// A step (the clock's time × speed): every layer first takes the first transition whose conditions hold
// (in the order the controller lists them; a trigger that fires one is used up, an unused trigger stays
// set until used or reset), then advances its state's time and poses the transforms. The update mode
// chooses when and on which clock steps run:
//   Normal          in Update (step 6 of the frame), on scaled game time;
//   AnimatePhysics  in FixedUpdate (step 4), once per fixed step, on the fixed step;
//   UnscaledTime    in Update, on real time, so it keeps moving while the time scale is 0.
// `lastTrigger` names the last trigger set (the automation driver reads it), null before any.
// Layers all pose the same transforms in order, so a later layer's curves win; there are no weights,
// masks, blend trees or cross-fades.
#pragma once

#include <limits>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/reflect/CodecDecl.h"
#include "engine/reflect/Declare.h"
#include "engine/render/AnimatorController.h"
#include "engine/scene/Component.h"

namespace engine {

enum class AnimatorUpdateMode : int { Normal = 0, AnimatePhysics = 1, UnscaledTime = 2 };

struct AnimatorStateInfo {
  std::string name;
  int nameHash = 0;
  float normalizedTime = 0;  // played time / length (grows past 1 for a looping clip)
  float length = 0;
  bool loop = false;
};

// A text that reads as null while unset (Animator.lastTrigger before any trigger).
struct OptionalName {
  std::optional<std::string> value;
};

template <>
struct Codec<OptionalName> : detail::PlainCopy<OptionalName> {
  static const TypeInfo& Type();
  static Json Write(const OptionalName& v);
  static void Read(OptionalName& v, const Json& j, ReadContext& ctx);
};

class Animator : public Behaviour {
  TIPTOE_CLASS(Animator)
 public:
  static constexpr float kKeepTime = -std::numeric_limits<float>::infinity();

  Ref<AnimatorController> controller;
  AnimatorUpdateMode updateMode = AnimatorUpdateMode::Normal;
  float speed = 1.0f;

  // The same name always gives the same hash (32-bit FNV-1a); 0 is never a state's hash in practice
  // and means "the current state" to Play.
  static int StringToHash(const std::string& name);

  void SetTrigger(const std::string& name);
  void ResetTrigger(const std::string& name);
  void SetBool(const std::string& name, bool value);
  bool GetBool(const std::string& name) const;
  // Whether a trigger is set and not yet used.
  bool IsTriggerSet(const std::string& name) const;
  const std::optional<std::string>& lastTrigger() const { return last_trigger_; }

  // Plays the state on `layer` (-1: every layer that has it) from `normalized_time`. With kKeepTime a
  // layer already in that state keeps its time and one in another state starts it from 0. State hash 0
  // is each layer's current state. An unknown state or layer is logged and changes nothing.
  void Play(const std::string& state_name, int layer = -1, float normalized_time = kKeepTime);
  void Play(int state_hash, int layer = -1, float normalized_time = kKeepTime);

  AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;
  int layerCount() const { return EnsureStarted() ? static_cast<int>(layers_.size()) : 0; }

  // Advances by `dt` seconds of the mode's clock (before speed) — what Update/FixedUpdate do.
  void Step(float dt);

  void Awake() override;
  void Update() override;
  void FixedUpdate() override;

 private:
  struct LayerState {
    int state = -1;
    float time = 0;  // seconds into the current state
  };
  // Builds the runtime state from the controller the first time it is needed (or when it changed).
  bool EnsureStarted() const;
  void PlayHash(int state_hash, int layer, float normalized_time, const std::string& label);
  float NormalizedTime(size_t layer) const;
  void SetNormalizedTime(size_t layer, float normalized);
  void Pose();

  // The runtime state follows the controller lazily, also when only read.
  mutable const AnimatorController* started_with_ = nullptr;
  mutable std::vector<LayerState> layers_;
  mutable std::map<std::string, bool> bools_;
  std::map<std::string, bool> triggers_;
  std::optional<std::string> last_trigger_;
};

}  // namespace engine
