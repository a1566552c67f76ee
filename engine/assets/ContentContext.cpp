/*
 * Turns parts of a content file's JSON into field values and object pointers. ReadFields finds
 * each member's setter and passes it this context, on which a setter can call ResolveReference. An
 * asset is handed over immediately, while a reference within the file is queued with its target
 * type and error position. After set_root, ResolvePending looks each one up and gives the result
 * to its stored callback.
 */
#include "engine/assets/ContentContext.h"

#include <algorithm>

#include "engine/assets/Assets.h"
#include "engine/reflect/Codec.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace engine {

void ContentContext::ResolveReference(const Json& json, const TypeInfo& target,
                                      std::function<void(Object*)> done) {
  if (json.is_object() && json.contains("asset")) {
    if (!json["asset"].is_string()) Fail("\"asset\" must be a path");
    done(LoadAsset(json["asset"].get<std::string>(), target));
    return;
  }
  if (json.is_object() && json.contains("ref")) {
    if (!json["ref"].is_string()) Fail("\"ref\" must be a path");
    if (!has_objects_) Fail("this file has no objects to refer to");
    // The pointer is saved because reading will have moved on by the time the entry is resolved,
    // and an error must still name this spot. Only the address of `target` is kept, so the type
    // must outlive the wait.
    pending_.push_back({json, &target, std::move(done), pointer});
    return;
  }
  Fail("expected a reference ({\"ref\": path}, {\"asset\": path} or null), got " +
       std::string(detail::JsonKindName(json)));
}

Object* ContentContext::LoadAsset(const std::string& path, const TypeInfo& type) {
  try {
    return Assets::Load(path, type);
  } catch (const ContentError& e) {
    Fail(e.what());
  }
}

Object* ContentContext::Resolve(const Pending& p) {
  // ResolveReference checked that "ref" is a string before queueing it.
  const std::string path = p.ref["ref"].get<std::string>();
  GameObject* object = root_;
  if (!path.empty() && path != ".") {
    Transform* found = root_->transform().Find(path);
    if (!found) Fail("no object at \"" + path + "\"");
    object = &found->gameObject();
  }
  if (p.ref.contains("component")) {
    if (!p.ref["component"].is_string()) Fail("\"component\" must be a class name");
    const std::string name = p.ref["component"].get<std::string>();
    const TypeInfo* type = Registry::Find(name);
    if (!type) Fail("unknown component type \"" + name + "\"");
    Component* c = object->GetComponent(*type);
    if (!c) Fail("\"" + path + "\" has no " + name);
    // The lookup used the class named in the file, so the found component must still be tested
    // against the type the field wants.
    if (!c->GetType().IsA(*p.target)) Fail(name + " is not a " + p.target->name);
    return c;
  }
  // A target of GameObject, or of a base of it, takes the object itself; a component type falls
  // through to the lookup below.
  if (GameObject::StaticType().IsA(*p.target)) return object;
  if (p.target->IsA(Component::StaticType())) {
    Component* c = object->GetComponent(*p.target);
    if (!c) Fail("\"" + path + "\" has no " + p.target->name);
    return c;
  }
  Fail("a " + p.target->name + " cannot refer to an object of the file");
}

void ContentContext::ResolvePending() {
  // Moving the queue out keeps this loop valid even if a callback queues another reference.
  std::vector<Pending> pending = std::move(pending_);
  pending_.clear();
  for (const Pending& p : pending) {
    pointer = p.pointer;
    p.done(Resolve(p));
  }
  pointer.clear();
}

void ContentContext::ReadFields(void* self, const TypeInfo& type, const Json& json,
                                const std::vector<std::string>& skip) {
  for (const auto& [key, value] : json.items()) {
    if (std::find(skip.begin(), skip.end(), key) != skip.end()) continue;
    Step step(*this, key);
    const FieldInfo* field = type.FindField(key);
    if (!field) Fail(type.name + " has no field \"" + key + "\"");
    if (!field->set) Fail(type.name + "." + key + " cannot be set");
    field->set(self, value, *this);
  }
}

}  // namespace engine
