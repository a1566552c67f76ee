// Test support for the physics tests: a fixture with an empty world, project settings with a few named
// layers (one that ignores the ground), no frame hooks and default gravity; builders for common objects;
// and a listener that records every collision and trigger callback it hears.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/assets/ProjectSettings.h"
#include "engine/physics/Colliders.h"
#include "engine/physics/Collision.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/reflect/Declare.h"
#include "engine/runtime/Loop.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"

namespace physicstest {

using engine::GameObject;
using engine::Vector3;

inline constexpr float kDt = 0.02f;
inline constexpr int kGround = 8;
inline constexpr int kPlayer = 9;
inline constexpr int kGhost = 10;  // collides with everything but the ground

class PhysicsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::ProjectSettings settings;
    settings.layers = {{kGround, "Ground"}, {kPlayer, "Player"}, {kGhost, "Ghost"}};
    settings.ignoredCollisions = {{"Ghost", "Ground"}};
    engine::ProjectSettings::Set(&settings);
    Reset();
  }
  void TearDown() override {
    Reset();
    engine::ProjectSettings::Set(nullptr);
  }
  static void Reset() {
    engine::Physics::Uninstall();
    engine::Loop::RemoveAllHooks();
    engine::World::Reset();
    engine::Time::Reset();
    engine::Physics::set_gravity({0, -9.81f, 0});
  }

  static void Steps(int n, float dt = kDt) {
    for (int i = 0; i < n; ++i)
      engine::Physics::Step(dt);
  }

  // A static floor whose top face is at y = `top`.
  static GameObject& Floor(float top = 0, int layer = kGround) {
    GameObject& floor = GameObject::Create("Floor");
    floor.set_layer(layer);
    floor.transform().set_position({0, top - 0.5f, 0});
    floor.AddComponent<engine::BoxCollider>().size = {40, 1, 40};
    return floor;
  }
  static engine::Rigidbody& Ball(const Vector3& at, float radius = 0.5f, const std::string& name = "Ball") {
    GameObject& ball = GameObject::Create(name);
    ball.transform().set_position(at);
    ball.AddComponent<engine::SphereCollider>().radius = radius;
    return ball.AddComponent<engine::Rigidbody>();
  }
  static engine::Rigidbody& Crate(const Vector3& at, const Vector3& size = {1, 1, 1},
                                  const std::string& name = "Crate") {
    GameObject& crate = GameObject::Create(name);
    crate.transform().set_position(at);
    crate.AddComponent<engine::BoxCollider>().size = size;
    return crate.AddComponent<engine::Rigidbody>();
  }
};

// Records "<label>.<Callback>:<other object>" for every callback it hears.
class ContactRecorder : public engine::Behaviour, public engine::CollisionListener {
  TIPTOE_CLASS(ContactRecorder)

 public:
  static inline std::vector<std::string> log;
  std::string label = "?";
  std::vector<engine::Collision> collisions;  // enters and stays, as received

  void OnCollisionEnter(const engine::Collision& c) override { Note("CollisionEnter", c); }
  void OnCollisionStay(const engine::Collision& c) override { Note("CollisionStay", c); }
  void OnCollisionExit(const engine::Collision& c) override { Note("CollisionExit", c); }
  void OnTriggerEnter(engine::Collider& other) override { Note("TriggerEnter", other); }
  void OnTriggerStay(engine::Collider& other) override { Note("TriggerStay", other); }
  void OnTriggerExit(engine::Collider& other) override { Note("TriggerExit", other); }

  int Count(const std::string& callback) const {
    int n = 0;
    for (const std::string& line : log) {
      if (line.rfind(label + "." + callback + ":", 0) == 0) ++n;
    }
    return n;
  }

 private:
  void Note(const char* what, const engine::Collision& c) {
    log.push_back(label + "." + what + ":" + (c.gameObject() ? c.gameObject()->name() : "null"));
    if (std::string(what) != "CollisionExit") collisions.push_back(c);
  }
  void Note(const char* what, engine::Collider& other) {
    log.push_back(label + "." + what + ":" + other.gameObject().name());
  }
};

}  // namespace physicstest
