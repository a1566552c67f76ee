// Classes through the registry: lookup by name, operations with decoded arguments, statics, and classes
// that name themselves in their own fields.
#include <gtest/gtest.h>

#include <string>

#include "engine/reflect/Context.h"
#include "engine/scene/World.h"
#include "tests/engine/reflect/Gadget.h"

namespace reflecttest {
namespace {

using engine::GameObject;
using engine::Json;
using engine::MethodInfo;
using engine::Object;
using engine::ReadContext;
using engine::ReadError;
using engine::Registry;
using engine::TypeInfo;
using engine::ValueKind;
using engine::World;

// g_ is a borrowed pointer to the one Gadget, on an object named "G". It must not be used after
// World::Reset, so SetUp makes a fresh one for each test.
class Classes : public ::testing::Test {
 protected:
  void SetUp() override {
    World::Reset();
    g_ = &GameObject::Create("G").AddComponent<Gadget>();
  }
  void TearDown() override { World::Reset(); }

  // The one operation of that name and arity on the object's class or its bases.
  static const MethodInfo& Method(const Object& o, const std::string& name, size_t arity) {
    for (const MethodInfo* m : o.GetType().FindMethods(name)) {
      if (m->arity == arity) return *m;
    }
    // A std::logic_error, not a ReadError, so a misspelt name is not caught as a rejected argument
    // by the tests below.
    throw std::logic_error("no method " + name);
  }
  static Json Call(Object& o, const std::string& name, size_t arity, const Json& args, ReadContext& ctx) {
    // The arity only chooses the operation. The args go to invoke unchecked, so a test can pass
    // the wrong number and see invoke refuse it.
    return Method(o, name, arity).invoke(&o, args, ctx);
  }
  static Json Call(Object& o, const std::string& name, size_t arity, const Json& args) {
    IdContext ctx;
    return Call(o, name, arity, args, ctx);
  }
  Gadget* g_ = nullptr;
};

TEST_F(Classes, RegistryKnowsClassesAndTheirBases) {
  const TypeInfo* gadget = Registry::Find("Gadget");
  ASSERT_EQ(gadget, &Gadget::StaticType());
  EXPECT_EQ(gadget->kind, ValueKind::Class);
  EXPECT_TRUE(gadget->IsA(engine::Component::StaticType()));
  EXPECT_FALSE(gadget->IsA(engine::Behaviour::StaticType()));
  EXPECT_EQ(Registry::Find("GadgetSettings")->kind, ValueKind::Record);
  EXPECT_EQ(Registry::Find("Transform"), &engine::Transform::StaticType());
  EXPECT_EQ(Registry::Find("reflecttest::Gadget"), nullptr) << "classes register under their plain name";
  EXPECT_EQ(Registry::Find("NoSuchClass"), nullptr);
  EXPECT_EQ(gadget->FindField("gameObject")->type->element, &GameObject::StaticType());  // from a base

  // The content loader adds components by type.
  engine::Component& added = g_->gameObject().AddComponent(*gadget);
  // The TypeInfo alone decides what is made. A second Gadget on the same object is allowed, giving
  // 2 with the one from SetUp.
  EXPECT_EQ(&added.GetType(), gadget);
  EXPECT_EQ(g_->gameObject().GetComponents<Gadget>().size(), 2u);
  // A Transform cannot be added this way, so code that adds by type has to handle Transform apart.
  EXPECT_THROW(g_->gameObject().AddComponent(engine::Transform::StaticType()), std::logic_error);
}

// A class that names its own type in its fields is described without recursing forever: the inner use
// sees the type under construction.
TEST_F(Classes, SelfNamingTypesAreComplete) {
  const TypeInfo& gadget = Gadget::StaticType();
  const TypeInfo* peer = gadget.FindField("peer")->type;
  EXPECT_EQ(peer->kind, ValueKind::Reference);
  EXPECT_EQ(peer->name, "Ref<Gadget>");
  // The same address, not merely an equal description: the reference leads back to the one
  // TypeInfo for Gadget.
  EXPECT_EQ(peer->element, &gadget);
  EXPECT_EQ(gadget.FindField("peers")->type->name, "List<Ref<Gadget>>");

  const TypeInfo& settings = GadgetSettings::StaticType();
  const TypeInfo* nested = settings.FindField("nested")->type;
  EXPECT_EQ(nested->name, "List<GadgetSettings>");
  EXPECT_EQ(nested->element, &settings);
  EXPECT_EQ(settings.FindField("level")->type->name, "int");
  const TypeInfo* parent = engine::Transform::StaticType().FindField("parent")->type;
  EXPECT_EQ(parent->element, &engine::Transform::StaticType());
}

TEST_F(Classes, OperationsDecodeTheirArguments) {
  g_->label = "g";
  g_->count = 3;
  g_->ratio = 2;
  EXPECT_EQ(Call(*g_, "Add", 2, {2, 3}), 5);
  // The outer braces are the argument list and the inner ones the vector, so args is [[1, 2, 3]].
  // Move returns nothing, which comes back as null.
  EXPECT_EQ(Call(*g_, "Move", 1, {{1, 2, 3}}), nullptr);
  EXPECT_EQ(g_->v3, engine::Vector3(1, 2, 3));
  EXPECT_EQ(Call(*g_, "Describe", 0, Json::array()), "g:3");
  EXPECT_EQ(Call(*g_, "Scale", 1, {1.5}), nullptr);
  EXPECT_FLOAT_EQ(g_->ratio, 3);

  // Engine operations with references: through a context that resolves them ...
  GameObject& parent = GameObject::Create("Parent");
  engine::Transform& t = g_->transform();
  // The id names a GameObject but the parameter is a Transform: IdContext looks up the component
  // of the declared type, so SetParent receives the parent's transform.
  EXPECT_EQ(Call(t, "SetParent", 2, {{{"id", parent.GetInstanceID()}}, false}), true);
  EXPECT_EQ(t.parent(), &parent.transform());
  // A returned Transform is written with the id of its GameObject. An index past the only child
  // gives null instead of an error.
  EXPECT_EQ(Call(parent.transform(), "GetChild", 1, {0})["id"], g_->gameObject().GetInstanceID());
  EXPECT_EQ(Call(parent.transform(), "GetChild", 1, {5}), nullptr);
  EXPECT_EQ(Call(parent.transform(), "Find", 1, {"G"})["name"], "G");
  EXPECT_EQ(Call(g_->gameObject(), "CompareTag", 1, {"Untagged"}), true);

  // ... and refused by one that takes plain text only.
  engine::ImmediateContext text_only;
  try {
    Call(t, "SetParent", 2, {{{"id", parent.GetInstanceID()}}, true}, text_only);
    ADD_FAILURE() << "accepted";
  } catch (const ReadError& e) {
    // The pointer counts arguments from 0, and the message names the declared parameter type.
    EXPECT_EQ(e.pointer(), "/args/0");
    EXPECT_STREQ(e.what(), "a reference to Transform is not accepted here");
  }
}

TEST_F(Classes, BadArgumentsAreRejectedBeforeTheCall) {
  struct Case {
    const char* method;
    size_t arity;
    Json args;
    const char* pointer;
    const char* message;
  };
  // A wrong count has an empty pointer, as no single argument is at fault. An object with one key
  // and the two-character string "12" are refused the same way, since neither is an array of
  // arguments. In /args/0/2 the first number picks the argument and the second the element inside
  // it.
  const Case cases[] = {
      {"Add", 2, {2}, "", "expected 2 argument(s)"},
      {"Add", 2, {1, 2, 3}, "", "expected 2 argument(s)"},
      {"Add", 2, {{"a", 1}}, "", "expected 2 argument(s)"},
      {"Add", 2, "12", "", "expected 2 argument(s)"},
      {"Add", 2, {2, "x"}, "/args/1", "expected an integer, got a string"},
      {"Add", 2, {2.5, 1}, "/args/0", "expected an integer, got a number"},
      {"Move", 1, {{1, 2}}, "/args/0", "expected an array of 3 numbers"},
      {"Move", 1, {{1, 2, "z"}}, "/args/0/2", "expected a number, got a string"},
      {"Describe", 0, {1}, "", "expected 0 argument(s)"},
  };
  // Move adds to v3, so a call that ran with a nonzero vector would show as a change from 9, 9, 9.
  g_->v3 = {9, 9, 9};
  for (const Case& k : cases) {
    SCOPED_TRACE(std::string(k.method) + k.args.dump());
    try {
      Call(*g_, k.method, k.arity, k.args);
      ADD_FAILURE() << "accepted";
    } catch (const ReadError& e) {
      EXPECT_EQ(e.pointer(), k.pointer);
      EXPECT_NE(std::string(e.what()).find(k.message), std::string::npos) << e.what();
    }
  }
  EXPECT_EQ(g_->v3, engine::Vector3(9, 9, 9)) << "a rejected call does not run";
}

TEST_F(Classes, StaticFields) {
  const TypeInfo& gadget = Gadget::StaticType();
  const engine::FieldInfo* counter = gadget.FindStaticField("counter");
  ASSERT_NE(counter, nullptr);
  EXPECT_TRUE(counter->is_static);
  EXPECT_EQ(gadget.FindField("counter"), nullptr) << "statics are not instance fields";
  Gadget::counter = 4;
  // A static belongs to no instance, so its accessors take a null object.
  EXPECT_EQ(counter->get(nullptr), 4);
  IdContext ctx;
  counter->set(nullptr, 12, ctx);
  EXPECT_EQ(Gadget::counter, 12);
  // The value is refused before the variable is assigned, so the 12 from the last set remains.
  EXPECT_THROW(counter->set(nullptr, "x", ctx), ReadError);
  EXPECT_EQ(Gadget::counter, 12);
}

}  // namespace
}  // namespace reflecttest
