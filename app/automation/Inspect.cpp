/*
 * Answers the find, get, set and call requests by looking up live objects and their registered
 * members and returning JSON. Each command refuses unknown arguments first. Get, set and call then
 * resolve a target, and a field path is walked from there: get and set share ResolvePlace, which
 * yields a readable and writable place, while call needs an object and picks a method on it by
 * name and argument count. Path and value errors met in these steps leave as BadRequest through
 * Request::Fail, so the client sees the command's name and the reason.
 */
#include "app/automation/Inspect.h"

#include "app/automation/Addressing.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace tiptoe::automation {

using engine::GameObject;
using engine::PathError;
using engine::PathPlace;
using engine::ReadError;

namespace {

// Depth first, each parent before its children, so results come out in hierarchy order.
void Collect(GameObject& go, std::vector<GameObject*>& out) {
  out.push_back(&go);
  for (GameObject* child : go.children())
    Collect(*child, out);
}

// "args/1: expected an integer": where in the value, then what is wrong with it.
std::string Describe(const ReadError& e, const std::string& prefix) {
  // The pointer's leading slash is dropped only when no prefix stands before it: prefix
  // "levelDatas" with pointer "/2" gives "levelDatas/2", an empty prefix gives "2".
  const std::string& pointer = e.pointer();
  return prefix + (pointer.empty() ? "" : (prefix.empty() ? pointer.substr(1) : pointer)) + ": " + e.what();
}

// The place get and set name: the target plus the field path.
PathPlace ResolvePlace(const Request& request, const Target& target) {
  const std::optional<std::string> field = request.OptString("field");
  try {
    if (target.statics) {
      std::string path = target.static_path;
      // Target and field are joined with a dot: static path "Class.member" and field "x" give
      // "Class.member.x". With an empty static path the field alone is the whole path.
      if (field) path += (path.empty() ? "" : ".") + *field;
      if (path.empty()) request.Fail("static needs \"Class.member\" (or a field)");
      return engine::Path::ResolveStatic(*target.statics, path);
    }
    if (!field) request.Fail("needs field");
    return engine::Path::Resolve(target.instance, *field);
  } catch (const PathError& e) {
    // Fail never returns, so the function needs no value after this handler.
    request.Fail(target.label + ": " + e.what());
  }
}

}  // namespace

Json FindCommand(const Request& request) {
  request.Check({"path", "name", "tag", "component", "under", "active_only"});
  const std::optional<std::string> path = request.OptString("path");
  const std::optional<std::string> name = request.OptString("name");
  const std::optional<std::string> tag = request.OptString("tag");
  const std::optional<std::string> component = request.OptString("component");
  const bool active_only = request.Bool("active_only", false);
  // "under" and "active_only" only narrow a search, so they do not count as criteria here.
  if (!path && !name && !tag && !component) request.Fail("needs one of path, name, tag, component");
  const engine::TypeInfo* type = component ? &ClassArgument(request, *component, true) : nullptr;
  const GameObject* under = request.Has("under") ? &ObjectArgument(request, "under") : nullptr;

  std::vector<GameObject*> candidates;
  if (path) {
    // A path names at most one object. When nothing is found the list stays empty and the answer
    // is [], not an error.
    if (GameObject* go = FindObjectByPath(*path, under)) candidates.push_back(go);
  } else if (under) {
    // Starts from the children, so the "under" object itself is not among the results.
    for (GameObject* child : under->children())
      Collect(*child, candidates);
  } else {
    candidates = engine::World::Get().AllObjects();
  }
  Json out = Json::array();
  for (GameObject* go : candidates) {
    // The filters add up: an object is listed only if it is alive and passes each one that was
    // given, including when it was found by path.
    if (!go->IsAlive()) continue;
    if (name && go->name() != *name) continue;
    if (tag && go->tag() != *tag) continue;
    if (type && !go->GetComponent(*type)) continue;
    if (active_only && !go->activeInHierarchy()) continue;
    out.push_back(tiptoe::automation::Describe(*go));
  }
  return out;
}

Json GetCommand(const Request& request) {
  request.Check({"object", "component", "static", "field"});
  const Target target = TargetArgument(request);
  const PathPlace place = ResolvePlace(request, target);
  return place.Get();
}

