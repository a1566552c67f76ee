/*
 * Builds object templates from JSON and makes copies of them. FromJson builds the whole tree
 * recursively, where a nested prefab enters as a clone of its own template, and then resolves the
 * references waiting in the shared context. CloneHierarchy works in two passes, first creating
 * every object and component and then copying fields, so that a reference can be redirected to a
 * copy made later in the walk. Instantiate clones, names and, if asked, places the copy before
 * handing it to the World.
 */
#include "engine/assets/Prefab.h"

#include <unordered_map>

#include "engine/assets/Assets.h"
#include "engine/assets/ContentContext.h"
#include "engine/assets/ProjectSettings.h"
#include "engine/reflect/Class.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/World.h"

namespace engine {

TIPTOE_REFLECT(Prefab, Asset) {}

// Both are defined here because the header only forward-declares GameObject, and the unique_ptr
// member needs the complete type to destroy it.
Prefab::Prefab() = default;
Prefab::~Prefab() = default;

namespace {

const std::vector<std::string> kObjectKeys = {"name", "tag", "layer", "active", "components", "children"};
// "components" and "children" are missing on purpose of the format: a nested prefab can have
// fields overridden but gains no parts here.
const std::vector<std::string> kNestedKeys = {"prefab", "name", "tag", "layer", "active", "overrides"};

// Fails on the first key outside the list, so a misspelled key is reported instead of being
// ignored.
void CheckKeys(const Json& node, const std::vector<std::string>& allowed, ReadContext& ctx) {
  for (const auto& [key, value] : node.items()) {
    if (std::find(allowed.begin(), allowed.end(), key) == allowed.end()) {
      ReadContext::Step step(ctx, key);
      ctx.Fail("unknown key \"" + key + "\"");
    }
  }
}

// Touches only what the node mentions. On a nested prefab the clone therefore keeps its template's
// tag, layer or active flag wherever the node is silent.
void ReadObjectState(GameObject& object, const Json& node, ReadContext& ctx) {
  if (node.contains("name")) {
    ReadContext::Step step(ctx, "name");
    std::string name;
    Codec<std::string>::Read(name, node["name"], ctx);
    object.set_name(name);
  }
  if (node.contains("tag")) {
    ReadContext::Step step(ctx, "tag");
    std::string tag;
    Codec<std::string>::Read(tag, node["tag"], ctx);
    if (!ProjectSettings::Get().IsTag(tag)) ctx.Fail("\"" + tag + "\" is not a tag of the project");
    object.set_tag(tag);
  }
  if (node.contains("layer")) {
    ReadContext::Step step(ctx, "layer");
    const Json& layer = node["layer"];
    // A name is looked up in the project settings and gives -1 when unknown; a number must lie
    // within 0 to 31. Thus "UI" becomes 5 unless the project renames that layer, and 32 fails.
    int index = -1;
    if (layer.is_string()) {
      index = ProjectSettings::Get().NameToLayer(layer.get<std::string>());
      if (index < 0) ctx.Fail("\"" + layer.get<std::string>() + "\" is not a layer of the project");
    } else {
      Codec<int>::Read(index, layer, ctx);
      if (index < 0 || index >= ProjectSettings::kLayerCount) ctx.Fail("a layer is 0 to 31");
    }
    object.set_layer(index);
  }
  if (node.contains("active")) {
    ReadContext::Step step(ctx, "active");
    bool active = true;
    Codec<bool>::Read(active, node["active"], ctx);
    object.SetActive(active);
  }
}

// Looks ahead in the component list because the kind of transform is fixed when the GameObject is
// constructed. Malformed entries are passed over here and reported by BuildObject when it reads
// the list.
bool WantsRectTransform(const Json& node) {
  if (!node.contains("components") || !node["components"].is_array()) return false;
  for (const Json& c : node["components"]) {
    if (c.is_object() && c.contains("type") && c["type"] == "RectTransform") return true;
  }
  return false;
}

std::unique_ptr<GameObject> BuildObject(const Json& node, ContentContext& ctx);

// {"prefab": path, …}: a copy of another file's template, with its own name, state and field overrides.
std::unique_ptr<GameObject> BuildNested(const Json& node, ContentContext& ctx) {
  CheckKeys(node, kNestedKeys, ctx);
  std::unique_ptr<GameObject> object;
  {
    ReadContext::Step step(ctx, "prefab");
    if (!node["prefab"].is_string()) ctx.Fail("\"prefab\" must be a path");
    const auto* nested =
        static_cast<const Prefab*>(ctx.LoadAsset(node["prefab"].get<std::string>(), Prefab::StaticType()));
    // Overrides go into a clone, so the loaded template keeps its own values. References inside
    // the nested file were already resolved by its own FromJson, and cloning redirects them to the
    // new objects.
    object = CloneHierarchy(nested->root());
  }
  ReadObjectState(*object, node, ctx);
  if (!node.contains("overrides")) return object;
  ReadContext::Step step(ctx, "overrides");
  const Json& overrides = node["overrides"];
  if (!overrides.is_object()) ctx.Fail("expected an object of \"[path:]Component\" keys");
  for (const auto& [key, fields] : overrides.items()) {
    ReadContext::Step key_step(ctx, key);
    // Splits at the last colon: "child/path:Rigidbody" gives the path "child/path" and the type
    // "Rigidbody", while plain "Rigidbody" gives an empty path and means the nested root.
    const size_t colon = key.rfind(':');
    const std::string path = colon == std::string::npos ? "" : key.substr(0, colon);
    const std::string type_name = colon == std::string::npos ? key : key.substr(colon + 1);
    GameObject* target = object.get();
    if (!path.empty()) {
      Transform* t = object->transform().Find(path);
      if (!t) ctx.Fail("no object at \"" + path + "\" in the nested prefab");
      target = &t->gameObject();
    }
    const TypeInfo* type = Registry::Find(type_name);
    if (!type) ctx.Fail("unknown component type \"" + type_name + "\"");
    Component* component = target->GetComponent(*type);
    if (!component) ctx.Fail("the nested object has no " + type_name);
    if (!fields.is_object()) ctx.Fail("expected an object of fields");
    // The context belongs to the outer file, so a "ref" in an override resolves from the outer
    // file's root, not from the nested prefab's. The cast to Object* settles which address the
    // untyped `self` parameter carries.
    ctx.ReadFields(static_cast<Object*>(component), component->GetType(), fields, {});
  }
  return object;
}

std::unique_ptr<GameObject> BuildObject(const Json& node, ContentContext& ctx) {
  if (!node.is_object()) ctx.Fail("expected an object");
  if (node.contains("prefab")) return BuildNested(node, ctx);
  CheckKeys(node, kObjectKeys, ctx);
  // The name given here stays if the node has no "name".
  auto object = std::make_unique<GameObject>("GameObject", WantsRectTransform(node));
  ReadObjectState(*object, node, ctx);

  if (node.contains("components")) {
    ReadContext::Step step(ctx, "components");
    const Json& components = node["components"];
    if (!components.is_array()) ctx.Fail("expected an array of components");
    for (size_t i = 0; i < components.size(); ++i) {
      ReadContext::Step item(ctx, std::to_string(i));
      const Json& entry = components[i];
      if (!entry.is_object() || !entry.contains("type") || !entry["type"].is_string()) {
        ctx.Fail("expected {\"type\": \"ComponentName\", …fields}");
      }
      const std::string type_name = entry["type"].get<std::string>();
      const TypeInfo* type = Registry::Find(type_name);
      Component* component = nullptr;
      // A transform entry adds nothing and only sets fields on the existing transform. "Transform"
      // also fits an object with a RectTransform, but a transform class that the existing one does
      // not derive from fails.
      if (type && type->IsA(Transform::StaticType())) {
        component = &object->transform();  // every object has its transform already
        if (!component->GetType().IsA(*type)) ctx.Fail("an object has one transform");
      } else {
        ReadContext::Step type_step(ctx, "type");
        if (!type || !type->IsA(Component::StaticType()))
          ctx.Fail("unknown component type \"" + type_name + "\"");
        if (!type->create) ctx.Fail(type_name + " cannot be added to an object");
        component = &object->AddComponent(*type);
      }
      ctx.ReadFields(static_cast<Object*>(component), component->GetType(), entry, {"type"});
    }
  }
  if (node.contains("children")) {
    ReadContext::Step step(ctx, "children");
    const Json& children = node["children"];
    if (!children.is_array()) ctx.Fail("expected an array of objects");
    for (size_t i = 0; i < children.size(); ++i) {
      ReadContext::Step item(ctx, std::to_string(i));
      object->AddChild(BuildObject(children[i], ctx));
    }
  }
  return object;
}

using ObjectMap = std::unordered_map<const Object*, Object*>;

// First pass of cloning: creates the objects and components with no field values, records each
// original and its copy in `map`, and lists component pairs for the second pass.
std::unique_ptr<GameObject> CloneSkeleton(const GameObject& src, ObjectMap& map,
                                          std::vector<std::pair<const Component*, Component*>>& pairs) {
  const bool rect = dynamic_cast<const RectTransform*>(&src.transform()) != nullptr;
  auto dst = std::make_unique<GameObject>(src.name(), rect);
  dst->set_tag(src.tag());
  dst->set_layer(src.layer());
  dst->SetActive(src.activeSelf());
  map[&src] = dst.get();
  for (Component* c : src.components()) {
    // The constructor already made the transform, so it is paired with the original's instead of
    // being added again.
    Component* copy = c == &src.transform() ? &dst->transform() : &dst->AddComponent(c->GetType());
    map[c] = copy;
    pairs.emplace_back(c, copy);
  }
  for (GameObject* child : src.children())
    dst->AddChild(CloneSkeleton(*child, map, pairs));
  return dst;
}

}  // namespace

std::unique_ptr<Prefab> Prefab::FromJson(const Json& json, const std::string& path) {
  auto prefab = std::make_unique<Prefab>();
  try {
    // Everything is built first; references to objects of the file resolve once they all exist.
    ContentContext ctx(true);
    prefab->root_ = BuildObject(json, ctx);
    // Resolving needs the root, and it must wait until BuildObject returns because a reference may
    // point to an object built later.
    ctx.set_root(prefab->root_.get());
    ctx.ResolvePending();
  } catch (const ReadError& e) {
    throw ContentError(path + ": " + e.Describe());
  }
  // BuildObject has already refused anything but a JSON object, which value() requires. Without a
  // "name" the asset's own name is empty.
  prefab->set_name(json.value("name", std::string()));
  return prefab;
}

std::unique_ptr<GameObject> CloneHierarchy(const GameObject& original) {
  ObjectMap map;
  std::vector<std::pair<const Component*, Component*>> pairs;
  std::unique_ptr<GameObject> copy = CloneSkeleton(original, map, pairs);
  // Gives the copy for an object inside the hierarchy and null for one outside, leaving the
  // field's copy function to decide what to do with it.
  const CloneMap remap{[&map](Object* o) -> Object* {
    auto it = map.find(o);
    return it == map.end() ? nullptr : it->second;
  }};
  for (const auto& [src, dst] : pairs) {
    // Each TypeInfo lists its own class's fields, so the base chain is walked to copy inherited
    // ones too.
    for (const TypeInfo* t = &src->GetType(); t; t = t->base) {
      for (const FieldInfo& f : t->fields) {
        // A field without a copy function keeps the value its new component was constructed with.
        if (f.copy) f.copy(static_cast<Object*>(dst), static_cast<const Object*>(src), remap);
      }
    }
  }
  return copy;
}

namespace {

GameObject& Bring(std::unique_ptr<GameObject> copy, const std::string& name, Transform* parent) {
  // Named before Spawn, so Awake and OnEnable already see the final name.
  copy->set_name(name + "(Clone)");
  return World::Get().Spawn(std::move(copy), nullptr, parent);
}

}  // namespace

GameObject& Instantiate(const Prefab& prefab, Transform* parent) {
  return Bring(CloneHierarchy(prefab.root()), prefab.root().name(), parent);
}

GameObject& Instantiate(const GameObject& original, Transform* parent) {
  return Bring(CloneHierarchy(original), original.name(), parent);
}

GameObject& Instantiate(const Prefab& prefab, const Vector3& position, const Quaternion& rotation,
                        Transform* parent) {
  std::unique_ptr<GameObject> copy = CloneHierarchy(prefab.root());
  Transform& t = copy->transform();
  if (parent) {
    // Spawn gets a local placement, so the world position is converted into the parent's space.
    // With an unrotated, unscaled parent at (10, 0, 0), a position of (12, 0, 0) becomes (2, 0,
    // 0).
    t.set_localPosition(parent->InverseTransformPoint(position));
    // World rotation is the parent's times the local one, so the local one is the parent's inverse
    // times the wanted one. If both are the same quarter turn, the result is the identity.
    t.set_localRotation(glm::inverse(parent->rotation()) * rotation);
  } else {
    t.set_localPosition(position);
    t.set_localRotation(rotation);
  }
  return Bring(std::move(copy), prefab.root().name(), parent);
}

}  // namespace engine
