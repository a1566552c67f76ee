// find, get, set and call through the driver, on a small scene of registered test classes.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>

#include "core/LevelMgr.h"
#include "core/SettingData.h"
#include "engine/assets/Assets.h"
#include "engine/reflect/Class.h"
#include "engine/scene/Transform.h"
#include "tests/app/DriverFixture.h"

namespace driver_test {

using engine::Json;

// A plain record held by value, with no component base. It serves as nested data in requests and
// as a class that find must refuse as a component.
struct ProbeStats {
  TIPTOE_RECORD(ProbeStats)
  int hits = 0;
  std::string note;
};
TIPTOE_REFLECT(ProbeStats, void) {
  t.field("hits", &ProbeStats::hits);
  t.field("note", &ProbeStats::note);
}

// A plain object owned by a component, as panels are owned by their manager.
class ProbePart : public engine::Object {
  TIPTOE_CLASS(ProbePart)

 public:
  bool isOpen = false;
  void Open() { isOpen = true; }
};
TIPTOE_REFLECT(ProbePart, void) {
  t.field("isOpen", &ProbePart::isOpen);
  t.method("Open", &ProbePart::Open);
}

// The gap between 0 and 3 shows that an enum travels as its underlying number and not as its
// position.
enum class ProbeMode { Idle = 0, Busy = 3 };

// Holds many kinds of value for the driver to convert: numbers, text, vectors, an enum,
// containers, records, references, a callback, an owned object, a clamped property and a static.
// The starting values matter, since the tests and the expected error texts are written against
// them, for example the three elements of numbers.
class DriverProbe : public engine::Behaviour {
  TIPTOE_CLASS(DriverProbe)

 public:
  DriverProbe() : part(std::make_unique<ProbePart>()) {}

  int count = 0;
  bool flag = false;
  std::string label = "probe";
  engine::Vector3 offset{0, 0, 0};
  engine::Quaternion turn = engine::IdentityRotation();
  ProbeMode mode = ProbeMode::Idle;
  std::vector<int> numbers{1, 2, 3};
  std::map<std::string, int> scores{{"a", 1}};
  ProbeStats stats;
  std::vector<ProbeStats> history{ProbeStats{}};
  engine::Ref<engine::GameObject> buddy;
  engine::Ref<engine::Transform> anchor;
  engine::Ref<SettingData> settings;
  // Read as true or false for set or empty; a request cannot assign it.
  std::function<void()> callback;
  // Owned by the probe, so requests may change its members but not replace it.
  std::unique_ptr<ProbePart> part;
  // Static, so a change lasts beyond the test that made it and has to be undone there.
  static inline int shared = 7;

  float ratio() const { return ratio_; }
  // The clamp makes the stored value differ from the one sent: setting 7 stores 1.
  void set_ratio(float r) { ratio_ = std::clamp(r, 0.0f, 1.0f); }

  // Adds to the running count and returns the new total, so a call both answers and leaves a trace
  // the tests can check.
  int Add(int a, int b) { return count += a + b; }
  std::string Describe() const { return label + ":" + std::to_string(count); }
  void Befriend(engine::GameObject* other) { buddy = other; }
  void Explode() { throw std::runtime_error("the probe exploded"); }

