/*
 * Plays a controller's state machine, keeping a current state and a time in seconds for each
 * layer. Update and FixedUpdate pick the clock and call Step, which takes at most one transition
 * per layer, advances the times and then has Pose apply the clips. Trigger and bool values are
 * kept by name and shared by all layers. The private helpers index the controller's layers and
 * layers_ in parallel, so EnsureStarted must have succeeded before they run.
 */
#include "engine/render/Animator.h"

#include <cmath>

#include "engine/base/Log.h"
#include "engine/reflect/Class.h"
#include "engine/render/AnimationClock.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace engine {

const TypeInfo& Codec<OptionalName>::Type() {
  static const TypeInfo t = detail::MakeValueType<OptionalName>("string?", ValueKind::String);
  return t;
}

Json Codec<OptionalName>::Write(const OptionalName& v) {
  return v.value ? Json(*v.value) : Json(nullptr);
}

void Codec<OptionalName>::Read(OptionalName& v, const Json& j, ReadContext& ctx) {
  // Null clears the value, which keeps "unset" distinct from an empty string.
  if (j.is_null()) {
    v.value.reset();
  } else {
    std::string s;
    Codec<std::string>::Read(s, j, ctx);
    v.value = std::move(s);
  }
}

TIPTOE_REFLECT(Animator, Behaviour) {
  t.field("controller", &Animator::controller);
  t.field("updateMode", &Animator::updateMode);
  t.field("speed", &Animator::speed);
  t.readonly("lastTrigger", [](const Animator& a) { return OptionalName{a.lastTrigger()}; });
  t.readonly("layerCount", &Animator::layerCount);
  t.readonly("stateName", [](const Animator& a) { return a.GetCurrentAnimatorStateInfo(0).name; });
  t.readonly("normalizedTime",
             [](const Animator& a) { return a.GetCurrentAnimatorStateInfo(0).normalizedTime; });
  t.method("SetTrigger", &Animator::SetTrigger);
  t.method("ResetTrigger", &Animator::ResetTrigger);
  t.method("SetBool", &Animator::SetBool);
  t.method("GetBool", &Animator::GetBool);
  // Default arguments are not part of a member function's type, so each argument count is
  // registered with its own lambda.
  t.method("Play", [](Animator& a, const std::string& state) { a.Play(state); });
  t.method("Play", [](Animator& a, const std::string& state, int layer) { a.Play(state, layer); });
  t.method("Play",
           [](Animator& a, const std::string& state, int layer, float time) { a.Play(state, layer, time); });
}

int Animator::StringToHash(const std::string& name) {
  uint32_t h = 2166136261u;
  // Reading bytes as unsigned keeps those above 127 from being sign-extended into the hash. The
  // unsigned product wraps at 32 bits, and the final cast can give a negative int.
  for (unsigned char c : name) {
    h ^= c;
    h *= 16777619u;
  }
  return static_cast<int>(h);
}

bool Animator::EnsureStarted() const {
  const AnimatorController* c = controller.get();
  if (!c) return false;
  // The controller's address decides whether the state is rebuilt. Changes inside the same
  // controller go unnoticed, so its layer count must stay fixed once started.
  if (c == started_with_) return true;
  started_with_ = c;
  layers_.assign(c->layers.size(), {});
  for (size_t i = 0; i < c->layers.size(); ++i)
    layers_[i].state = c->layers[i].defaultStateIndex();
  // Parameters keep values set before the controller arrived; the rest take their defaults.
  for (const AnimatorParameter& p : c->parameters) {
    // Since bools_ is not cleared, a replaced controller also passes on its values to parameters
    // of the same name.
    if (p.type == "Bool" && !bools_.count(p.name)) bools_[p.name] = p.defaultBool;
  }
  return true;
}

void Animator::Awake() {
  EnsureStarted();
}

