/*
 * Registers the members that the reflection tests reach by name, and turns a {"id": n} reference
 * into a live object. The two reflect blocks tie JSON names to members, so a member added to
 * either type needs a line here before a lookup can find it. When a reference is read, IdContext
 * searches the World's objects and hands the match to the done callback, or fails with a message
 * that the tests compare.
 */
#include "tests/engine/reflect/Gadget.h"

#include "engine/reflect/Class.h"
#include "engine/scene/World.h"

namespace reflecttest {

using engine::Component;

TIPTOE_REFLECT(GadgetSettings, void) {
  t.field("level", &GadgetSettings::level);
  t.field("offset", &GadgetSettings::offset);
  t.field("nested", &GadgetSettings::nested);
  t.readonly("doubled", &GadgetSettings::doubled);
}

TIPTOE_REFLECT(Gadget, Component) {
  t.field("flag", &Gadget::flag);
  t.field("count", &Gadget::count);
  t.field("small", &Gadget::small);
  t.field("big", &Gadget::big);
  t.field("wide", &Gadget::wide);
  t.field("ratio", &Gadget::ratio);
  t.field("label", &Gadget::label);
  t.field("mode", &Gadget::mode);
  t.field("v2", &Gadget::v2);
  t.field("v3", &Gadget::v3);
  t.field("v4", &Gadget::v4);
  t.field("turn", &Gadget::turn);
  t.field("tint", &Gadget::tint);
  t.field("target", &Gadget::target);
  t.field("peer", &Gadget::peer);
  t.field("numbers", &Gadget::numbers);
  t.field("peers", &Gadget::peers);
  t.field("weights", &Gadget::weights);
  t.field("names", &Gadget::names);
  t.field("callback", &Gadget::callback);
  t.field("settings", &Gadget::settings);
  t.field("presets", &Gadget::presets);
  t.static_field("counter", &Gadget::counter);
  t.method("Add", &Gadget::Add);
  t.method("Move", &Gadget::Move);
  t.method("Describe", &Gadget::Describe);
  // A lambda can stand in for a member function: its first parameter is the object, so only by
  // counts towards the arity of 1.
  t.method("Scale", [](Gadget& g, float by) { g.ratio *= by; });
}

void IdContext::ResolveReference(const engine::Json& json, const engine::TypeInfo& target,
                                 std::function<void(engine::Object*)> done) {
  // The order matters: contains must come before [], because reading a missing key of a const Json
  // is undefined.
  if (!json.is_object() || !json.contains("id") || !json["id"].is_number_integer()) {
    Fail("expected a reference {\"id\": …}");
  }
  const int id = json["id"].get<int>();
  for (engine::GameObject* go : engine::World::Get().AllObjects()) {
    if (go->GetInstanceID() != id) continue;
    if (target.IsA(engine::GameObject::StaticType())) return done(go);
    if (Component* c = go->GetComponent(target)) return done(c);
    Fail("object " + std::to_string(id) + " has no " + target.name);
  }
  Fail("no object with id " + std::to_string(id));
}

}  // namespace reflecttest
