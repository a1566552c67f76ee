/*
 * Reads animator controllers from JSON, checks them and answers the lookups made while they play.
 * LoadController fills the reflected fields first and then calls Validate on the whole, because
 * transitions refer to states and parameters by name. Lookups are linear and return the first
 * match, with -1 or null for none. An Animator keeps the indices they return as its current
 * states, so the order of a layer's states must not change while it plays.
 */
#include "engine/render/AnimatorController.h"

#include "engine/assets/Assets.h"
#include "engine/assets/ContentContext.h"
#include "engine/reflect/Class.h"
#include "engine/render/Animator.h"

namespace engine {

TIPTOE_REFLECT(AnimatorParameter, void) {
  t.field("name", &AnimatorParameter::name);
  t.field("type", &AnimatorParameter::type);
  t.field("defaultBool", &AnimatorParameter::defaultBool);
}

TIPTOE_REFLECT(AnimatorState, void) {
  t.field("name", &AnimatorState::name);
  t.field("clip", &AnimatorState::clip);
  t.field("speed", &AnimatorState::speed);
}

TIPTOE_REFLECT(AnimatorTransition, void) {
  t.field("from", &AnimatorTransition::from);
  t.field("to", &AnimatorTransition::to);
  t.field("trigger", &AnimatorTransition::trigger);
  // The file's key is "bool", a C++ keyword that no member can be named after.
  t.field("bool", &AnimatorTransition::boolParameter);
  t.field("boolValue", &AnimatorTransition::boolValue);
  t.field("exitTime", &AnimatorTransition::exitTime);
}

TIPTOE_REFLECT(AnimatorLayer, void) {
  t.field("name", &AnimatorLayer::name);
  t.field("defaultState", &AnimatorLayer::defaultState);
  t.field("states", &AnimatorLayer::states);
  t.field("transitions", &AnimatorLayer::transitions);
}

namespace {

// A data asset file, read as the built-in loader does, then checked as a whole.
std::unique_ptr<Object> LoadController(const std::filesystem::path& full, const std::string& path,
                                       const TypeInfo&) {
  // Outside the try, so an error thrown here passes on unchanged instead of being rewrapped below.
  const Json json = Assets::ReadJson(full, path);
  auto controller = std::make_unique<AnimatorController>();
  try {
    ContentContext ctx(false);
    if (!json.is_object()) ctx.Fail("expected a data asset object");
    // A missing type reads as an empty string and so fails the same comparison as a wrong one.
    if (json.value("type", std::string()) != "AnimatorController") {
      ReadContext::Step step(ctx, "type");
      ctx.Fail("expected \"type\": \"AnimatorController\"");
    }
    if (json.contains("name") && json["name"].is_string())
      controller->set_name(json["name"].get<std::string>());
    ctx.ReadFields(controller.get(), AnimatorController::StaticType(), json, {"type", "name"});
  } catch (const ReadError& e) {
    throw ContentError(path + ": " + e.Describe());
  }
  // Faults in the finished controller leave as the same ContentError as read errors, with the
  // asset path in front.
  if (std::string fault = controller->Validate(); !fault.empty()) throw ContentError(path + ": " + fault);
  return controller;
}

}  // namespace

TIPTOE_REFLECT(AnimatorController, DataAsset) {
  t.field("parameters", &AnimatorController::parameters);
  t.field("layers", &AnimatorController::layers);
  Assets::RegisterLoader(AnimatorController::StaticType(), {".json"}, LoadController);
}

int AnimatorLayer::FindState(const std::string& state_name) const {
  for (size_t i = 0; i < states.size(); ++i) {
    if (states[i].name == state_name) return static_cast<int>(i);
  }
  return -1;
}

// Hashes every name again on each call. If two names shared a hash, the earlier state would be
// chosen.
int AnimatorLayer::FindState(int name_hash) const {
  for (size_t i = 0; i < states.size(); ++i) {
    if (Animator::StringToHash(states[i].name) == name_hash) return static_cast<int>(i);
  }
  return -1;
}

// Gives -1 just for a layer without states, which Animator then skips. An unknown default falls
// back to the first state; a loaded file cannot get that far, as Validate rejects the name.
int AnimatorLayer::defaultStateIndex() const {
  if (states.empty()) return -1;
  const int i = defaultState.empty() ? 0 : FindState(defaultState);
  return i < 0 ? 0 : i;
}

// The pointer leads into `parameters`, so it must not be kept across changes to that vector.
const AnimatorParameter* AnimatorController::FindParameter(const std::string& param_name) const {
  for (const AnimatorParameter& p : parameters) {
    if (p.name == param_name) return &p;
  }
  return nullptr;
}

std::string AnimatorController::Validate() const {
  for (size_t i = 0; i < parameters.size(); ++i) {
    const AnimatorParameter& p = parameters[i];
    const std::string at = "/parameters/" + std::to_string(i) + ": ";
    if (p.name.empty()) return at + "a parameter needs a name";
    if (p.type != "Trigger" && p.type != "Bool") return at + "type \"" + p.type + "\" is not Trigger or Bool";
    // Looking back at earlier entries compares each pair once and blames the repeat: for A, B, A
    // the fault is at /parameters/2.
    for (size_t j = 0; j < i; ++j) {
      if (parameters[j].name == p.name) return at + "parameter \"" + p.name + "\" is declared twice";
    }
  }
  for (size_t l = 0; l < layers.size(); ++l) {
    const AnimatorLayer& layer = layers[l];
    const std::string at = "/layers/" + std::to_string(l);
    if (!layer.defaultState.empty() && layer.FindState(layer.defaultState) < 0) {
      return at + "/defaultState: no state \"" + layer.defaultState + "\"";
    }
    for (size_t s = 0; s < layer.states.size(); ++s) {
      const AnimatorState& state = layer.states[s];
      const std::string sat = at + "/states/" + std::to_string(s) + ": ";
      if (state.name.empty()) return sat + "a state needs a name";
      // FindState returns the first index with that name, so a second "Idle" at index 3 gets back,
      // say, 1 and is reported as the repeat.
      if (layer.FindState(state.name) != static_cast<int>(s))
        return sat + "state \"" + state.name + "\" is declared twice";
      if (std::string fault = state.clip.Validate(); !fault.empty()) return sat + fault;
    }
    for (size_t i = 0; i < layer.transitions.size(); ++i) {
      const AnimatorTransition& tr = layer.transitions[i];
      const std::string tat = at + "/transitions/" + std::to_string(i) + ": ";
      if (!tr.from.empty() && layer.FindState(tr.from) < 0)
        return tat + "no state \"" + tr.from + "\" to leave";
      // Unlike `from`, an empty target is a fault: no state can match it, since unnamed states
      // were refused above.
      if (layer.FindState(tr.to) < 0) return tat + "no state \"" + tr.to + "\" to enter";
      if (!tr.trigger.empty()) {
        const AnimatorParameter* p = FindParameter(tr.trigger);
        if (!p || p->type != "Trigger") return tat + "\"" + tr.trigger + "\" is not a trigger parameter";
      }
      if (!tr.boolParameter.empty()) {
        const AnimatorParameter* p = FindParameter(tr.boolParameter);
        if (!p || p->type != "Bool") return tat + "\"" + tr.boolParameter + "\" is not a bool parameter";
      }
      // With no condition at all, a transition would hold on every step. An exit time of 0 counts
      // as a condition; a negative one means none.
      if (tr.trigger.empty() && tr.boolParameter.empty() && tr.exitTime < 0) {
        return tat + "a transition needs a trigger, a bool or an exit time";
      }
    }
  }
  return {};
}

}  // namespace engine