 private:
  float ratio_ = 0.5f;
};
// Requests see only the probe members registered here, under these texts. ratio goes through its
// getter and setter, so ratio_ itself stays out of reach.
TIPTOE_REFLECT(DriverProbe, engine::Behaviour) {
  t.field("count", &DriverProbe::count);
  t.field("flag", &DriverProbe::flag);
  t.field("label", &DriverProbe::label);
  t.field("offset", &DriverProbe::offset);
  t.field("turn", &DriverProbe::turn);
  t.field("mode", &DriverProbe::mode);
  t.field("numbers", &DriverProbe::numbers);
  t.field("scores", &DriverProbe::scores);
  t.field("stats", &DriverProbe::stats);
  t.field("history", &DriverProbe::history);
  t.field("buddy", &DriverProbe::buddy);
  t.field("anchor", &DriverProbe::anchor);
  t.field("settings", &DriverProbe::settings);
  t.field("callback", &DriverProbe::callback);
  t.field("part", &DriverProbe::part);
  t.property("ratio", &DriverProbe::ratio, &DriverProbe::set_ratio);
  t.static_field("shared", &DriverProbe::shared);
  t.method("Add", &DriverProbe::Add);
  t.method("Describe", &DriverProbe::Describe);
  t.method("Befriend", &DriverProbe::Befriend);
  t.method("Explode", &DriverProbe::Explode);
}

using tiptoe::automation::testing::DriverTest;

// Root "Rig" (the probe) with children "Arm" (tag "Human", inactive child "Hand") and "Arm" again;
// root "Other"; a second root named "Rig".
class DriverInspectTest : public DriverTest {
 protected:
  // The base SetUp resets the world, so it has to run before any object is made. Creation order
  // also fixes the expected search order: the first Arm before the second, and the Rig with the
  // probe before its empty namesake.
  void SetUp() override {
    DriverTest::SetUp();
    rig_ = &engine::GameObject::Create("Rig");
    probe_ = &rig_->AddComponent<DriverProbe>();
    arm_ = &engine::GameObject::Create("Arm");
    arm_->set_tag("Human");
    arm_->transform().SetParent(&rig_->transform());
    hand_ = &engine::GameObject::Create("Hand");
    hand_->transform().SetParent(&arm_->transform());
    hand_->SetActive(false);
    second_arm_ = &engine::GameObject::Create("Arm");
    second_arm_->transform().SetParent(&rig_->transform());
    other_ = &engine::GameObject::Create("Other");
    engine::GameObject::Create("Rig");
    // Loaded up front because a reference given by asset name finds only assets that are already
    // loaded. ResetProcess unloads them, so each test starts from its own load.
    settings_ = engine::Assets::Load<SettingData>("data/SettingData.json");
  }

  Json GetProbe(const std::string& field) {
    return Ok({{"cmd", "get"}, {"object", "Rig"}, {"component", "DriverProbe"}, {"field", field}});
  }
  Json SetProbe(const std::string& field, const Json& value) {
    return Ok({{"cmd", "set"},
               {"object", "Rig"},
               {"component", "DriverProbe"},
               {"field", field},
               {"value", value}});
  }
  // Keeps the order of the answer, so comparing the list also checks the search order.
  static std::vector<std::string> Names(const Json& found) {
    std::vector<std::string> out;
    for (const Json& o : found)
      out.push_back(o["path"].get<std::string>());
    return out;
  }

