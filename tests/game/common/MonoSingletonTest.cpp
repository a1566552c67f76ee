#include "common/MonoSingleton.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/reflect/Class.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"

namespace {

// A manager that counts its initialisations.
class ProbeMgr : public Common::MonoSingleton<ProbeMgr> {
  TIPTOE_CLASS(ProbeMgr)

 public:
  int inits = 0;

 protected:
  void Init() override { ++inits; }
};
TIPTOE_REFLECT(ProbeMgr, engine::Behaviour) {
  Common::ReflectSingleton(t);
}

// Reaches the manager from its own creation step, before the manager's creation step has run.
class EarlyCaller : public engine::Behaviour {
  TIPTOE_CLASS(EarlyCaller)

 public:
  void Awake() override { reached = &ProbeMgr::Instance(); }
  ProbeMgr* reached = nullptr;
};
TIPTOE_REFLECT(EarlyCaller, engine::Behaviour) {}

class MonoSingletonTest : public ::testing::Test {
 protected:
  void SetUp() override { engine::World::Reset(); }
  void TearDown() override { engine::World::Reset(); }
  static engine::Scene* SceneOf(const engine::Component& c) { return c.gameObject().scene(); }
  static engine::Scene* Persistent() { return &engine::World::Get().persistentScene(); }
};

TEST_F(MonoSingletonTest, InstanceCreatesTheManagerOnFirstUseAndKeepsIt) {
  EXPECT_FALSE(ProbeMgr::HasInstance());
  ProbeMgr& mgr = ProbeMgr::Instance();
  EXPECT_EQ(mgr.gameObject().name(), "Singleton of  ProbeMgr");
  EXPECT_EQ(mgr.inits, 1);
  EXPECT_EQ(SceneOf(mgr), Persistent());
  EXPECT_EQ(&ProbeMgr::Instance(), &mgr);
  EXPECT_EQ(mgr.inits, 1);
  EXPECT_EQ(engine::World::Get().FindObjectsOfType(ProbeMgr::StaticType()).size(), 1u);
  // The registry's hook reaches the same manager.
  EXPECT_EQ(ProbeMgr::StaticType().singleton(), &mgr);

  // A world reset destroys it; the registration reads as none and the next use makes a new one.
  engine::World::Reset();
  EXPECT_FALSE(ProbeMgr::HasInstance());
  ProbeMgr& again = ProbeMgr::Instance();
  EXPECT_EQ(again.inits, 1);
  EXPECT_EQ(again.gameObject().name(), "Singleton of  ProbeMgr");
}

TEST_F(MonoSingletonTest, AComponentAddedInTheSceneRegistersItself) {
  struct Case {
    const char* what;
    bool on_child;
  };
  for (const Case c : {Case{"on a root object: moved to the persistent scene", false},
                       Case{"on a child object: stays under its parent", true}}) {
    SCOPED_TRACE(c.what);
    engine::World::Reset();
    engine::GameObject& root = engine::GameObject::Create("Managers");
    engine::GameObject* holder = &root;
    if (c.on_child) {
      holder = &engine::GameObject::Create("Audio");
      holder->transform().SetParent(&root.transform());
    }
    ProbeMgr& mgr = holder->AddComponent<ProbeMgr>();
    EXPECT_EQ(mgr.inits, 1);
    EXPECT_EQ(&ProbeMgr::Instance(), &mgr);
    EXPECT_EQ(mgr.inits, 1);
    EXPECT_EQ(SceneOf(mgr), c.on_child ? &engine::World::Get().activeScene() : Persistent());
    EXPECT_EQ(holder->parent(), c.on_child ? &root : nullptr);
  }
}

TEST_F(MonoSingletonTest, TheSecondComponentOfATypeStaysInert) {
  ProbeMgr& first = engine::GameObject::Create("First").AddComponent<ProbeMgr>();
  ProbeMgr& second = engine::GameObject::Create("Second").AddComponent<ProbeMgr>();
  EXPECT_EQ(first.inits, 1);
  EXPECT_EQ(second.inits, 0);
  EXPECT_EQ(&ProbeMgr::Instance(), &first);
  EXPECT_TRUE(second.IsAlive());
  EXPECT_EQ(SceneOf(second), &engine::World::Get().activeScene());

  // Once the registered one is destroyed, Instance takes the inert one and initialises it once.
  engine::World::DestroyImmediate(&first.gameObject());
  EXPECT_EQ(&ProbeMgr::Instance(), &second);
  EXPECT_EQ(&ProbeMgr::Instance(), &second);
  EXPECT_EQ(second.inits, 1);
}

TEST_F(MonoSingletonTest, AnInactiveManagerIsNotFoundAndStaysInertWhenActivated) {
  engine::GameObject& off = engine::GameObject::Create("Off");
  off.SetActive(false);
  ProbeMgr& dormant = off.AddComponent<ProbeMgr>();  // no creation step while inactive
  ProbeMgr& created = ProbeMgr::Instance();
  EXPECT_NE(&created, &dormant);
  off.SetActive(true);  // its creation step runs now and finds a manager registered
  EXPECT_EQ(dormant.inits, 0);
  EXPECT_EQ(&ProbeMgr::Instance(), &created);
}

TEST_F(MonoSingletonTest, InstanceBeforeTheCreationStepInitialisesOnce) {
  // Spawning registers every component of the hierarchy, then runs their creation steps in order: the
  // caller's runs first and reaches the manager whose own step has not run yet.
  auto level = std::make_unique<engine::GameObject>("Level");
  EarlyCaller& caller = level->AddComponent<EarlyCaller>();
  ProbeMgr& mgr = level->AddComponent<ProbeMgr>();
  engine::World::Get().Spawn(std::move(level));

  EXPECT_EQ(caller.reached, &mgr);
  EXPECT_EQ(mgr.inits, 1);
  EXPECT_EQ(&ProbeMgr::Instance(), &mgr);
  // Found rather than self-registered: it is not moved out of its scene, and nothing else was created.
  EXPECT_EQ(SceneOf(mgr), &engine::World::Get().activeScene());
  EXPECT_EQ(engine::World::Get().Find("Singleton of  ProbeMgr"), nullptr);
}

}  // namespace
