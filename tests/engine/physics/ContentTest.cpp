// Physics components as content: a prefab file sets their registered fields by name, references between
// them resolve inside each copy, and copies simulate on their own.
#include <nlohmann/json.hpp>

#include "engine/assets/Prefab.h"
#include "engine/reflect/Type.h"
#include "tests/engine/physics/PhysicsTestSupport.h"

namespace physicstest {
namespace {

using engine::ConfigurableJoint;
using engine::Rigidbody;

constexpr const char* kArm = R"({
  "name": "Arm", "layer": 9,
  "components": [
    {"type": "BoxCollider", "size": [0.2, 0.2, 0.2], "isTrigger": true},
    {"type": "Rigidbody", "isKinematic": true, "mass": 2, "useGravity": false}
  ],
  "children": [
    {"name": "Hand", "layer": 9,
     "components": [
       {"type": "CapsuleCollider", "radius": 0.1, "height": 0.6, "direction": 0, "center": [0.3, 0, 0]},
       {"type": "Rigidbody", "mass": 0.5, "drag": 0.1, "angularDrag": 0.2, "constraints": 0, "interpolation": 1},
       {"type": "ConfigurableJoint",
        "connectedBody": {"ref": "", "component": "Rigidbody"},
        "anchor": [0, 0, 0],
        "xMotion": 0, "yMotion": 0, "zMotion": 0,
        "angularXMotion": 1, "lowAngularXLimit": {"limit": -20}, "highAngularXLimit": {"limit": 20},
        "xDrive": {"positionSpring": 100, "positionDamper": 10, "maximumForce": 50}}
     ]}
  ]
})";

TEST_F(PhysicsTest, PrefabsSetPhysicsFieldsByName) {
  const auto prefab = engine::Prefab::FromJson(engine::Json::parse(kArm), "arm.json");
  GameObject& one = engine::Instantiate(*prefab);
  GameObject& two = engine::Instantiate(*prefab);
  two.transform().set_position({5, 0, 0});
  for (GameObject* arm : {&one, &two}) {
    Rigidbody& hand = *arm->transform().Find("Hand")->gameObject().GetComponent<Rigidbody>();
    const ConfigurableJoint& joint = *hand.GetComponent<ConfigurableJoint>();
    EXPECT_EQ(joint.connectedBody.get(), arm->GetComponent<Rigidbody>());  // inside its own copy
    EXPECT_FLOAT_EQ(hand.mass, 0.5f);
    EXPECT_EQ(hand.interpolation, engine::RigidbodyInterpolation::Interpolate);
    EXPECT_FLOAT_EQ(joint.xDrive.maximumForce, 50);
    EXPECT_FLOAT_EQ(joint.highAngularXLimit.limit, 20);
  }
  Steps(50);
  // Each hand hangs on to its own arm (gravity pulls it, the joint holds it).
  for (GameObject* arm : {&one, &two}) {
    Rigidbody& hand = *arm->transform().Find("Hand")->gameObject().GetComponent<Rigidbody>();
    EXPECT_LT(glm::length(hand.position() - arm->transform().position()), 0.02f);
  }

  // The fields the automation driver reads, by their registered names.
  Rigidbody& body = *one.GetComponent<Rigidbody>();
  const engine::TypeInfo& type = body.GetType();
  for (const char* name : {"velocity", "angularVelocity", "mass", "isKinematic", "useGravity", "drag",
                           "angularDrag", "constraints", "interpolation"}) {
    EXPECT_NE(type.FindField(name), nullptr) << name;
  }
  EXPECT_EQ(type.FindField("mass")->get(&body), 2.0);
  EXPECT_NE(ConfigurableJoint::StaticType().FindField("connectedBody"), nullptr);
  const auto& statics = engine::Physics::StaticType().static_fields;
  ASSERT_EQ(statics.size(), 1u);
  EXPECT_EQ(statics[0].name, "gravity");
}

TEST_F(PhysicsTest, BadContentFailsTheLoadWithThePlaceOfTheValue) {
  // A body without a positive mass would be given one of 1e-7 kg and fly off at the first push.
  const std::pair<const char*, const char*> cases[] = {
      {R"("heavy")", "bad.json: /components/0/mass: expected a number, got a string"},
      {"0", "bad.json: /components/0/mass: a mass must be more than 0 kg, got 0.0"},
      {"-2", "bad.json: /components/0/mass: a mass must be more than 0 kg, got -2.0"},
      {"1e39", "bad.json: /components/0/mass: number out of range"},
  };
  for (const auto& [mass, message] : cases) {
    const std::string bad =
        std::string(R"({"name": "X", "components": [{"type": "Rigidbody", "mass": )") + mass + "}]}";
    try {
      engine::Prefab::FromJson(engine::Json::parse(bad), "bad.json");
      ADD_FAILURE() << "loaded " << mass;
    } catch (const std::exception& e) {
      EXPECT_STREQ(e.what(), message);
    }
  }
}

}  // namespace
}  // namespace physicstest
