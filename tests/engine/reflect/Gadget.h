// Test support for the reflection tests: a component with a field of every kind the codecs support, a
// record that nests itself, and a read context that resolves {"id": n} to live objects.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/base/Math.h"
#include "engine/reflect/Class.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace reflecttest {

enum class Mode { kA = 0, kB = 1, kC = 2 };

struct GadgetSettings {
  TIPTOE_RECORD(GadgetSettings)
  int level = 1;
  engine::Vector3 offset{0, 0, 0};
  std::vector<GadgetSettings> nested;  // names its own type
  int doubled() const { return level * 2; }
};

class Gadget : public engine::Component {
  TIPTOE_CLASS(Gadget)

 public:
  bool flag = false;
  int count = 0;
  std::uint8_t small = 0;
  std::int64_t big = 0;
  std::uint64_t wide = 0;
  float ratio = 0;
  std::string label;
  Mode mode = Mode::kA;
  engine::Vector2 v2{0, 0};
  engine::Vector3 v3{0, 0, 0};
  engine::Vector4 v4{0, 0, 0, 0};
  engine::Quaternion turn = engine::IdentityRotation();
  engine::Color tint;
  engine::Ref<engine::GameObject> target;
  engine::Ref<Gadget> peer;  // names its own type
  std::vector<int> numbers;
  std::vector<engine::Ref<Gadget>> peers;
  std::map<std::string, float> weights;
  std::map<int, std::string> names;
  std::function<void()> callback;
  GadgetSettings settings;
  std::vector<GadgetSettings> presets;
  static inline int counter = 0;

  int Add(int a, int b) { return a + b; }
  void Move(const engine::Vector3& by) { v3 += by; }
  std::string Describe() const { return label + ":" + std::to_string(count); }
};

// Resolves {"id": n} to the live object with that instance id, or to its component of the declared type.
struct IdContext : engine::ReadContext {
  void ResolveReference(const engine::Json& json, const engine::TypeInfo& target,
                        std::function<void(engine::Object*)> done) override;
};

}  // namespace reflecttest
