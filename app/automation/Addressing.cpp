/*
 * Translates what a driver request names, by id, path, class or asset, into live engine objects.
 * TargetArgument turns a request's object, component and static members into one Target, going
 * through ObjectArgument and ClassArgument, which rest on the two Find functions and the type
 * registry. ResolveReference does the like for a JSON value about to be stored in a slot of a
 * known type. The Find functions answer null when nothing matches, while the argument readers
 * report through Fail and count on it not returning.
 */
#include "app/automation/Addressing.h"

#include "engine/assets/Assets.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"

namespace tiptoe::automation {

using engine::Component;
using engine::GameObject;
using engine::Object;
using engine::TypeInfo;

namespace {

// Objects no longer alive can still be in the lists, so they are passed over here and in
// FindObjectById.
GameObject* FirstNamed(const std::vector<GameObject*>& candidates, std::string_view name) {
  for (GameObject* go : candidates) {
    if (go->IsAlive() && go->name() == name) return go;
  }
  return nullptr;
}

std::string Label(const GameObject& go) {
  return "object " + std::to_string(go.GetInstanceID()) + " (\"" + go.name() + "\")";
}

}  // namespace

GameObject* FindObjectById(long id) {
  for (GameObject* go : engine::World::Get().AllObjects()) {
    if (go->IsAlive() && go->GetInstanceID() == id) return go;
  }
  return nullptr;
}

// Goes down one name per slash, starting at the children of under, or at the scene roots when it
// is null. Each level settles on the first live match and never goes back: with two roots named A,
// "A/B" looks for B in the first only. An empty path gives null.
GameObject* FindObjectByPath(std::string_view path, const GameObject* under) {
  if (path.empty()) return nullptr;
  const GameObject* current = under;
  while (true) {
    const size_t slash = path.find('/');
    const std::string_view name = path.substr(0, slash);
    GameObject* next = FirstNamed(current ? current->children() : engine::World::Get().Roots(), name);
    if (!next) return nullptr;
    if (slash == std::string_view::npos) return next;
    current = next;
    path.remove_prefix(slash + 1);
  }
}

// The JSON type decides the reading: an integer is an id and a string is a path, so "12" looks for
// a root object named 12. Code after each Fail uses what was just checked, so Fail must not
// return.
GameObject& ObjectArgument(const Request& request, const char* key) {
  const Json* v = request.Find(key);
  if (!v) request.Fail(std::string("needs ") + key);
  if (v->is_number_integer() || v->is_number_unsigned()) {
    const long id = v->get<long>();
    if (GameObject* go = FindObjectById(id)) return *go;
    request.Fail(std::string(key) + ": no object with id " + std::to_string(id));
  }
  if (v->is_string()) {
    const std::string path = v->get<std::string>();
    if (GameObject* go = FindObjectByPath(path)) return *go;
    request.Fail(std::string(key) + ": no object at \"" + path + "\"");
  }
  request.Fail(std::string(key) + " must be an object id or a path, got " + KindOf(*v));
}

// Gives the form FindObjectByPath reads, root first. Where siblings share a name the path leads
// back to the first of them, so only the id tells them apart.
std::string PathOf(const GameObject& object) {
  std::string path = object.name();
  for (const GameObject* p = object.parent(); p; p = p->parent())
    path = p->name() + "/" + path;
  return path;
}

Json Describe(const GameObject& object) {
  Json components = Json::array();
  for (const Component* c : object.components())
    components.push_back(c->GetType().name);
  return {{"id", object.GetInstanceID()},
          {"name", object.name()},
          {"path", PathOf(object)},
          {"active", object.activeSelf()},
          {"activeInHierarchy", object.activeInHierarchy()},
          {"tag", object.tag()},
          {"layer", object.layer()},
          {"components", components}};
}

// Plain records pass as well as classes, since statics can be asked of either; with component set,
// the type must also derive from Component.
const TypeInfo& ClassArgument(const Request& request, const std::string& name, bool component) {
  const TypeInfo* type = engine::Registry::Find(name);
  if (!type || (type->kind != engine::ValueKind::Class && type->kind != engine::ValueKind::Record)) {
    request.Fail("no class named \"" + name + "\"");
  }
  if (component && !type->IsA(Component::StaticType())) request.Fail(name + " is not a component class");
  return *type;
}

Target TargetArgument(const Request& request) {
  Target target;
  const bool has_object = request.Has("object");
  const std::optional<std::string> component = request.OptString("component");
  const std::optional<std::string> statics = request.OptString("static");
  if (statics) {
    if (has_object || component) request.Fail("static cannot be combined with object or component");
    // Only the first dot separates: "Foo.bar.baz" gives class Foo and static_path "bar.baz".
    // Without a dot the whole text is the class and static_path keeps its default.
    const size_t dot = statics->find('.');
    const std::string class_name = statics->substr(0, dot);
    target.statics = &ClassArgument(request, class_name, false);
    if (dot != std::string::npos) target.static_path = statics->substr(dot + 1);
    target.label = class_name;
    return target;
  }
  if (!has_object && !component) request.Fail("needs object, component or static");
  // A component without an object is accepted only for a class that registers a singleton, as
  // otherwise nothing says which instance is meant.
  if (!has_object) {
    const TypeInfo& type = ClassArgument(request, *component, true);
    if (!type.singleton) {
      request.Fail(*component + " is not a manager singleton: name the object that carries it");
    }
    Object* manager = type.singleton();
    // The pointer is turned into Object* before void*, here and in the two cases below, because a
    // void* may only be cast back to the type it came from. The type stored beside it is the
    // instance's own, which can be more derived than the class the request named.
    target.instance = {static_cast<void*>(manager), &manager->GetType()};
    target.label = *component;
    return target;
  }
  GameObject& go = ObjectArgument(request, "object");
  // "GameObject" is handled before the class lookup because it names the object itself and would
  // fail the component test.
  if (!component || *component == "GameObject") {
    target.instance = {static_cast<void*>(static_cast<Object*>(&go)), &go.GetType()};
    target.label = Label(go);
    return target;
  }
  const TypeInfo& type = ClassArgument(request, *component, true);
  Component* c = go.GetComponent(type);
  if (!c) request.Fail(Label(go) + " has no component " + *component);
  target.instance = {static_cast<void*>(static_cast<Object*>(c)), &c->GetType()};
  target.label = *component;
  return target;
}

// Calls done once, before returning, and only if the reference resolves; each failure ends in Fail
// with the slot untouched by this function. wanted starts as the slot's declared type and can only
// be narrowed by the reference's own type.
void DriverContext::ResolveReference(const Json& json, const TypeInfo& target,
                                     std::function<void(Object*)> done) {
  const char* kForms = "expected a reference: {\"id\": N}, {\"asset\": name}, a path or null";
  GameObject* go = nullptr;
  const TypeInfo* wanted = &target;
  std::string named;
  if (json.is_string()) {
    named = "\"" + json.get<std::string>() + "\"";
    go = FindObjectByPath(json.get<std::string>());
    if (!go) Fail("no object at " + named);
  } else if (json.is_object()) {
    // Unknown members are refused so that a misspelt key is reported and not ignored. The name
    // member is let through but not compared with the object found.
    for (const auto& [key, value] : json.items()) {
      if (key != "id" && key != "asset" && key != "name" && key != "type")
        Fail("a reference has no member \"" + key + "\"");
    }
    if (json.contains("type")) {
      const Json& type = json["type"];
      const TypeInfo* named_type =
          type.is_string() ? engine::Registry::Find(type.get<std::string>()) : nullptr;
      if (!named_type) Fail("a reference's type must name a class");
      // {"id", "name", "type": "GameObject"} as get writes it names the object; a component slot then
      // takes the object's component of the slot's type.
      const bool object_for_component =
          named_type == &GameObject::StaticType() && target.IsA(Component::StaticType());
      if (!named_type->IsA(target) && !object_for_component)
        Fail("a " + named_type->name + " is not a " + target.name);
      // For {"id": 7, "type": "GameObject"} and an Image slot, wanted stays Image, and the lookup
      // at the end fetches that component from object 7.
      if (!object_for_component) wanted = named_type;
    }
    // An asset takes precedence over an id given with it. The search covers loaded assets only, so
    // a reference does not cause a load.
    if (json.contains("asset")) {
      if (!json["asset"].is_string()) Fail("an asset reference names the asset by a string");
      const std::string name = json["asset"].get<std::string>();
      Object* asset = engine::Assets::FindLoaded(name, *wanted);
      if (!asset) Fail("no loaded asset \"" + name + "\" of type " + wanted->name);
      done(asset);
      return;
    }
    if (!json.contains("id") || !(json["id"].is_number_integer() || json["id"].is_number_unsigned()))
      Fail(kForms);
    const long id = json["id"].get<long>();
    named = "object " + std::to_string(id);
    go = FindObjectById(id);
    if (!go) Fail("no object with id " + std::to_string(id));
  } else {
    Fail(std::string(kForms) + ", got " + KindOf(json));
  }
  // An object names itself, or its first component of the type the value declares.
  Object* resolved = go;
  // A slot typed GameObject, or a base of it, gets the object itself. Otherwise the slot must want
  // a component; an asset type such as a sprite cannot be reached through an id or a path.
  if (!go->GetType().IsA(*wanted)) {
    if (!wanted->IsA(Component::StaticType())) Fail("a " + wanted->name + " cannot be named by an object");
    resolved = go->GetComponent(*wanted);
    if (!resolved) Fail(named + " (\"" + go->name() + "\") has no component " + wanted->name);
  }
  done(resolved);
}

}  // namespace tiptoe::automation