Json SetCommand(const Request& request) {
  request.Check({"object", "component", "static", "field", "value"});
  const Target target = TargetArgument(request);
  const PathPlace place = ResolvePlace(request, target);
  const Json* value = request.Find("value");
  // Find gives null only for an absent key, so an explicit JSON null gets past this test and is
  // handed to the place like any other value.
  if (!value) request.Fail("needs value");
  DriverContext ctx;
  // Reading a stored value may stop half-way (a list whose third element is wrong); put the old value
  // back so a refused set changes nothing. Properties read into a copy and are already all or nothing.
  const Json before = place.stored() ? place.Get() : Json();
  auto restore = [&] {
    if (!place.stored()) return;
    // This runs while another error is being handled. An exception let out here would replace the
    // reason the client should see.
    try {
      DriverContext again;
      place.Set(before, again);
    } catch (const std::exception&) {
      // Nothing better to do: the value could not be written back in the form it was read.
    }
  };
  try {
    // The specific handlers stand before the general one because a ReadError also tells where in
    // the value reading stopped, which the general handler would leave out.
    place.Set(*value, ctx);
  } catch (const ReadError& e) {
    restore();
    request.Fail(Describe(e, place.path()));
  } catch (const PathError& e) {
    request.Fail(e.what());
  } catch (const std::exception& e) {
    restore();
    request.Fail(place.path() + ": " + e.what());
  }
  // Read back from the place instead of echoing the request, so the client sees what is really
  // there now.
  return place.Get();
}

Json CallCommand(const Request& request) {
  request.Check({"object", "component", "static", "field", "method", "args"});
  const Target target = TargetArgument(request);
  const std::string method = request.String("method");
  const Json* given = request.Find("args");
  // Leaving out "args" means an empty list, which matches a method of arity 0.
  const Json args = given ? *given : Json::array();
  if (!args.is_array()) request.Fail(std::string("args must be a list, got ") + KindOf(args));

  engine::PathInstance instance = target.instance;
  std::string label = target.label;
  const std::optional<std::string> field = request.OptString("field");
  try {
    if (target.statics) {
      std::string path = target.static_path;
      if (field) path += (path.empty() ? "" : ".") + *field;
      if (path.empty()) request.Fail("static needs \"Class.member\" naming the object to call");
      // Enter steps from the resolved place into the object it holds, so the method is looked up
      // on that object's type.
      instance = engine::Path::Enter(engine::Path::ResolveStatic(*target.statics, path));
      label += "." + path;
    } else if (field) {
      instance = engine::Path::ResolveInstance(instance, *field);
      label += "." + *field;
    }
  } catch (const PathError& e) {
    // Uses the target's own label, since the local one gains the path only after it has resolved.
    request.Fail(target.label + ": " + e.what());
  }

  const std::vector<const engine::MethodInfo*> candidates = instance.type->FindMethods(method);
  if (candidates.empty())
    request.Fail(label + " (" + instance.type->name + ") has no method \"" + method + "\"");
  const engine::MethodInfo* chosen = nullptr;
  std::string arities;
  for (const engine::MethodInfo* m : candidates) {
    // Only the number of arguments selects an overload; of two with the same arity the first
    // listed wins. With overloads of arity 1 and 3 and two arguments given, none is chosen and the
    // message reads "takes 1 or 3 argument(s), got 2".
    if (!chosen && m->arity == args.size()) chosen = m;
    arities += (arities.empty() ? "" : " or ") + std::to_string(m->arity);
  }
  if (!chosen) {
    request.Fail(instance.type->name + "." + method + " takes " + arities + " argument(s), got " +
                 std::to_string(args.size()));
  }
  DriverContext ctx;
  try {
    // There is no rollback as in SetCommand: whatever the method changed before throwing stays
    // changed.
    return chosen->invoke(instance.self, args, ctx);
  } catch (const ReadError& e) {
    request.Fail(instance.type->name + "." + method + ": " + Describe(e, ""));
  } catch (const std::exception& e) {
    request.Fail(instance.type->name + "." + method + " failed: " + e.what());
  }
}

}  // namespace tiptoe::automation
