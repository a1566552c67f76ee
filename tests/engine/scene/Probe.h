// Test support for the scene tests: a behaviour that records every lifecycle callback it receives in one
// shared log ("<label>.<Callback>"), with optional hooks that run inside a callback, and a fixture that
// gives each test a clean world.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "engine/reflect/Declare.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace scenetest {

enum Callback {
  kAwake,
  kOnEnable,
  kStart,
  kFixedUpdate,
  kUpdate,
  kLateUpdate,
  kOnDisable,
  kOnDestroy,
  kCount
};

class Probe;
using Hook = std::function<void(Probe&)>;

struct Hooks {
  std::array<Hook, kCount> at;
  Hooks& on(Callback cb, Hook hook) {
    at[cb] = std::move(hook);
    return *this;
  }
};

class Probe : public engine::Behaviour {
  TIPTOE_CLASS(Probe)

 public:
  // The log every probe writes to, and a switch that silences all probes (while a test tears down, when
  // the hooks' captures are gone).
  static inline std::vector<std::string> log;
  static inline bool quiet = false;

  Probe();

  std::string label;
  Hooks hooks;
  int updates = 0;

  void Awake() override { Record(kAwake); }
  void OnEnable() override { Record(kOnEnable); }
  void Start() override { Record(kStart); }
  void FixedUpdate() override { Record(kFixedUpdate); }
  void Update() override {
    ++updates;
    Record(kUpdate);
  }
  void LateUpdate() override { Record(kLateUpdate); }
  void OnDisable() override { Record(kOnDisable); }
  void OnDestroy() override { Record(kOnDestroy); }

  // Registered operations, for messages.
  void Say(const std::string& text) { Note("Say(" + text + ")"); }
  void Ping() { Note("Ping"); }
  void Note(const std::string& what) {
    if (!quiet) log.push_back(label + "." + what);
  }

  // Label and hooks of the next probe constructed (AddProbe sets them).
  static inline std::string next_label;
  static inline Hooks next_hooks;

 private:
  void Record(Callback cb);
};

// A probe whose constructor switches it off, before it belongs to any object.
class OffProbe : public Probe {
 public:
  OffProbe() { set_enabled(false); }
};

// Adds a probe labelled `label` (the object's name when empty) whose hooks are in place before Awake.
template <class P = Probe>
P& AddProbe(engine::GameObject& object, std::string label = {}, Hooks hooks = {}) {
  Probe::next_label = std::move(label);
  Probe::next_hooks = std::move(hooks);
  return object.AddComponent<P>();
}

// One whole frame of the lifecycle steps, in frame order.
void Frame(int count = 1);

// A clean world before and after each test; the log starts empty.
class SceneTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Returns the log so far and starts a new one.
  static std::vector<std::string> Take();
};

using Lines = std::vector<std::string>;

}  // namespace scenetest
