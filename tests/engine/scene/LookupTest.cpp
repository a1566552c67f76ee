// References, activity in the hierarchy, lookups by path, name, tag and type, and messages by name.
#include <memory>

#include "engine/scene/Transform.h"
#include "tests/engine/scene/Probe.h"

namespace scenetest {
namespace {

using engine::Behaviour;
using engine::Component;
using engine::GameObject;
using engine::Object;
using engine::Ref;
using engine::RefCast;
using engine::Transform;
using engine::World;

class Lookup : public SceneTest {
 protected:
  static GameObject& Child(GameObject& parent, const char* name) {
    GameObject& c = GameObject::Create(name);
    c.transform().SetParent(&parent.transform());
    return c;
  }
};

TEST_F(Lookup, RefReadsNullOnceDestroyedAndComparesByObject) {
  GameObject& a = GameObject::Create("A");
  GameObject& b = GameObject::Create("B");
  Probe& probe = AddProbe(a);

  Ref<GameObject> ra(&a), ra2(&a), rb(&b), empty;
  EXPECT_TRUE(ra == ra2);
  EXPECT_FALSE(ra == rb);
  EXPECT_TRUE(empty == nullptr);
  EXPECT_TRUE(ra == &a);
  EXPECT_FALSE(ra == nullptr);

  Ref<Probe> rp(&probe);
  Ref<Component> rc = rp;  // widening keeps the object
  Ref<Behaviour> rbh(&probe);
  EXPECT_TRUE(rc == rp);
  EXPECT_TRUE(rbh == rc);
  EXPECT_EQ(RefCast<Probe>(rc).get(), &probe);
  EXPECT_EQ(RefCast<Transform>(rc).get(), nullptr);  // another type: null
  Ref<Object> ro(&a.transform());
  EXPECT_EQ(RefCast<Transform>(ro).get(), &a.transform());
  EXPECT_EQ(RefCast<GameObject>(ro).get(), nullptr);

  World::DestroyImmediate(&a);
  EXPECT_FALSE(ra);
  EXPECT_EQ(ra.get(), nullptr);
  EXPECT_FALSE(rp);
  EXPECT_FALSE(ro);
  EXPECT_EQ(RefCast<Probe>(rc).get(), nullptr);
  EXPECT_TRUE(ra == empty) << "a destroyed object reads as null, like an empty reference";
  EXPECT_TRUE(ra == nullptr);
  EXPECT_FALSE(ra == rb);
  World::Get().EndOfFrame();  // memory released; the references stay null
  EXPECT_FALSE(ra);
  EXPECT_FALSE(rc);
  EXPECT_TRUE(rb);
}

TEST_F(Lookup, ActiveInHierarchyNeedsEveryFlagAndAScene) {
  GameObject& g = GameObject::Create("G");
  GameObject& p = Child(g, "P");
  GameObject& c = Child(p, "C");
  auto tmpl = std::make_unique<GameObject>("T");
  struct Case {
    const char* name;
    bool g, p, c;
    bool expected;
  };
  const Case cases[] = {
      {"all active", true, true, true, true},
      {"own flag off", true, true, false, false},
      {"parent off", true, false, true, false},
      {"grandparent off", false, true, true, false},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    g.SetActive(k.g);
    p.SetActive(k.p);
    c.SetActive(k.c);
    EXPECT_EQ(c.activeInHierarchy(), k.expected);
    EXPECT_EQ(c.activeSelf(), k.c);
  }
  EXPECT_TRUE(tmpl->activeSelf());
  EXPECT_FALSE(tmpl->activeInHierarchy()) << "an object in no scene is never active in the hierarchy";
  EXPECT_FALSE(tmpl->transform().isActiveAndEnabled());
  g.SetActive(true);
  p.SetActive(true);
  c.SetActive(true);
  GameObject* raw = &c;
  World::DestroyImmediate(&g);
  EXPECT_FALSE(raw->activeInHierarchy());
}

// FindPath: a path of names from a root, the first match at each step, inactive objects included, the
// persistent scene's roots after the active scene's. Find: the same, but active objects only.
TEST_F(Lookup, FindByPathAndName) {
  World& world = World::Get();
  GameObject& a1 = GameObject::Create("A");
  GameObject& a1x = Child(a1, "X");
  GameObject& a2 = GameObject::Create("A");
  GameObject& a2y = Child(a2, "Y");
  GameObject& b1 = Child(a1, "B");  // a1's first B has no C ...
  GameObject& b2 = Child(a1, "B");
  GameObject& c = Child(b2, "C");  // ... its second does
  GameObject& keep = GameObject::Create("Keep");
  world.DontDestroyOnLoad(keep);
  GameObject& kept = Child(keep, "Inner");
  GameObject& hidden = Child(kept, "Hidden");
  hidden.SetActive(false);

  struct Case {
    const char* path;
    GameObject* by_path;
    GameObject* found;
  };
  const Case cases[] = {
      {"A", &a1, &a1},
      {"/A", &a1, &a1},
      {"A/X", &a1x, &a1x},
      {"A/B", &b1, &b1},
      {"A/B/C", nullptr, nullptr},  // first match at each step: a1's first B ...
      {"A/Y", nullptr, nullptr},    // ... and the first root named A
      {"X", nullptr, &a1x},         // a bare name is searched everywhere by Find, only from roots by path
      {"Keep/Inner", &kept, &kept},
      {"Keep/Inner/Hidden", &hidden, nullptr},
      {"Hidden", nullptr, nullptr},
      {"C", nullptr, &c},
      {"A/Nope", nullptr, nullptr},
      {"", nullptr, nullptr},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.path);
    EXPECT_EQ(world.FindPath(k.path), k.by_path);
    EXPECT_EQ(world.Find(k.path), k.found);
  }
  EXPECT_EQ(world.Find("Y"), &a2y);

