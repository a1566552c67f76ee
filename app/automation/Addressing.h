// Addressing: how requests name live objects — game objects by instance id or "/" path, components by
// class name (on an object, or a manager singleton without one), static state by "Class.member" — and
// how values that name objects are read ({"id": N}, {"asset": name}, a path, or null).
//
// Lookups cover the loaded scenes only (the active scene's roots, then the persistent scene's), in
// hierarchy order. A path takes the first child with the name at each step. Nothing here creates or
// changes objects, except that naming a manager singleton creates it if absent, exactly as the game's own
// first use would.
#pragma once

#include <string>
#include <string_view>

#include "app/automation/Request.h"
#include "engine/reflect/Path.h"
#include "engine/reflect/Type.h"

namespace engine {
class GameObject;
}

namespace tiptoe::automation {

// The loaded, live object with this instance id, or null.
engine::GameObject* FindObjectById(long id);
// The object at `path` ("A/B/C") from the roots, or from `under` when given; null when none.
engine::GameObject* FindObjectByPath(std::string_view path, const engine::GameObject* under = nullptr);
// The object named by the argument `key` (an id or a path). Throws BadRequest.
engine::GameObject& ObjectArgument(const Request& request, const char* key);

// The names from the root to the object, joined by "/".
std::string PathOf(const engine::GameObject& object);
// {"id", "name", "path", "active", "activeInHierarchy", "tag", "layer", "components"}.
Json Describe(const engine::GameObject& object);

// A registered class by name; `component` requires a component class. Throws BadRequest.
const engine::TypeInfo& ClassArgument(const Request& request, const std::string& name, bool component);

// Where get, set and call begin: an instance (an object, a component or a singleton manager), or the
// static members of a class.
struct Target {
  engine::PathInstance instance;
  const engine::TypeInfo* statics = nullptr;  // set for "static"; instance is then empty
  std::string static_path;                    // the members after the class name, possibly empty
  std::string label;                          // for messages: "LevelMgr", "object 7 (\"Door\")"
};
// From the arguments "object", "component" and "static". Throws BadRequest.
Target TargetArgument(const Request& request);

// Resolves references in values that come with requests, at once: {"id": N} (a game object, or its
// component of the declared type; "name" and "type" as written by get are accepted), {"asset": name}
// (a loaded asset), or a path string.
struct DriverContext : engine::ReadContext {
  void ResolveReference(const Json& json, const engine::TypeInfo& target,
                        std::function<void(engine::Object*)> done) override;
};

}  // namespace tiptoe::automation
