// The component lifecycle: which callbacks run, when, and in what order.
#include <functional>
#include <memory>

#include "engine/scene/Transform.h"
#include "tests/engine/scene/Probe.h"

namespace scenetest {
namespace {

using engine::GameObject;
using engine::World;

// Checks which lifecycle callbacks a component gets and in what order, by comparing the log of its
// probes with exact lists of lines. The table cases write marker lines into the same log between
// their steps, which ties a callback to the step that caused it. Frame() drives the passes, and
// Take() hands over the log and empties it. The later tests build objects outside the world as
// templates, which stay silent until Spawn takes them over and wakes them in hierarchy order.
void Mark(const std::string& what) {
  Probe::log.push_back("-- " + what);
}

// The scripts do not empty the log after set-up, so the expected lines begin with the callbacks of
// creation itself.
struct LifecycleCase {
  const char* name;
  std::function<void()> script;
  Lines expected;
};

// Adds nothing to SceneTest; it gives these tests a suite name of their own.
class Lifecycle : public SceneTest {};

TEST_F(Lifecycle, CallbackSequences) {
  const LifecycleCase cases[] = {
      {"added to an active object: Awake and OnEnable at once, Start before the first update",
       [] {
         AddProbe(GameObject::Create("A"));
         Mark("frames");
         Frame(2);
       },
       {"A.Awake", "A.OnEnable", "-- frames", "A.Start", "A.FixedUpdate", "A.Update", "A.LateUpdate",
        "A.FixedUpdate", "A.Update", "A.LateUpdate"}},

      {"added to an inactive object: Awake waits for the first activation, Start runs once",
       [] {
         GameObject& a = GameObject::Create("A");
         a.SetActive(false);
         AddProbe(a);
         // Logs nothing: a component that has not woken takes no part in a frame, so the first
         // line is the marker.
         Frame();
         Mark("on");
         a.SetActive(true);
         Frame();
         Mark("off");
         a.SetActive(false);
         // Repeats the state the object is already in. Callbacks follow a change, not the call, so
         // there is one OnDisable.
         a.SetActive(false);
         Frame();
         Mark("on");
         // The second activation brings OnEnable alone; Awake and Start were used up by the first.
         a.SetActive(true);
         Frame();
       },
       {"-- on", "A.Awake", "A.OnEnable", "A.Start", "A.FixedUpdate", "A.Update", "A.LateUpdate", "-- off",
        "A.OnDisable", "-- on", "A.OnEnable", "A.FixedUpdate", "A.Update", "A.LateUpdate"}},

      {"under an inactive parent: the child's own flag alone wakes nothing",
       [] {
         GameObject& p = GameObject::Create("P");
         GameObject& c = GameObject::Create("C");
         c.transform().SetParent(&p.transform());
         p.SetActive(false);
         AddProbe(c);
         Mark("child toggled");
         c.SetActive(false);
         // C's own flag is on again, but P is off, so C is still inactive in the hierarchy and has
         // not woken.
         c.SetActive(true);
         Mark("parent on");
         p.SetActive(true);
         Mark("parent off, child off, parent on");
         p.SetActive(false);
         c.SetActive(false);
         // P comes back while C's own flag is off, so nothing runs. Both flags must be on, which
         // happens at the last step.
         p.SetActive(true);
         Mark("child on");
         c.SetActive(true);
       },
       {"-- child toggled", "-- parent on", "C.Awake", "C.OnEnable", "-- parent off, child off, parent on",
        "C.OnDisable", "-- child on", "C.OnEnable"}},

      {"moved under an inactive parent and back",
       [] {
         GameObject& p = GameObject::Create("P");
         p.SetActive(false);
         GameObject& c = GameObject::Create("C");
         AddProbe(c);
         Mark("under P");
         // No flag of C changes here. Its activity in the hierarchy does, and that alone must
         // bring OnDisable, just as returning to the root brings OnEnable without a second Awake.
         c.transform().SetParent(&p.transform());
         Mark("back to root");
         c.transform().SetParent(nullptr);
       },
       {"C.Awake", "C.OnEnable", "-- under P", "C.OnDisable", "-- back to root", "C.OnEnable"}},

      {"switched off in its constructor: Awake runs, OnEnable and Start wait until it is enabled",
       [] {
         // Awake depends on the object being active, not on the component being enabled, so it
         // runs here although the probe is off.
         Probe& probe = AddProbe<OffProbe>(GameObject::Create("A"));
         Frame();
         Mark("enable");
         probe.set_enabled(true);
         Frame();
         Mark("disable");
         probe.set_enabled(false);
         probe.set_enabled(false);
         Frame();
         Mark("enable");
         probe.set_enabled(true);
         Frame();
       },
       {"A.Awake", "-- enable", "A.OnEnable", "A.Start", "A.FixedUpdate", "A.Update", "A.LateUpdate",
        "-- disable", "A.OnDisable", "-- enable", "A.OnEnable", "A.FixedUpdate", "A.Update", "A.LateUpdate"}},

      {"switched off in its own Awake: no OnEnable",
       [] {
         // The hook runs inside AddProbe, so the enabled flag has to be read again after Awake. A
         // value read before it would still let OnEnable through.
         AddProbe(GameObject::Create("A"), "", Hooks().on(kAwake, [](Probe& p) { p.set_enabled(false); }));
         Frame();
       },
       {"A.Awake"}},

      {"switched off while its object is inactive: activation runs Awake only",
       [] {
         GameObject& a = GameObject::Create("A");
         a.SetActive(false);
         Probe& probe = AddProbe(a);
         probe.set_enabled(false);
         // Switching before Awake must leave no trace in the log; what counts at activation is the
         // last value, off.
         probe.set_enabled(true);
         probe.set_enabled(false);
         Mark("on");
         a.SetActive(true);
         Frame();
         Mark("enable");
         // No frame follows, so the list ends with OnEnable and has no Start.
         probe.set_enabled(true);
       },
       {"-- on", "A.Awake", "-- enable", "A.OnEnable"}},

      {"created during Update: awake at once, starts and updates from the next frame",
       [] {
         AddProbe(GameObject::Create("A"), "", Hooks().on(kUpdate, [](Probe& p) {
           // The count already includes the running update when the hook is called, so it is 1 in
           // the first frame. Without the condition the second frame would add another B. The new
           // probe gets no LateUpdate in its first frame, because it has not started yet.
           if (p.updates == 1) AddProbe(p.gameObject(), "B");
         }));
         Frame(2);
       },
       {"A.Awake", "A.OnEnable", "A.Start", "A.FixedUpdate", "A.Update", "B.Awake", "B.OnEnable",
        "A.LateUpdate", "B.Start", "A.FixedUpdate", "B.FixedUpdate", "A.Update", "B.Update", "A.LateUpdate",
        "B.LateUpdate"}},

      {"enabled during Update: starts next frame",
       [] {
         // Created before A, so its turn in the first Update pass is over when A enables it. It
         // also misses that frame's LateUpdate, being enabled but not started. In the second frame
         // it runs ahead of A: the order goes by creation, not by when a component was enabled.
         Probe& off = AddProbe<OffProbe>(GameObject::Create("Off"));
         AddProbe(GameObject::Create("A"), "", Hooks().on(kUpdate, [&off](Probe& p) {
           if (p.updates == 1) off.set_enabled(true);
         }));
         Frame(2);
       },
       {"Off.Awake", "A.Awake", "A.OnEnable", "A.Start", "A.FixedUpdate", "A.Update", "Off.OnEnable",
        "A.LateUpdate", "Off.Start", "Off.FixedUpdate", "A.FixedUpdate", "Off.Update", "A.Update",
        "Off.LateUpdate", "A.LateUpdate"}},

      {"every step runs in creation order, not hierarchy order",
       [] {
         GameObject& a = GameObject::Create("A");
         AddProbe(a, "A1");
         GameObject& b = GameObject::Create("B");
         AddProbe(b);
         AddProbe(a, "A2");
         // Puts B ahead of A in the hierarchy, while the probes were added as A1, B, A2. The two
         // orders now differ, and the expected lines follow the second, even though A1 and A2
         // share an object.
         b.transform().SetAsFirstSibling();
         Mark("frame");
         Frame();
       },
       {"A1.Awake", "A1.OnEnable", "B.Awake", "B.OnEnable", "A2.Awake", "A2.OnEnable", "-- frame", "A1.Start",
        "B.Start", "A2.Start", "A1.FixedUpdate", "B.FixedUpdate", "A2.FixedUpdate", "A1.Update", "B.Update",
        "A2.Update", "A1.LateUpdate", "B.LateUpdate", "A2.LateUpdate"}},

      {"OnDestroy only for components that woke; OnDisable only for enabled ones",
       [] {
         GameObject& sleeping = GameObject::Create("Sleeping");
         sleeping.SetActive(false);
         AddProbe(sleeping);
         // The probe never woke, so its destruction is silent and the log opens with the next
         // marker.
         World::Destroy(&sleeping);
         Frame();
         Mark("disabled");
         GameObject& disabled = GameObject::Create("Disabled");
         AddProbe<OffProbe>(disabled);
         World::Destroy(&disabled);
         Frame();
         Mark("inactive after waking");
         GameObject& woke = GameObject::Create("Woke");
         AddProbe(woke);
         // OnDisable comes from this call. Destroying the object afterwards must not send it
         // again, so OnDestroy follows alone.
         woke.SetActive(false);
         World::DestroyImmediate(&woke);
       },
       {"-- disabled", "Disabled.Awake", "Disabled.OnDestroy", "-- inactive after waking", "Woke.Awake",
        "Woke.OnEnable", "Woke.OnDisable", "Woke.OnDestroy"}},
  };
  for (const LifecycleCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Clears the shared world between cases. It must also leave the log empty, because the scripts
    // do not drain it before they start.
    TearDown();
    c.script();
    EXPECT_EQ(Take(), c.expected);
  }
}

// A hierarchy assembled as a template: no callbacks while it is built, none for the parts of it that are
// inactive or disabled, and Awake/OnEnable of the rest in hierarchy order before Spawn returns.
TEST_F(Lifecycle, SpawnWakesTemplateInHierarchyOrder) {
  World& world = World::Get();
  auto root = std::make_unique<GameObject>("R");
  // Taken before the pointer is moved away. It stays valid after Spawn, which hands back the same
  // object and not a copy, as checked below.
  GameObject& r = *root;
  AddProbe(r);
  // Builds a child outside the world and hangs it under R. Spawn takes ownership here as well, but
  // with a parent that is itself a template it wakes nothing.
  auto make = [&r](const char* name) {
    auto object = std::make_unique<GameObject>(name);
    AddProbe(*object);
    return &World::Get().Spawn(std::move(object), nullptr, &r.transform());
  };
  GameObject* g = make("G");
  GameObject* c1 = make("C1");
  GameObject* c2 = make("C2");
  c2->SetActive(false);
  GameObject* c3 = make("C3");
  AddProbe<OffProbe>(*c3, "C3off");
  // G moves under C1 inside the template; a template object cannot become a root of nothing.
  ASSERT_TRUE(g->transform().SetParent(&c1->transform()));
  EXPECT_FALSE(g->transform().SetParent(nullptr));
  EXPECT_EQ(g->transform().parent(), &c1->transform());
  EXPECT_EQ(Take(), Lines{});
  EXPECT_EQ(world.componentCount(), 0u) << "template components must not join the frame loop";
  EXPECT_FALSE(g->activeInHierarchy());

  GameObject& spawned = world.Spawn(std::move(root));
  EXPECT_EQ(&spawned, &r);
  EXPECT_EQ(Take(), (Lines{"R.Awake", "R.OnEnable", "C1.Awake", "C1.OnEnable", "G.Awake", "G.OnEnable",
                           "C3.Awake", "C3.OnEnable", "C3off.Awake"}));
  EXPECT_TRUE(g->activeInHierarchy());
  EXPECT_EQ(world.FindPath("R/C1/G"), g);

  Frame();
  // The passes follow the order of waking, not of construction: G's probe was made before C1's but
  // runs after it. C2 is inactive and C3off disabled, so neither has a line.
  EXPECT_EQ(Take(), (Lines{"R.Start", "C1.Start", "G.Start", "C3.Start", "R.FixedUpdate", "C1.FixedUpdate",
                           "G.FixedUpdate", "C3.FixedUpdate", "R.Update", "C1.Update", "G.Update",
                           "C3.Update", "R.LateUpdate", "C1.LateUpdate", "G.LateUpdate", "C3.LateUpdate"}));
  for (Probe* p : r.GetComponentsInChildren<Probe>(true)) {
    // Catches a component that joined the frame loop twice: R, C1, G and C3 must have counted
    // exactly one update, and a probe that is off none.
    EXPECT_EQ(p->updates, p->isActiveAndEnabled() ? 1 : 0) << p->label << " updates once a frame";
  }
  // C2 joined the world asleep with the rest of the tree, so its first activation still brings
  // Awake.
  c2->SetActive(true);
  EXPECT_EQ(Take(), (Lines{"C2.Awake", "C2.OnEnable"}));
}

// A template that is thrown away without being spawned leaves nothing in the world's frame loop.
TEST_F(Lifecycle, DiscardedTemplateLeavesNoComponentsBehind) {
  auto root = std::make_unique<GameObject>("R");
  AddProbe(*root);
  auto child = std::make_unique<GameObject>("C");
  AddProbe(*child);
  World::Get().Spawn(std::move(child), nullptr, &root->transform());
  // R owns C since the Spawn above, so this frees both. Neither probe ever woke, so not even
  // OnDestroy is logged.
  root.reset();
  EXPECT_EQ(World::Get().componentCount(), 0u);
  Frame();
  EXPECT_EQ(Take(), Lines{});
}

// A spawned inactive template wakes on activation; a template never runs callbacks, whatever is done to it.
TEST_F(Lifecycle, TemplatesGetNoCallbacks) {
  auto tmpl = std::make_unique<GameObject>("T");
  Probe& p = AddProbe(*tmpl);
  tmpl->SetActive(false);
  tmpl->SetActive(true);
  p.set_enabled(false);
  p.set_enabled(true);
  // The unique_ptr still owns the template. If this call destroyed it, the checks below and the
  // later Spawn would work on a dead object.
  World::DestroyImmediate(tmpl.get());  // a template's root belongs to its owner
  Frame();
  EXPECT_EQ(Take(), Lines{});
  EXPECT_TRUE(tmpl->IsAlive());

  // Switched off before it is spawned, so Spawn brings it into the world without waking it, and
  // the SetActive call below does that instead.
  tmpl->SetActive(false);
  GameObject& live = World::Get().Spawn(std::move(tmpl));
  EXPECT_EQ(Take(), Lines{});
  live.SetActive(true);
  EXPECT_EQ(Take(), (Lines{"T.Awake", "T.OnEnable"}));
}

}  // namespace
}  // namespace scenetest