void Animator::Update() {
  // AnimatePhysics matches neither branch and is left to FixedUpdate, so no mode steps on two
  // clocks.
  if (updateMode == AnimatorUpdateMode::Normal) {
    Step(AnimationClock::deltaTime());
  } else if (updateMode == AnimatorUpdateMode::UnscaledTime) {
    Step(AnimationClock::unscaledDeltaTime());
  }
}

void Animator::FixedUpdate() {
  if (updateMode == AnimatorUpdateMode::AnimatePhysics) Step(AnimationClock::fixedDeltaTime());
}

void Animator::SetTrigger(const std::string& name) {
  // Recorded ahead of the parameter check, so lastTrigger also shows a name that the controller
  // then rejects.
  last_trigger_ = name;
  // Without a controller there is nothing to check the name against, so the trigger is kept for
  // the one that arrives later.
  if (EnsureStarted()) {
    const AnimatorParameter* p = controller->FindParameter(name);
    if (!p || p->type != "Trigger") {
      Debug::LogWarning("Animator on \"" + gameObject().name() + "\": parameter \"" + name +
                        "\" does not exist");
      return;
    }
  }
  triggers_[name] = true;
}

void Animator::ResetTrigger(const std::string& name) {
  triggers_.erase(name);
}

bool Animator::IsTriggerSet(const std::string& name) const {
  auto it = triggers_.find(name);
  return it != triggers_.end() && it->second;
}

void Animator::SetBool(const std::string& name, bool value) {
  if (EnsureStarted()) {
    const AnimatorParameter* p = controller->FindParameter(name);
    // A parameter that exists but is a Trigger is refused here too, with the same message.
    if (!p || p->type != "Bool") {
      Debug::LogWarning("Animator on \"" + gameObject().name() + "\": parameter \"" + name +
                        "\" does not exist");
      return;
    }
  }
  bools_[name] = value;
}

bool Animator::GetBool(const std::string& name) const {
  auto it = bools_.find(name);
  return it != bools_.end() && it->second;
}

float Animator::NormalizedTime(size_t layer) const {
  const AnimatorLayer& l = started_with_->layers[layer];
  const LayerState& s = layers_[layer];
  if (s.state < 0) return 0;
  const float length = l.states[static_cast<size_t>(s.state)].clip.Length();
  // Looping is not wrapped here: 0.75 s into a 0.5 s clip gives 1.5. A clip without length counts
  // as fully played, so an exit time up to 1 passes at once.
  return length > 0 ? s.time / length : 1.0f;
}

// Needs a layer with a current state, because a state of -1 would become a huge index. PlayHash
// sets a valid target before calling.
void Animator::SetNormalizedTime(size_t layer, float normalized) {
  LayerState& s = layers_[layer];
  const float length = started_with_->layers[layer].states[static_cast<size_t>(s.state)].clip.Length();
  // Stored time is in seconds: 0.25 of a 2 s clip is 0.5. An infinite or NaN position starts the
  // clip from 0.
  s.time = std::isfinite(normalized) ? normalized * length : 0.0f;
}

void Animator::Play(const std::string& state_name, int layer, float normalized_time) {
  PlayHash(StringToHash(state_name), layer, normalized_time, "\"" + state_name + "\"");
}

void Animator::Play(int state_hash, int layer, float normalized_time) {
  PlayHash(state_hash, layer, normalized_time, "of hash " + std::to_string(state_hash));
}