  engine::GameObject* rig_ = nullptr;
  engine::GameObject* arm_ = nullptr;
  engine::GameObject* hand_ = nullptr;
  engine::GameObject* second_arm_ = nullptr;
  engine::GameObject* other_ = nullptr;
  DriverProbe* probe_ = nullptr;
  SettingData* settings_ = nullptr;
};

TEST_F(DriverInspectTest, FindFiltersInHierarchyOrderAndDescribesEachObject) {
  struct Case {
    Json request;
    std::vector<std::string> paths;
  };
  // The order is depth first, so Hand comes between the two Arms. under leaves out the object it
  // names, which is why Rig is missing from its own Transform search, and it makes a path relative
  // to that object. active_only drops the inactive Hand. A path with no match gives an empty list
  // and not an error.
  const Case cases[] = {
      {{{"name", "Arm"}}, {"Rig/Arm", "Rig/Arm"}},
      {{{"path", "Rig/Arm/Hand"}}, {"Rig/Arm/Hand"}},
      {{{"path", "Rig/Nope"}}, {}},
      {{{"tag", "Human"}}, {"Rig/Arm"}},
      {{{"component", "DriverProbe"}}, {"Rig"}},
      {{{"component", "Transform"}, {"under", "Rig"}}, {"Rig/Arm", "Rig/Arm/Hand", "Rig/Arm"}},
      {{{"component", "Transform"}, {"under", "Rig"}, {"active_only", true}}, {"Rig/Arm", "Rig/Arm"}},
      {{{"path", "Arm/Hand"}, {"under", "Rig"}}, {"Rig/Arm/Hand"}},
      {{{"name", "Rig"}}, {"Rig", "Rig"}},
  };
  for (const Case& c : cases) {
    Json request = c.request;
    request["cmd"] = "find";
    SCOPED_TRACE(request.dump());
    EXPECT_EQ(Names(Ok(request)), c.paths);
  }
  const Json hand = Ok({{"cmd", "find"}, {"path", "Rig/Arm/Hand"}})[0];
  // Comparing the whole object pins the set of members as well as their values, so a new member in
  // the answer has to be added here.
  EXPECT_EQ(hand, Json({{"id", hand_->GetInstanceID()},
                        {"name", "Hand"},
                        {"path", "Rig/Arm/Hand"},
                        {"active", false},
                        {"activeInHierarchy", false},
                        {"tag", "Untagged"},
                        {"layer", 0},
                        {"components", {"Transform"}}}));
}

TEST_F(DriverInspectTest, ObjectsAreNamedByIdOrByFirstMatchPathIncludingPersistentRoots) {
  // Makes Other a persistent root, kept across scene loads; naming it by path has to work all the
  // same.
  engine::World::Get().DontDestroyOnLoad(*other_);
  EXPECT_EQ(Ok({{"cmd", "get"}, {"object", "Other"}, {"field", "name"}}), "Other");
  // Both Arms share the path Rig/Arm, which finds the first, so the second is named by id.
  EXPECT_EQ(Ok({{"cmd", "get"}, {"object", second_arm_->GetInstanceID()}, {"field", "activeInHierarchy"}}),
            true);
  // The first "Arm" wins at its step, even though only it has a "Hand".
  EXPECT_EQ(Ok({{"cmd", "get"}, {"object", "Rig/Arm"}, {"field", "transform.childCount"}}), 1);
  probe_->buddy = hand_;
  EXPECT_EQ(GetProbe("buddy"),
            Json({{"id", hand_->GetInstanceID()}, {"name", "Hand"}, {"type", "GameObject"}}));
}

TEST_F(DriverInspectTest, GetAndSetEveryKindOfValueAndReturnTheStoredValue) {
  // Must be set before settings.Level is reached, because a path cannot pass through a null
  // reference.
  probe_->settings = settings_;
  struct Case {
    const char* field;
    Json value;
    Json stored;
  };
  // The cases run in order on one probe, so numbers.1 works on the list [4, 5] just set, and the
  // last anchor case decides the check after the loop. A quaternion of length 2 is stored at
  // length 1. A Transform field accepts the id or the description of a game object and takes that
  // object's Transform, so a description from an answer can be sent back as a value.
  const Case cases[] = {
      {"count", 5, 5},
      {"flag", true, true},
      {"label", "你好", "你好"},
      {"offset", {1, 2.5, -3}, {1.0, 2.5, -3.0}},
      {"turn", {0, 0, 0, 2}, {0.0, 0.0, 0.0, 1.0}},  // normalised as stored
      {"mode", 3, 3},
      {"numbers", {4, 5}, {4, 5}},
      {"numbers.1", 9, 9},
      {"scores.a", 8, 8},
      {"stats", {{"hits", 2}, {"note", "x"}}, {{"hits", 2}, {"note", "x"}}},
      {"stats.hits", 4, 4},
      {"history.0.note", "first", "first"},
      {"ratio", 7, 1.0},  // the setter clamps
      {"ratio", 0.25, 0.25},
      {"part.isOpen", true, true},
      {"settings.Level", 3, 3},
      {"buddy", "Rig/Arm", {{"id", arm_->GetInstanceID()}, {"name", "Arm"}, {"type", "GameObject"}}},
      {"buddy", nullptr, nullptr},
      {"anchor",
       {{"id", other_->GetInstanceID()}},
       {{"id", other_->GetInstanceID()}, {"name", "Other"}, {"type", "Transform"}}},
      {"anchor",
       {{"id", arm_->GetInstanceID()}, {"name", "Arm"}, {"type", "GameObject"}},
       {{"id", arm_->GetInstanceID()}, {"name", "Arm"}, {"type", "Transform"}}},
      {"settings", {{"asset", "SettingData"}}, {{"asset", "SettingData"}, {"type", "SettingData"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field);
    EXPECT_EQ(SetProbe(c.field, c.value), c.stored);
    // The second read shows that the value was kept and not just echoed.
    EXPECT_EQ(GetProbe(c.field), c.stored);
  }
  // Goes past the JSON to the probe itself: the field holds the Arm's Transform, though the
  // request described the game object.
  EXPECT_EQ(probe_->anchor.get(), &arm_->transform());
  EXPECT_EQ(settings_->Level, 3);
  EXPECT_EQ(GetProbe("callback"), false);
  probe_->callback = [] {};
  EXPECT_EQ(GetProbe("callback"), true);
  // An owned plain object has no name to report, so only id and type are answered.
  EXPECT_EQ(GetProbe("part"), Json({{"id", probe_->part->GetInstanceID()}, {"type", "ProbePart"}}));
}

TEST_F(DriverInspectTest, PathsGoThroughReferencesAndComputedValues) {
  probe_->anchor = &arm_->transform();
  arm_->transform().set_position({1, 2, 3});
  probe_->buddy = hand_;
  // anchor.position is computed by the Transform and is not a stored field. Its parts can be read
  // this way, while setting one is refused, as the bad-request test below checks.
  EXPECT_EQ(GetProbe("anchor.position"), Json({1.0, 2.0, 3.0}));
  EXPECT_EQ(GetProbe("anchor.position.1"), 2.0);  // into a computed value, for reading
  EXPECT_EQ(GetProbe("anchor.parent.gameObject.name"), "Rig");
  EXPECT_EQ(GetProbe("buddy.activeInHierarchy"), false);
  EXPECT_EQ(SetProbe("anchor.localScale", {2, 2, 2}), Json({2.0, 2.0, 2.0}));
  EXPECT_EQ(arm_->transform().localScale(), engine::Vector3(2, 2, 2));
  // active is the object's own switch and can be set, unlike activeInHierarchy, which also depends
  // on its parents.
  SetProbe("buddy.active", true);
  EXPECT_TRUE(hand_->activeSelf());
}

TEST_F(DriverInspectTest, StaticsAndManagerSingletons) {
  // A static can be named in one text, Class.member, or, as in the next request, by class with the
  // member in field.
  EXPECT_EQ(Ok({{"cmd", "get"}, {"static", "DriverProbe.shared"}}), 7);
  EXPECT_EQ(Ok({{"cmd", "set"}, {"static", "DriverProbe"}, {"field", "shared"}, {"value", 11}}), 11);
  EXPECT_EQ(DriverProbe::shared, 11);
  DriverProbe::shared = 7;
  EXPECT_EQ(Ok({{"cmd", "set"}, {"static", "Time.timeScale"}, {"value", 0.5}}), 0.5);
  EXPECT_EQ(engine::Time::timeScale(), 0.5f);

  // A manager named by class alone is created if absent, as the game's first use would.
  EXPECT_FALSE(LevelMgr::HasInstance());
  // Reading one field is enough to create the manager, since its class is a singleton; for a
  // component class that is not one, such as DriverProbe, the same request is refused.
  EXPECT_EQ(Ok({{"cmd", "get"}, {"component", "LevelMgr"}, {"field", "levelDatas"}}), Json::array());
  EXPECT_TRUE(LevelMgr::HasInstance());
  // The two spaces before LevelMgr are part of the object's name.
  EXPECT_EQ(Names(Ok({{"cmd", "find"}, {"component", "LevelMgr"}})),
            std::vector<std::string>{"Singleton of  LevelMgr"});
}

TEST_F(DriverInspectTest, CallInvokesOperationsWithConvertedArguments) {
  EXPECT_EQ(Ok({{"cmd", "call"},
                {"object", "Rig"},
                {"component", "DriverProbe"},
                {"method", "Add"},
                {"args", {2, 3}}}),
            5);
  EXPECT_EQ(Ok({{"cmd", "call"}, {"object", "Rig"}, {"component", "DriverProbe"}, {"method", "Describe"}}),
            "probe:5");
  // A method without a result answers null, and an id in args becomes the game object pointer it
  // takes.
  EXPECT_EQ(Ok({{"cmd", "call"},
                {"object", "Rig"},
                {"component", "DriverProbe"},
                {"method", "Befriend"},
                {"args", {{{"id", other_->GetInstanceID()}}}}}),
            nullptr);
  EXPECT_EQ(probe_->buddy.get(), other_);
  // A field path leads to the object whose operation is called.
  Ok({{"cmd", "call"},
      {"object", "Rig"},
      {"component", "DriverProbe"},
      {"field", "part"},
      {"method", "Open"}});
  EXPECT_TRUE(probe_->part->isOpen);
  // On a game object itself.
  Ok({{"cmd", "call"}, {"object", "Rig/Arm"}, {"method", "SetActive"}, {"args", {false}}});
  EXPECT_FALSE(arm_->activeSelf());
}

// Every bad request names what was wrong, echoes its id and leaves everything as it was.
TEST_F(DriverInspectTest, BadInspectRequestsAreRefusedAndChangeNothing) {
  // These two are set so that paths through them get past the reference and fail on the point of
  // the case. buddy stays null, which the buddy.name case relies on.
  probe_->settings = settings_;
  probe_->anchor = &other_->transform();
  struct Case {
    Json request;
    const char* error;  // a part of the message
  };
  const Json probe = {{"object", "Rig"}, {"component", "DriverProbe"}};
  auto with = [&](Json extra) {
    Json r = probe;
    r.update(extra);
    return r;
  };
  // Several values are right at the start and wrong later: 7 and 8 before "nine", hits 9 before an
  // unknown field, 1 before "two". The whole value has to be converted before anything is stored
  // or called, or the first parts would be left behind. The place of the fault inside a value is
  // given with a slash after the dotted field path, so numbers/2 is the third element.
  const Case cases[] = {
      {{{"cmd", "find"}}, "needs one of path, name, tag, component"},
      {{{"cmd", "find"}, {"component", "NoSuchClass"}}, "no class named \"NoSuchClass\""},
      {{{"cmd", "find"}, {"component", "ProbeStats"}}, "ProbeStats is not a component class"},
      {{{"cmd", "find"}, {"name", 3}}, "name must be a string"},
      {{{"cmd", "find"}, {"name", "Arm"}, {"under", 999999}}, "under: no object with id 999999"},
      {{{"cmd", "get"}, {"object", "Rig/Leg"}, {"field", "name"}}, "object: no object at \"Rig/Leg\""},
      {{{"cmd", "get"}, {"object", 999999}, {"field", "name"}}, "no object with id 999999"},
      {{{"cmd", "get"}, {"object", true}, {"field", "name"}}, "object must be an object id or a path"},
      {{{"cmd", "get"}, {"object", "Other"}, {"component", "DriverProbe"}, {"field", "count"}},
       "has no component DriverProbe"},
      {{{"cmd", "get"}, {"component", "DriverProbe"}, {"field", "count"}},
       "DriverProbe is not a manager singleton"},
      {{{"cmd", "get"}, {"field", "count"}}, "needs object, component or static"},
      {with({{"cmd", "get"}}), "needs field"},
      {with({{"cmd", "get"}, {"field", "cuont"}}), "DriverProbe has no field \"cuont\""},
      {with({{"cmd", "get"}, {"field", "numbers.3"}}), "\"numbers.3\": index out of range (3 elements)"},
      {with({{"cmd", "get"}, {"field", "numbers.x"}}), "\"x\" is not an index"},
      {with({{"cmd", "get"}, {"field", "scores.zz"}}), "has no key \"zz\""},
      {with({{"cmd", "get"}, {"field", "buddy.name"}}), "\"buddy\" is null"},
      {with({{"cmd", "get"}, {"field", "count.x"}}), "\"count\" is an integer and has no members"},
      {with({{"cmd", "get"}, {"field", "numbers..1"}}), "has an empty segment"},
      {with({{"cmd", "get"}, {"field", "count"}, {"value", 1}}), "unknown argument \"value\""},
      {with({{"cmd", "set"}, {"field", "count"}}), "needs value"},
      {with({{"cmd", "set"}, {"field", "count"}, {"value", "many"}}),
       "count: expected an integer, got a string"},
      {with({{"cmd", "set"}, {"field", "numbers"}, {"value", {7, 8, "nine"}}}),
       "numbers/2: expected an integer"},
      {with({{"cmd", "set"}, {"field", "offset"}, {"value", {1, "y", 3}}}), "offset/1: expected a number"},
      {with({{"cmd", "set"}, {"field", "stats"}, {"value", {{"hits", 9}, {"bogus", 1}}}}),
       "has no field \"bogus\""},
      {with({{"cmd", "set"}, {"field", "ratio"}, {"value", "half"}}), "expected a number"},
      {with({{"cmd", "set"}, {"field", "callback"}, {"value", true}}), "a callback cannot be set"},
      {with({{"cmd", "set"}, {"field", "part"}, {"value", nullptr}}), "an owned object cannot be replaced"},
      {with({{"cmd", "set"}, {"field", "buddy"}, {"value", 5}}), "expected a reference"},
      {with({{"cmd", "set"}, {"field", "buddy"}, {"value", "Nowhere"}}), "no object at \"Nowhere\""},
      {with({{"cmd", "set"}, {"field", "anchor"}, {"value", {{"id", 999999}}}}), "no object with id 999999"},
      {with({{"cmd", "set"}, {"field", "settings"}, {"value", {{"asset", "Nope"}}}}),
       "no loaded asset \"Nope\""},
      {with({{"cmd", "set"}, {"field", "settings"}, {"value", {{"id", 1}, {"bogus", 2}}}}),
       "a reference has no member \"bogus\""},
      {with({{"cmd", "set"}, {"field", "anchor.position.1"}, {"value", 4}}), "part of a computed value"},
      {with({{"cmd", "get"}, {"field", "anchor.localPosition.1.x"}}),
       "\"anchor.localPosition.1\" is a number and has no members"},
      {with({{"cmd", "get"}, {"field", "anchor.position.0.x.y"}}), "is a number and has no members"},
      {{{"cmd", "set"}, {"object", "Rig"}, {"field", "activeInHierarchy"}, {"value", false}}, "is read-only"},
      {{{"cmd", "set"}, {"static", "Time.frameCount"}, {"value", 5}},
       "read-only: the frame loop advances the clocks"},
      {{{"cmd", "set"}, {"static", "Time.timeScale"}, {"value", -1}}, "the time scale must be 0 or more"},
      {{{"cmd", "get"}, {"static", "Nope.x"}}, "no class named \"Nope\""},
      {{{"cmd", "get"}, {"static", "Time.nope"}}, "Time has no static member \"nope\""},
      {{{"cmd", "get"}, {"static", "Time"}}, "static needs \"Class.member\""},
      {{{"cmd", "get"}, {"static", "Time.time"}, {"object", "Rig"}}, "static cannot be combined"},
      {with({{"cmd", "call"}, {"method", "Nope"}}), "has no method \"Nope\""},
      {with({{"cmd", "call"}, {"method", "Add"}, {"args", {1}}}),
       "DriverProbe.Add takes 2 argument(s), got 1"},
      {with({{"cmd", "call"}, {"method", "Add"}, {"args", {1, "two"}}}),
       "DriverProbe.Add: args/1: expected an integer"},
      {with({{"cmd", "call"}, {"method", "Add"}, {"args", 1}}), "args must be a list"},
      {with({{"cmd", "call"}}), "needs method"},
      {with({{"cmd", "call"}, {"method", "Befriend"}, {"args", {"Nowhere"}}}), "no object at \"Nowhere\""},
      {with({{"cmd", "call"}, {"method", "Explode"}}), "DriverProbe.Explode failed: the probe exploded"},
      {with({{"cmd", "call"}, {"field", "count"}, {"method", "Open"}}),
       "\"count\" is an integer and has no members"},
  };
  // Covers what the cases aim at. The probe's fields are read mostly through the driver, so this
  // also shows that it still answers correctly after a refusal.
  auto state = [&] {
    return Json({GetProbe("count"), GetProbe("numbers"), GetProbe("offset"), GetProbe("stats"),
                 GetProbe("ratio"), GetProbe("buddy"), GetProbe("anchor"), GetProbe("settings"),
                 engine::Time::timeScale(), probe_->part->isOpen, arm_->activeSelf()});
  };
  const Json before = state();
  int id = 100;
  for (const Case& c : cases) {
    Json request = c.request;
    // A new id for each case, from 101 up, so an echoed id can belong only to this request.
    request["id"] = ++id;
    SCOPED_TRACE(request.dump());
    const Json response = Ask(request);
    EXPECT_EQ(response["id"], id);
    EXPECT_EQ(response["ok"], false);
    EXPECT_NE(response.value("error", std::string()).find(c.error), std::string::npos) << response.dump();
    EXPECT_EQ(state(), before);
  }
}

}  // namespace driver_test
