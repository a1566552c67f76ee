// Fields through the registry: every codec reads what it writes, rejects what it cannot hold with the JSON
// pointer of the bad value and a clear message, and leaves the field as it was when it rejects.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/scene/World.h"
#include "tests/engine/reflect/Gadget.h"

namespace reflecttest {
namespace {

using engine::FieldInfo;
using engine::GameObject;
using engine::Json;
using engine::Object;
using engine::ReadError;
using engine::World;

// Equal JSON, numbers within 1e-6 (float fields hold float precision); of an object, the keys `expected`
// names.
::testing::AssertionResult JsonNear(const Json& actual, const Json& expected) {
  // A std::function rather than a plain lambda, because the body calls itself by name for array
  // elements and object values.
  std::function<bool(const Json&, const Json&)> near = [&](const Json& a, const Json& b) {
    // Tested before the types, since the JSON library keeps signed, unsigned and floating numbers
    // as different types: a field that writes 3.0 must match an expected 3.
    if (a.is_number() && b.is_number()) return std::abs(a.get<double>() - b.get<double>()) <= 1e-6;
    if (a.type() != b.type()) return false;
    if (a.is_array()) {
      if (a.size() != b.size()) return false;
      for (size_t i = 0; i < a.size(); ++i) {
        if (!near(a[i], b[i])) return false;
      }
      return true;
    }
    if (a.is_object()) {
      // Walks only the expected keys, so a case may leave some out: the presets row below omits
      // doubled and still matches.
      for (const auto& [key, value] : b.items()) {
        if (!a.contains(key) || !near(a[key], value)) return false;
      }
      return true;
    }
    return a == b;
  };
  if (near(actual, expected)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << actual.dump() << " is not " << expected.dump();
}

// g_ is the Gadget under test, other_ a second one to refer to, and plain_ an object without a
// Gadget, for references that name a bare GameObject or must fail. All three are borrowed from the
// World and end with its reset.
class Fields : public ::testing::Test {
 protected:
  void SetUp() override {
    World::Reset();
    g_ = &GameObject::Create("G").AddComponent<Gadget>();
    other_ = &GameObject::Create("Other").AddComponent<Gadget>();
    plain_ = &GameObject::Create("Plain");
  }
  void TearDown() override { World::Reset(); }

  static const FieldInfo& Field(const Object& o, const std::string& name) {
    const FieldInfo* f = o.GetType().FindField(name);
    if (!f) throw std::logic_error("no field " + name);
    return *f;
  }
  Json Get(const std::string& name) const { return Field(*g_, name).get(static_cast<const Object*>(g_)); }
  void Set(const std::string& name, const Json& value) {
    // IdContext resolves a reference before it returns, so a Get right after Set sees the new
    // target.
    IdContext ctx;
    Field(*g_, name).set(static_cast<Object*>(g_), value, ctx);
  }
  static Json Id(const Object& o) { return {{"id", o.GetInstanceID()}}; }

  Gadget* g_ = nullptr;
  Gadget* other_ = nullptr;
  GameObject* plain_ = nullptr;
};

TEST_F(Fields, ReadWhatIsWritten) {
  const int other_id = other_->gameObject().GetInstanceID();
  // Reading needs only the id; writing adds the name and type. The id is the GameObject's, as a
  // component is looked up through its object.
  const Json other_ref = {{"id", other_id}, {"name", "Other"}, {"type", "Gadget"}};
  struct Case {
    const char* field;
    Json value;
    Json expected;
  };
  // The rows run in order on one Gadget with no reset between them. So the settings row with only
  // level 6 still finds the offset 1, 2, 3 from the row before, and the last row of a field
  // decides what the member checks after the loop see. Worked values: #FF8000 gives 255/255,
  // 128/255 and 0, with alpha 1 when left out; turn 0, 1, 0, 1 has length sqrt(2), so each 1
  // becomes sqrt(0.5); 1.8e19 fits wide because 2^64 is about 1.84e19.
  const Case cases[] = {
      {"flag", true, true},
      {"count", -42, -42},
      {"count", 7.0, 7},  // an integral number is an integer
      {"small", 255, 255},
      {"big", 9007199254740993LL, 9007199254740993LL},  // beyond a double's integers: exact
      {"big", INT64_MAX, INT64_MAX},
      {"big", INT64_MIN, INT64_MIN},
      {"wide", UINT64_MAX, UINT64_MAX},
      {"wide", 1.8e19, 18000000000000000000ULL},  // an integral number past INT64_MAX
      {"ratio", 0.25, 0.25},
      {"ratio", 3, 3.0},
      {"label", "héllo 世界", "héllo 世界"},
      {"mode", 2, 2},
      {"v2", {1, 2}, {1, 2}},
      {"v3", {1.5, -2, 3}, {1.5, -2, 3}},
      {"v4", {1, 2, 3, 4}, {1, 2, 3, 4}},
      {"turn", {0, 0, 0, 2}, {0, 0, 0, 1}},  // [x, y, z, w], normalised
      {"turn", {0, 1, 0, 1}, {0, std::sqrt(0.5), 0, std::sqrt(0.5)}},
      {"tint", "#FF8000", {1, 128 / 255.0, 0, 1}},
      {"tint", "#00000080", {0, 0, 0, 128 / 255.0}},
      {"tint", "#ffFFff", {1, 1, 1, 1}},
      {"tint", {0.5, 0.25, 1}, {0.5, 0.25, 1, 1}},
      {"tint", {0.1, 0.2, 0.3, 0.4}, {0.1, 0.2, 0.3, 0.4}},
      {"target", Id(*plain_), {{"id", plain_->GetInstanceID()}, {"name", "Plain"}, {"type", "GameObject"}}},
      {"target", nullptr, nullptr},
      {"peer", {{"id", other_id}}, other_ref},  // a component is named by its object
      {"numbers", {3, 1, 2}, {3, 1, 2}},
      {"numbers", Json::array(), Json::array()},
      {"peers", {{{"id", other_id}}, nullptr}, {other_ref, nullptr}},
      {"weights", {{"a", 0.5}, {"b/c", 2}}, {{"a", 0.5}, {"b/c", 2.0}}},
      {"names", {{"3", "three"}, {"-1", "minus one"}}, {{"-1", "minus one"}, {"3", "three"}}},
      {"settings",
       {{"level", 4}, {"offset", {1, 2, 3}}, {"nested", {{{"level", 5}}}}},
       {{"level", 4},
        {"offset", {1, 2, 3}},
        {"doubled", 8},
        {"nested", {{{"level", 5}, {"offset", {0, 0, 0}}, {"nested", Json::array()}, {"doubled", 10}}}}}},
      {"settings", {{"level", 6}}, {{"level", 6}, {"offset", {1, 2, 3}}, {"doubled", 12}}},  // others kept
      {"presets", {{{"level", 2}}}, {{{"level", 2}, {"offset", {0, 0, 0}}, {"nested", Json::array()}}}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(std::string(k.field) + " = " + k.value.dump());
    Set(k.field, k.value);
    EXPECT_TRUE(JsonNear(Get(k.field), k.expected));
  }
  // The members hold what was read.
  EXPECT_EQ(g_->big, INT64_MIN);
  EXPECT_EQ(g_->mode, Mode::kC);
  EXPECT_EQ(g_->target.get(), nullptr);
  EXPECT_EQ(g_->peer.get(), other_);
  EXPECT_EQ(g_->peers.size(), 2u);
  EXPECT_EQ(g_->peers[0].get(), other_);
  EXPECT_EQ(g_->names.at(-1), "minus one");
  // Still 5 after the later settings row, which named only level and so left nested alone.
  EXPECT_EQ(g_->settings.nested.at(0).level, 5);
  EXPECT_EQ(Field(*g_, "peer").target(static_cast<const Object*>(g_)), other_);

  // A reference to something destroyed writes as null.
  World::DestroyImmediate(&other_->gameObject());
  // No code here clears the references; they turn null because their object is gone. In peers the
  // slot stays, so the list keeps its length of 2: the first pointed at other_, the second was
  // null from the start.
  EXPECT_EQ(Get("peer"), nullptr);
  EXPECT_EQ(Get("peers"), Json::array({nullptr, nullptr}));
}

TEST_F(Fields, CallbackIsWrittenAsWhetherItIsSet) {
  // An empty std::function writes false. The test then assigns the member directly, since setting
  // a callback from JSON is refused.
  EXPECT_EQ(Get("callback"), false);
  g_->callback = [] {};
  EXPECT_EQ(Get("callback"), true);
}

TEST_F(Fields, RejectedValuesNameTheirPointerAndChangeNothing) {
  // Something other than the defaults in every field, so a half-written value shows.
  Set("count", 5);
  Set("small", 9);
  Set("big", 77);
  Set("wide", 78);
  Set("ratio", 0.5);
  Set("label", "kept");
  Set("v3", {4, 5, 6});
  Set("turn", {0, 0, 1, 1});
  Set("tint", {0.1, 0.2, 0.3});
  Set("target", Id(*plain_));
  Set("numbers", {7, 8});
  // Json::array spells out the one-element list; bare braces round a single Json value may be
  // taken as a copy of that value.
  Set("peers", Json::array({Id(other_->gameObject())}));
  Set("weights", {{"k", 1}});
  Set("names", {{"1", "one"}});
  Set("settings", {{"level", 3}, {"offset", {1, 1, 1}}, {"nested", {{{"level", 2}}}}});
  Set("presets", {{{"level", 9}}});

  struct Case {
    const char* field;
    Json value;
    const char* pointer;
    const char* message;
  };
  // The pointer is relative to the field, so it is empty when the value as a whole is wrong. Some
  // numbers sit just past a limit: 2147483648 is 2^31, one more than an int holds, and 1e39 fits a
  // double but not a float, which ends near 3.4e38. In the key a/b~c the ~ is written ~0 and the /
  // is written ~1. Some rows are partly good: offset 9, 9, 9 is valid, yet zzz beside it is not,
  // so the offset must stay 1, 1, 1.
  const Case cases[] = {
      {"flag", 1, "", "expected a boolean, got an integer"},
      {"count", 1.5, "", "expected an integer, got a number"},
      {"count", "3", "", "expected an integer, got a string"},
      {"count", 2147483648LL, "", "integer out of range"},
      {"count", -2147483649LL, "", "integer out of range"},
      {"count", 1e300, "", "integer out of range"},
      {"small", 256, "", "integer out of range"},
      {"small", -1, "", "integer out of range"},
      {"big", 9223372036854775808ULL, "", "integer out of range"},
      {"big", 9.3e18, "", "integer out of range"},
      {"big", 9223372036854775808.0, "", "integer out of range"},  // 2^63: just past the end
      {"big", -9.3e18, "", "integer out of range"},
      {"wide", -1, "", "integer out of range"},
      {"wide", 18446744073709551616.0, "", "integer out of range"},  // 2^64: just past the end
      {"wide", 1.5, "", "expected an integer, got a number"},
      {"ratio", "x", "", "expected a number, got a string"},
      {"ratio", 1e39, "", "number out of range"},
      {"label", 5, "", "expected a string, got an integer"},
      {"mode", 1.5, "", "expected an integer"},
      {"v3", {1, 2}, "", "expected an array of 3 numbers, got an array of 2"},
      {"v3", "x", "", "expected an array of 3 numbers, got a string"},
      {"v3", {1, "a", 3}, "/1", "expected a number, got a string"},
      {"turn", {0, 0, 0, 0}, "", "zero quaternion"},
      {"turn", {0, 0, 0, 1, 0}, "", "expected an array of 4 numbers"},
      {"turn", {0, 0, true, 1}, "/2", "expected a number, got a boolean"},
      {"tint", "#12345", "", "\"#RRGGBB\""},
      {"tint", "#GG0000", "", "\"#RRGGBB\""},
      {"tint", "red", "", "\"#RRGGBB\""},
      {"tint", {1, 2}, "", "[r, g, b]"},
      {"tint", {1, "x", 3}, "/1", "expected a number, got a string"},
      {"target", 5, "", "expected a reference"},
      {"target", {{"id", 999999}}, "", "no object with id 999999"},
      {"peer", Id(*plain_), "", "has no Gadget"},
      {"numbers", {1, 2.5}, "/1", "expected an integer, got a number"},
      {"numbers", Json::object(), "", "expected an array, got an object"},
      {"peers", {nullptr, 3}, "/1", "expected a reference"},
      {"weights", {{"a", 1}, {"b", "x"}}, "/b", "expected a number, got a string"},
      {"weights", {{"a/b~c", "x"}}, "/a~1b~0c", "expected a number"},  // pointer escaping
      {"weights", Json::array(), "", "expected an object, got an array"},
      {"names", {{"x", "a"}}, "/x", "expected an integer"},
      {"names", {{"1", 2}}, "/1", "expected a string, got an integer"},
      {"callback", true, "", "a callback cannot be set"},
      {"settings", {{"level", "x"}}, "/level", "expected an integer, got a string"},
      {"settings", {{"offset", {9, 9, 9}}, {"zzz", 1}}, "/zzz", "GadgetSettings has no field \"zzz\""},
      {"settings", {{"doubled", 2}}, "/doubled", "GadgetSettings.doubled is read-only"},
      {"settings", {{"offset", {1, 2, "z"}}}, "/offset/2", "expected a number, got a string"},
      {"settings",
       {{"nested", {{{"level", 1}}, {{"offset", 3}}}}},
       "/nested/1/offset",
       "expected an array of 3"},
      {"settings", 3, "", "expected an object, got an integer"},
      {"presets", {{{"level", 1}}, {{"level", "x"}}}, "/1/level", "expected an integer, got a string"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(std::string(k.field) + " = " + k.value.dump());
    const Json before = Get(k.field);
    try {
      Set(k.field, k.value);
      ADD_FAILURE() << "accepted";
    } catch (const ReadError& e) {
      // The pointer must match in full, while the message need only contain the given text, so a
      // row can quote just the telling part.
      EXPECT_EQ(e.pointer(), k.pointer);
      EXPECT_NE(std::string(e.what()).find(k.message), std::string::npos) << e.what();
    }
    EXPECT_TRUE(JsonNear(Get(k.field), before)) << "a rejected value must leave the field as it was";
  }
  EXPECT_EQ(g_->numbers, (std::vector<int>{7, 8}));
  // The refused nested list had two elements, the first of them good; the single element set at
  // the start is still there.
  EXPECT_EQ(g_->settings.nested.size(), 1u);
  EXPECT_EQ(g_->target.get(), plain_);
}

// Engine classes go through the same registry: setting a registered property does what the setter does.
TEST_F(Fields, EngineClassesThroughTheRegistry) {
  GameObject& go = g_->gameObject();
  engine::Transform& t = go.transform();
  engine::Transform& parent = plain_->transform();
  parent.set_localPosition({10, 0, 0});
  t.SetParent(&parent);
  IdContext ctx;
  auto set = [&ctx](Object& o, const char* field, const Json& value) {
    o.GetType().FindField(field)->set(&o, value, ctx);
  };
  auto get = [](const Object& o, const char* field) { return o.GetType().FindField(field)->get(&o); };

  set(t, "position", {1, 2, 3});
  // The position set is in world space. With the parent at 10, 0, 0 the local x becomes 1 - 10 =
  // -9.
  EXPECT_TRUE(JsonNear(get(t, "localPosition"), {-9, 2, 3}));
  EXPECT_THROW(set(t, "localRotation", {0, 0, 0, 0}), ReadError);
  // A zero quaternion cannot be normalised, and its refusal leaves the identity rotation in place.
  EXPECT_TRUE(JsonNear(get(t, "localRotation"), {0, 0, 0, 1}));
  EXPECT_TRUE(JsonNear(get(t, "parent"),
                       {{"id", plain_->GetInstanceID()}, {"name", "Plain"}, {"type", "Transform"}}));
  EXPECT_EQ(get(t, "childCount"), 0);

  set(*plain_, "active", false);
  // plain_ has been the parent of go since SetParent, so turning it off reaches go too.
  EXPECT_FALSE(go.activeInHierarchy());
  EXPECT_EQ(get(go, "activeInHierarchy"), false);
  EXPECT_EQ(get(*g_, "gameObject")["id"], go.GetInstanceID());  // inherited from Component
  set(go, "tag", "Player");
  // The tag is stored even while go is inactive; only the search passes it over. Once the parent
  // is active again, the same tag finds go with no second set.
  EXPECT_EQ(World::Get().FindGameObjectsWithTag("Player").size(), 0u);  // inactive
  set(*plain_, "active", true);
  EXPECT_EQ(World::Get().FindWithTag("Player"), &go);
}

}  // namespace
}  // namespace reflecttest
