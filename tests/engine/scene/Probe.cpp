/*
 * Every lifecycle callback of a probe goes through Record, which logs a line and then runs the
 * hook, so a hook already finds its own callback in the log.
 */
#include "tests/engine/scene/Probe.h"

#include <utility>

#include "engine/reflect/Class.h"

namespace scenetest {

using engine::Behaviour;

TIPTOE_REFLECT(Probe, Behaviour) {
  t.field("label", &Probe::label);
  t.method("Say", &Probe::Say);
  t.method("Ping", &Probe::Ping);
}

namespace {
// Indexed by Callback, so the order must follow the enum.
constexpr const char* kNames[kCount] = {"Awake",  "OnEnable",   "Start",     "FixedUpdate",
                                        "Update", "LateUpdate", "OnDisable", "OnDestroy"};
}

// The exchanges empty both statics, so a later probe cannot inherit them.
Probe::Probe() : label(std::exchange(next_label, {})), hooks(std::exchange(next_hooks, {})) {}

void Probe::Record(Callback cb) {
  if (quiet) return;
  // The name is read at the first callback because the constructor runs before the probe has an
  // object.
  if (label.empty()) label = gameObject().name();
  log.push_back(label + "." + kNames[cb]);
  if (hooks.at[cb]) hooks.at[cb](*this);
}

void Frame(int count) {
  engine::World& world = engine::World::Get();
  for (int i = 0; i < count; ++i) {
    world.RunStart();
    world.RunFixedUpdate();
    world.RunUpdate();
    world.RunLateUpdate();
    world.EndOfFrame();
  }
}

void SceneTest::SetUp() {
  Probe::quiet = true;
  engine::World::Reset();
  Probe::quiet = false;
  Probe::log.clear();
}

void SceneTest::TearDown() {
  Probe::quiet = true;
  engine::World::Reset();
  Probe::quiet = false;
  Probe::log.clear();
}

std::vector<std::string> SceneTest::Take() {
  return std::exchange(Probe::log, {});
}

}  // namespace scenetest
