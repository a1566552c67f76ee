// The world as a whole: starting again, replacing the active scene, and what survives a scene change.
#include <memory>

#include "engine/scene/Transform.h"
#include "tests/engine/scene/Probe.h"

namespace scenetest {
namespace {

using engine::Component;
using engine::GameObject;
using engine::Ref;
using engine::World;

class WorldTest : public SceneTest {};

// Objects a destroy callback creates while a scene goes away go with it too: nothing outlives the scene
// that owned it in the frame loop.
Hooks RespawnOnDestroy(const char* name) {
  return Hooks().on(kOnDestroy, [name](Probe&) { AddProbe(GameObject::Create(name), name); });
}

TEST_F(WorldTest, ResetLeavesNothingBehind) {
  World& world = World::Get();
  GameObject& a = GameObject::Create("A");
  AddProbe(a, "", RespawnOnDestroy("Phoenix"));
  GameObject& inactive = GameObject::Create("Inactive");
  inactive.SetActive(false);
  AddProbe(inactive);
  GameObject& keep = GameObject::Create("Keep");
  AddProbe(keep, "", RespawnOnDestroy("Ghost"));
  world.DontDestroyOnLoad(keep);
  auto part = std::make_unique<GameObject>("Part");
  AddProbe(*part);
  world.Spawn(std::move(part), nullptr, &a.transform());
  World::Destroy(&inactive);
  Frame();
  Take();
  Ref<GameObject> ra(&a), rk(&keep);

  World::Reset();
  EXPECT_FALSE(ra);
  EXPECT_FALSE(rk);
  EXPECT_TRUE(world.Roots().empty());
  EXPECT_TRUE(world.AllObjects().empty());
  EXPECT_EQ(world.componentCount(), 0u);
  EXPECT_TRUE(world.FindObjectsOfType(Component::StaticType(), true).empty());
  EXPECT_EQ(world.activeScene().name(), "Untitled");
  EXPECT_EQ(world.activeScene().rootCount(), 0u);
  EXPECT_EQ(world.persistentScene().rootCount(), 0u);
  Take();
  Frame();
  EXPECT_EQ(Take(), Lines{});
}

TEST_F(WorldTest, ReplacingTheActiveSceneKeepsThePersistentOne) {
  World& world = World::Get();
  GameObject& a = GameObject::Create("A");
  AddProbe(a, "", RespawnOnDestroy("Phoenix"));
  GameObject& keep = GameObject::Create("Keep");
  AddProbe(keep);
  world.DontDestroyOnLoad(keep);
  GameObject& child = GameObject::Create("Child");
  child.transform().SetParent(&a.transform());
  world.DontDestroyOnLoad(child);  // only roots can be kept
  Frame();
  Take();

  engine::Scene& next = world.ReplaceActiveScene("Level", 3);
  EXPECT_EQ(&next, &world.activeScene());
  EXPECT_EQ(next.buildIndex(), 3);
  EXPECT_EQ(Take(), (Lines{"A.OnDisable", "A.OnDestroy", "Phoenix.Awake", "Phoenix.OnEnable",
                           "Phoenix.OnDisable", "Phoenix.OnDestroy"}));
  EXPECT_EQ(world.Roots(), std::vector<GameObject*>{&keep});
  EXPECT_EQ(world.FindPath("Phoenix"), nullptr);
  Frame();
  EXPECT_EQ(Take(), (Lines{"Keep.FixedUpdate", "Keep.Update", "Keep.LateUpdate"}));
  EXPECT_EQ(world.componentCount(), 2u);  // Keep's Transform and probe
}

}  // namespace
}  // namespace scenetest