void Animator::PlayHash(int state_hash, int layer, float normalized_time, const std::string& label) {
  if (!EnsureStarted()) return;
  const auto& controller_layers = started_with_->layers;
  if (layer >= static_cast<int>(controller_layers.size()) || layer < -1) {
    Debug::LogWarning("Animator on \"" + gameObject().name() + "\": no layer " + std::to_string(layer));
    return;
  }
  bool found = false;
  for (size_t i = 0; i < controller_layers.size(); ++i) {
    if (layer >= 0 && static_cast<size_t>(layer) != i) continue;
    LayerState& s = layers_[i];
    // Hash 0 resolves to each layer's own state, so Play(0, -1, 0.5f) moves every layer that has a
    // state to the middle of its current clip.
    const int target = state_hash == 0 ? s.state : controller_layers[i].FindState(state_hash);
    if (target < 0) continue;
    found = true;
    // Must be compared before s.state is overwritten; afterwards it would be true every time, and
    // a newly entered state would inherit the old one's seconds.
    const bool same = target == s.state;
    s.state = target;
    if (normalized_time != kKeepTime) {
      SetNormalizedTime(i, normalized_time);
    } else if (!same) {
      s.time = 0;
    }
  }
  if (!found) {
    Debug::LogWarning("Animator on \"" + gameObject().name() + "\": no state " + label + " to play");
  }
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
  AnimatorStateInfo info;
  // A missing controller, a bad layer or a layer without states gives the default info: no name
  // and zeros.
  if (!EnsureStarted() || layer < 0 || static_cast<size_t>(layer) >= layers_.size()) return info;
  const AnimatorController* c = started_with_;
  const LayerState& s = layers_[static_cast<size_t>(layer)];
  if (s.state < 0) return info;
  const AnimatorState& state = c->layers[static_cast<size_t>(layer)].states[static_cast<size_t>(s.state)];
  info.name = state.name;
  info.nameHash = StringToHash(state.name);
  info.length = state.clip.Length();
  info.loop = state.clip.loop;
  info.normalizedTime = NormalizedTime(static_cast<size_t>(layer));
  return info;
}

void Animator::Step(float dt) {
  // Written as a negation so that NaN is refused along with negative steps. A step of 0 goes on,
  // so transitions and the pose still update while game time is frozen.
  if (!EnsureStarted() || !(dt >= 0)) return;
  const auto& controller_layers = started_with_->layers;
  for (size_t i = 0; i < controller_layers.size(); ++i) {
    const AnimatorLayer& layer = controller_layers[i];
    LayerState& s = layers_[i];
    if (s.state < 0) continue;
    const std::string& current = layer.states[static_cast<size_t>(s.state)].name;
    for (const AnimatorTransition& tr : layer.transitions) {
      if (!tr.from.empty() && tr.from != current) continue;
      if (!tr.trigger.empty() && !IsTriggerSet(tr.trigger)) continue;
      if (!tr.boolParameter.empty() && GetBool(tr.boolParameter) != tr.boolValue) continue;
      // Tests the time reached by earlier steps, as dt is added below. A 1 s clip going from 0.99
      // to 1.01 meets an exit time of 1 on the next step.
      if (tr.exitTime >= 0 && NormalizedTime(i) < tr.exitTime) continue;
      const int to = layer.FindState(tr.to);
      if (to < 0) continue;
      // An any-state transition held open by a bool would restart its own target every step.
      if (tr.from.empty() && tr.trigger.empty() && to == s.state) continue;
      // Erased after every condition has passed, so a trigger blocked by a bool or an exit time
      // stays set. Later layers in this step no longer see a used one.
      if (!tr.trigger.empty()) triggers_.erase(tr.trigger);
      s.state = to;
      s.time = 0;
      break;
    }
    // s.state is read again, so a state entered just now advances in this same step at its own
    // speed: dt 0.02, speed 2 and state speed 0.5 add 0.02 s.
    s.time += dt * speed * layer.states[static_cast<size_t>(s.state)].speed;
  }
  Pose();
}

void Animator::Pose() {
  const auto& controller_layers = started_with_->layers;
  for (size_t i = 0; i < controller_layers.size(); ++i) {
    const LayerState& s = layers_[i];
    if (s.state < 0) continue;
    const AnimationClip& clip = controller_layers[i].states[static_cast<size_t>(s.state)].clip;
    const float length = clip.Length();
    float t = s.time;
    // Only the local copy is wrapped or clamped: 2.5 s in a looping 1 s clip poses at 0.5, while
    // s.time keeps growing so that exit times above 1 can be reached.
    if (length > 0) t = clip.loop ? std::fmod(t, length) : std::min(t, length);
    clip.Apply(transform(), t);
  }
}

}  // namespace engine