  // Find skips inactive objects and takes the next active one of the name.
  a1x.SetActive(false);
  GameObject& x2 = Child(a2, "X");
  EXPECT_EQ(world.Find("X"), &x2);

  // The persistent scene survives a scene change; the active scene's objects do not.
  world.ReplaceActiveScene("Next", 1);
  EXPECT_EQ(world.FindPath("A"), nullptr);
  EXPECT_EQ(world.FindPath("Keep/Inner"), &kept);
  EXPECT_EQ(keep.scene(), &world.persistentScene());
  EXPECT_EQ(world.activeScene().name(), "Next");
}

TEST_F(Lookup, FindWithTagAndObjectsOfTypeInOrder) {
  World& world = World::Get();
  GameObject& first = GameObject::Create("First");
  GameObject& second = GameObject::Create("Second");
  GameObject& nested = Child(second, "Nested");
  first.set_tag("Player");
  nested.set_tag("Player");
  second.set_tag("Player");
  first.SetActive(false);
  EXPECT_EQ(world.FindWithTag("Player"), &second);
  EXPECT_EQ(world.FindGameObjectsWithTag("Player"), (std::vector<GameObject*>{&second, &nested}));
  EXPECT_EQ(world.FindWithTag("Nobody"), nullptr);

  // Creation order, whatever the hierarchy order: the probe on First was made first.
  Probe& p_nested = AddProbe(nested);
  Probe& p_first = AddProbe(first);
  Probe& p_second = AddProbe(second);
  second.transform().SetAsFirstSibling();
  EXPECT_EQ(world.FindObjectOfType<Probe>(), &p_nested);
  EXPECT_EQ(world.FindObjectOfType<Probe>(true), &p_nested);
  EXPECT_EQ(world.FindObjectsOfType(Probe::StaticType()), (std::vector<Component*>{&p_nested, &p_second}));
  EXPECT_EQ(world.FindObjectsOfType(Probe::StaticType(), true),
            (std::vector<Component*>{&p_nested, &p_first, &p_second}));
  EXPECT_EQ(world.FindObjectOfType(Behaviour::StaticType()), &p_nested) << "a base type finds subclasses";
  World::DestroyImmediate(&p_nested);
  EXPECT_EQ(world.FindObjectOfType<Probe>(), &p_second);
  EXPECT_EQ(world.FindObjectOfType<Probe>(true), &p_first);
}

TEST_F(Lookup, SendMessageCallsARegisteredOperationByName) {
  World& world = World::Get();
  GameObject& plain = GameObject::Create("Host");  // first "Host": no operations of that name
  GameObject& host = GameObject::Create("Host");
  AddProbe(host, "H1");
  AddProbe(host, "H2");
  GameObject& asleep = GameObject::Create("Asleep");
  AddProbe(asleep);
  asleep.SetActive(false);
  Take();

  struct Case {
    const char* object;
    const char* method;
    bool delivered;
    Lines log;
  };
  const Case cases[] = {
      {"Host", "Say", false, {}},  // the first active "Host" has no Say: not delivered to the second
      {"Nobody", "Say", false, {}},
      {"Asleep", "Say", false, {}},
      {"Host", "Nothing", false, {}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(std::string(k.object) + "." + k.method);
    EXPECT_EQ(world.SendMessage(k.object, k.method, "hello"), k.delivered);
    EXPECT_EQ(Take(), k.log);
  }
  plain.SetActive(false);
  EXPECT_TRUE(world.SendMessage("Host", "Say", "hello"));
  EXPECT_EQ(Take(), Lines{"H1.Say(hello)"}) << "one component receives it: the first that has the operation";
  EXPECT_TRUE(world.SendMessage("Host", "Ping", "ignored"));
  EXPECT_EQ(Take(), Lines{"H1.Ping"});
}

}  // namespace
}  // namespace scenetest
