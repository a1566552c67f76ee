// Destruction: deferred and immediate, of objects, of components, and from inside callbacks.
#include <functional>
#include <memory>
#include <stdexcept>

#include "engine/scene/Transform.h"
#include "tests/engine/scene/Probe.h"

namespace scenetest {
namespace {

using engine::GameObject;
using engine::Ref;
using engine::Transform;
using engine::World;

// Checks when destruction takes effect and which callbacks it runs, by comparing the log that
// probes write with an exact list of lines. A test builds its objects, empties the log with
// Take(), destroys something and takes the log again, so a callback that is missing, repeated or
// out of order fails. DestroyImmediate is judged straight after the call, Destroy after the end of
// a frame, reached through Frame() or World::EndOfFrame(). The log is static on Probe, so set-up
// lines that are not drained turn up in the next comparison.
class Destroy : public SceneTest {
 protected:
  // A with child B, both probed, started and updated once; the log is empty.
  void MakeTree() {
    a_ = &GameObject::Create("A");
    b_ = &GameObject::Create("B");
    b_->transform().SetParent(&a_->transform());
    AddProbe(*a_);
    AddProbe(*b_);
    // A whole frame has to run before the log is emptied: otherwise the Start lines of both probes
    // would show up in the first frame of the test itself.
    Frame();
    Take();
  }
  // Plain pointers that own nothing. They dangle once a frame ends after the objects are
  // destroyed, so later checks go through Ref or the world.
  GameObject* a_ = nullptr;
  GameObject* b_ = nullptr;
};

// Immediate destruction: callbacks now (OnDisable of the subtree, then OnDestroy, in hierarchy order), the
// objects count as missing at once, and the memory stays readable until the end of the frame.
TEST_F(Destroy, ImmediateCountsAsMissingAtOnce) {
  MakeTree();
  World& world = World::Get();
  Ref<GameObject> ra(a_), rb(b_);
  Ref<Probe> pb(b_->GetComponent<Probe>());
  Ref<Transform> tb(&b_->transform());
  // Kept beside the Refs on purpose: the Refs turn false at once, while the plain pointer can
  // still be followed until the frame ends.
  GameObject* raw = b_;

  World::DestroyImmediate(a_);
  // The whole subtree is disabled before the first OnDestroy runs, so B is already off when A's
  // OnDestroy is called.
  EXPECT_EQ(Take(), (Lines{"A.OnDisable", "B.OnDisable", "A.OnDestroy", "B.OnDestroy"}));
  EXPECT_FALSE(ra);
  EXPECT_FALSE(rb);
  EXPECT_FALSE(pb);
  EXPECT_FALSE(tb);
  EXPECT_EQ(world.FindPath("A"), nullptr);
  EXPECT_EQ(world.FindPath("A/B"), nullptr);
  EXPECT_EQ(world.Find("B"), nullptr);
  EXPECT_TRUE(world.Roots().empty());
  EXPECT_EQ(world.FindObjectOfType<Probe>(true), nullptr);
  // Still readable within the frame (the sanitizer build checks the memory).
  EXPECT_EQ(raw->name(), "B");
  EXPECT_FALSE(raw->IsAlive());
  EXPECT_FALSE(raw->activeInHierarchy());
  EXPECT_EQ(raw->GetComponent<Probe>(), nullptr);

  World::DestroyImmediate(raw);  // already gone: nothing happens
  World::Destroy(a_);
  // This ends the frame, after which neither raw nor a_ may be read.
  Frame();
  EXPECT_EQ(Take(), Lines{});
  EXPECT_EQ(world.componentCount(), 0u);
}

// Deferred destruction: the objects live and update until the end of the frame.
TEST_F(Destroy, DeferredTakesEffectAtEndOfFrame) {
  MakeTree();
  World& world = World::Get();
  Ref<GameObject> rb(b_);
  World::Destroy(a_);
  // The second request must not queue A again: the log below holds one OnDisable and one OnDestroy
  // for each object.
  World::Destroy(a_);
  EXPECT_EQ(Take(), Lines{});
  EXPECT_TRUE(rb);
  EXPECT_EQ(world.Find("B"), b_);
  // The passes are called by hand instead of through Frame(), so that rb can be checked after
  // LateUpdate but before the end of the frame. RunStart logs nothing, since MakeTree has already
  // started both probes.
  world.RunStart();
  world.RunFixedUpdate();
  world.RunUpdate();
  world.RunLateUpdate();
  EXPECT_TRUE(rb);
  world.EndOfFrame();
  EXPECT_EQ(Take(), (Lines{"A.FixedUpdate", "B.FixedUpdate", "A.Update", "B.Update", "A.LateUpdate",
                           "B.LateUpdate", "A.OnDisable", "B.OnDisable", "A.OnDestroy", "B.OnDestroy"}));
  EXPECT_FALSE(rb);
  EXPECT_TRUE(world.Roots().empty());
}

// Destroying a child leaves the parent and its siblings as they were.
TEST_F(Destroy, ChildOnly) {
  MakeTree();
  GameObject& sibling = GameObject::Create("S");
  // S carries no probe and so adds no lines. It is a second child, which lets the test see the
  // child list close up: with B gone, S must be found at index 0.
  sibling.transform().SetParent(&a_->transform());
  World::DestroyImmediate(b_);
  EXPECT_EQ(Take(), (Lines{"B.OnDisable", "B.OnDestroy"}));
  EXPECT_EQ(a_->childCount(), 1u);
  EXPECT_EQ(a_->child(0), &sibling);
  EXPECT_EQ(sibling.transform().GetSiblingIndex(), 0u);
  Frame();
  EXPECT_EQ(Take(), (Lines{"A.FixedUpdate", "A.Update", "A.LateUpdate"}));
}

// One row of the table: the script sets up, empties the log and triggers the destruction, and what
// is then left in the log must equal the expected lines.
struct CallbackCase {
  const char* name;
  std::function<void()> script;
  Lines expected;
};

TEST_F(Destroy, FromInsideCallbacks) {
  const CallbackCase cases[] = {
      {"OnDestroy asks for a deferred destroy of another object: it happens in the same end of frame",
       [] {
         GameObject& other = GameObject::Create("Other");
         AddProbe(other);
         GameObject& a = GameObject::Create("A");
         // The request arrives while EndOfFrame is already destroying A, so the pending list has
         // to accept entries while it is being worked through. The single EndOfFrame call below
         // must finish Other as well.
         AddProbe(a, "", Hooks().on(kOnDestroy, [&other](Probe&) { World::Destroy(&other); }));
         Take();
         Ref<GameObject> ref(&other);
         World::Destroy(&a);
         World::Get().EndOfFrame();
         EXPECT_FALSE(ref);
       },
       {"A.OnDisable", "A.OnDestroy", "Other.OnDisable", "Other.OnDestroy"}},

      {"OnDestroy destroys another object immediately: nested, at once",
       [] {
         GameObject& other = GameObject::Create("Other");
         AddProbe(other);
         GameObject& a = GameObject::Create("A");
         AddProbe(a, "", Hooks().on(kOnDestroy, [&other](Probe&) {
           World::DestroyImmediate(&other);
           // Written straight to the log, without a label. Its place after Other.OnDestroy proves
           // that the nested call finished before it returned to the hook.
           Probe::log.push_back("after");
         }));
         Take();
         World::DestroyImmediate(&a);
       },
       {"A.OnDisable", "A.OnDestroy", "Other.OnDisable", "Other.OnDestroy", "after"}},

      {"OnDestroy of a child destroys its own parent immediately: each callback once",
       [] {
         GameObject& p = GameObject::Create("P");
         GameObject& c = GameObject::Create("C");
         c.transform().SetParent(&p.transform());
         AddProbe(p);
         // The hook runs when C is half gone: both of its probes are disabled, but C2 has not had
         // OnDestroy. Destroying P from here must pass over C, which is already being destroyed,
         // so just P's two callbacks run; the outer call then goes on with C2.OnDestroy.
         AddProbe(c, "", Hooks().on(kOnDestroy, [&p](Probe&) { World::DestroyImmediate(&p); }));
         AddProbe(c, "C2");
         Take();
         Ref<GameObject> ref(&p);
         World::DestroyImmediate(&c);
         EXPECT_FALSE(ref);
       },
       {"C.OnDisable", "C2.OnDisable", "C.OnDestroy", "P.OnDisable", "P.OnDestroy", "C2.OnDestroy"}},

      {"Update destroys its own object (deferred): LateUpdate still runs, then it goes",
       [] {
         AddProbe(GameObject::Create("A"), "",
                  Hooks().on(kUpdate, [](Probe& p) { World::Destroy(&p.gameObject()); }));
         AddProbe(GameObject::Create("B"));
         Take();
         // The first frame runs every pass for A and removes it at the end; the second logs B's
         // three lines alone.
         Frame(2);
       },
       {"A.Start", "B.Start", "A.FixedUpdate", "B.FixedUpdate", "A.Update", "B.Update", "A.LateUpdate",
        "B.LateUpdate", "A.OnDisable", "A.OnDestroy", "B.FixedUpdate", "B.Update", "B.LateUpdate"}},

      {"Update destroys its own object immediately: it stays readable, the pass goes on without it",
       [] {
         AddProbe(GameObject::Create("A"), "", Hooks().on(kUpdate, [](Probe& p) {
           World::DestroyImmediate(&p.gameObject());
           // Follows the links from component to object and transform after the object was
           // destroyed, which works because its memory lasts until the frame ends. Note puts the
           // probe's label in front, giving "A.still A on A".
           p.Note("still " + p.gameObject().name() + " on " + p.transform().gameObject().name());
         }));
         AddProbe(GameObject::Create("B"));
         Take();
         Frame();
       },
       {"A.Start", "B.Start", "A.FixedUpdate", "B.FixedUpdate", "A.Update", "A.OnDisable", "A.OnDestroy",
        "A.still A on A", "B.Update", "B.LateUpdate"}},

      {"Update destroys the next component in the pass: it does not update",
       [] {
         GameObject& b = GameObject::Create("B");
         // The probe is looked up when the hook runs, because B has none yet at this point. A's
         // probe is added first and so updates first; the other way round, B would have updated
         // before it was destroyed.
         AddProbe(GameObject::Create("A"), "",
                  Hooks().on(kUpdate, [&b](Probe&) { World::DestroyImmediate(b.GetComponent<Probe>()); }));
         AddProbe(b);
         Take();
         Frame();
       },
       {"A.Start", "B.Start", "A.FixedUpdate", "B.FixedUpdate", "A.Update", "B.OnDisable", "B.OnDestroy",
        "A.LateUpdate"}},
  };
  for (const CallbackCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Called by hand because GoogleTest runs TearDown once, after the whole test, while the cases
    // share one world and reuse names such as "A".
    TearDown();
    c.script();
    EXPECT_EQ(Take(), c.expected);
    // Ends the frame for objects the script destroyed immediately and drops the lines of
    // survivors. In the last case A's hook runs again here and finds no probe on B, so
    // DestroyImmediate has to accept null.
    Frame();
    Take();
  }
}

// Destroying one component leaves its object and the other components running.
TEST_F(Destroy, ComponentOnly) {
  GameObject& a = GameObject::Create("A");
  Probe& p1 = AddProbe(a, "P1");
  Probe& p2 = AddProbe(a, "P2");
  Frame();
  Take();
  Ref<Probe> r1(&p1);

  World::Destroy(&p1);
  // With two probes on the object, GetComponent returns P1 while it is merely marked for
  // destruction; after the frame it returns P2.
  EXPECT_EQ(a.GetComponent<Probe>(), &p1);
  Frame();
  EXPECT_EQ(Take(), (Lines{"P1.FixedUpdate", "P2.FixedUpdate", "P1.Update", "P2.Update", "P1.LateUpdate",
                           "P2.LateUpdate", "P1.OnDisable", "P1.OnDestroy"}));
  EXPECT_FALSE(r1);
  EXPECT_TRUE(a.IsAlive());
  EXPECT_EQ(a.GetComponent<Probe>(), &p2);

  World::DestroyImmediate(&p2);
  EXPECT_EQ(Take(), (Lines{"P2.OnDisable", "P2.OnDestroy"}));
  EXPECT_EQ(a.GetComponent<Probe>(), nullptr);
  // The Transform stays when the last probe goes, so the object is still complete and can be found
  // by name.
  EXPECT_EQ(a.components(), std::vector<engine::Component*>{&a.transform()});
  EXPECT_EQ(p2.label, "P2");  // readable until the end of the frame
  Frame();
  EXPECT_EQ(Take(), Lines{});
  EXPECT_EQ(World::Get().Find("A"), &a);
}

// A Transform goes only with its object.
TEST_F(Destroy, TransformTakesItsObject) {
  for (bool immediate : {false, true}) {
    SCOPED_TRACE(immediate ? "immediate" : "deferred");
    TearDown();
    GameObject& a = GameObject::Create("A");
    AddProbe(a);
    Take();
    Ref<GameObject> ra(&a);
    if (immediate) {
      World::DestroyImmediate(&a.transform());
    } else {
      World::Destroy(&a.transform());
      EXPECT_TRUE(ra);
      // EndOfFrame rather than Frame(), so that no Start or update lines get in and both ways can
      // be held to the same list.
      World::Get().EndOfFrame();
    }
    EXPECT_FALSE(ra);
    EXPECT_EQ(Take(), (Lines{"A.OnDisable", "A.OnDestroy"}));
  }
}

// What a destroy callback adds to the dying object goes with it, with balanced callbacks, and nothing of
// it is left in the frame loop once the memory is released.
TEST_F(Destroy, WhatDestroyCallbacksAddGoesToo) {
  World& world = World::Get();
  GameObject& outsider = GameObject::Create("Outsider");
  GameObject& a = GameObject::Create("A");
  Ref<Probe> late;
  Ref<GameObject> spark;
  AddProbe(a, "", Hooks().on(kOnDestroy, [&](Probe& p) {
    // Late is added to an object that is already going, so it never wakes. It therefore gets no
    // OnDestroy either, and no line of it appears below.
    late = &AddProbe(p.gameObject(), "Late");
    auto effect = std::make_unique<GameObject>("Spark");
    AddProbe(*effect);
    // Spark does wake, because Spawn runs Awake and OnEnable at once. Being under A it must then
    // go too, with the matching OnDisable and OnDestroy, before DestroyImmediate returns.
    spark = &world.Spawn(std::move(effect), nullptr, &p.transform());
    EXPECT_FALSE(outsider.transform().SetParent(&p.transform())) << "no new parent that is being destroyed";
  }));
  Take();
  World::DestroyImmediate(&a);
  EXPECT_EQ(Take(), (Lines{"A.OnDisable", "A.OnDestroy", "Spark.Awake", "Spark.OnEnable", "Spark.OnDisable",
                           "Spark.OnDestroy"}));
  EXPECT_FALSE(late);
  EXPECT_FALSE(spark);
  EXPECT_EQ(outsider.transform().parent(), nullptr);
  EXPECT_TRUE(outsider.activeInHierarchy());
  world.EndOfFrame();
  EXPECT_EQ(world.componentCount(), 1u);  // the outsider's Transform
  Frame();
  EXPECT_EQ(Take(), Lines{});
}

// Spawning under an object that is already destroyed is refused: the new object would die unseen.
TEST_F(Destroy, SpawnUnderDestroyedParentIsRefused) {
  GameObject& a = GameObject::Create("A");
  // No frame ends between this and the Spawn below, so the transform passed as parent is dead but
  // still readable.
  World::DestroyImmediate(&a);
  auto object = std::make_unique<GameObject>("Orphan");
  AddProbe(*object);
  EXPECT_THROW(World::Get().Spawn(std::move(object), nullptr, &a.transform()), std::invalid_argument);
  Frame();
  EXPECT_EQ(Take(), Lines{});
  // A's Transform has left the frame loop, and the refused object's components never joined it.
  EXPECT_EQ(World::Get().componentCount(), 0u);
}

}  // namespace
}  // namespace scenetest
