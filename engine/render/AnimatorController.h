// AnimatorController: the state machine an Animator runs — parameters (triggers and bools), and layers
// of named states, each playing a clip, joined by transitions.
//
// A data asset file:
//   {"type": "AnimatorController", "name": "Cat",
//    "parameters": [{"name": "IsTouch", "type": "Trigger"}, {"name": "Awake", "type": "Bool"}],
//    "layers": [{"name": "Base", "defaultState": "Idle",
//                "states": [{"name": "Idle", "clip": {...}}, {"name": "Jump", "clip": {...}, "speed": 1}],
//                "transitions": [{"from": "Idle", "to": "Jump", "trigger": "IsTouch"},
//                                {"from": "Jump", "to": "Idle", "exitTime": 1},
//                                {"from": "", "to": "Idle", "bool": "Awake", "boolValue": false}]}]}
// A transition fires when all its conditions hold: its trigger is set (and is then used up), its bool
// has the given value, and the state has played `exitTime` of its length (normalised; omitted or
// negative: any time). "from": "" is any state. Transitions switch at once; there is no cross-fade.
// The file is checked as it loads: states, transitions and parameters must name one another correctly.
#pragma once

#include <string>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/render/AnimationClip.h"

namespace engine {

struct AnimatorParameter {
  TIPTOE_RECORD(AnimatorParameter)
  std::string name;
  std::string type = "Trigger";  // "Trigger" or "Bool"
  bool defaultBool = false;
};

struct AnimatorState {
  TIPTOE_RECORD(AnimatorState)
  std::string name;
  AnimationClip clip;
  float speed = 1.0f;
};

struct AnimatorTransition {
  TIPTOE_RECORD(AnimatorTransition)
  std::string from;  // "" = any state
  std::string to;
  std::string trigger;
  std::string boolParameter;
  bool boolValue = true;
  float exitTime = -1.0f;
};

struct AnimatorLayer {
  TIPTOE_RECORD(AnimatorLayer)
  std::string name = "Base Layer";
  std::string defaultState;  // "" = the first state
  std::vector<AnimatorState> states;
  std::vector<AnimatorTransition> transitions;

  // -1 when there is no state of that name.
  int FindState(const std::string& state_name) const;
  int FindState(int name_hash) const;
  int defaultStateIndex() const;
};

class AnimatorController : public DataAsset {
 public:
  static const TypeInfo& StaticType();
  const TypeInfo& GetType() const override { return StaticType(); }

  std::vector<AnimatorParameter> parameters;
  std::vector<AnimatorLayer> layers;

  const AnimatorParameter* FindParameter(const std::string& name) const;
  // Empty when the controller is consistent, else the first fault, with a JSON pointer to it.
  std::string Validate() const;
};

}  // namespace engine
