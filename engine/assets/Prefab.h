// Prefab: an object template loaded from a file, and Instantiate, which brings copies of templates (or
// of live objects) to life.
//
// File format: {"name", "tag"?, "layer"? (index or name), "active"?, "components": [{"type": "Rigidbody",
// "mass": 1.0, …}], "children": [ … ]}. Values reference
//   an object of the same file:   {"ref": "Body/Hips/Spine"}            (path from the file's root; "" =
//   root) a component on it:            {"ref": "Body/Hips", "component": "Rigidbody"} an asset: {"asset":
//   "audio/click.ogg"}
// and a child may be a nested prefab: {"prefab": "props/cat.json", "name"?, "active"?, "overrides"?:
// {"Component": {fields…}, "child/path:Component": {fields…}}}.
// A field whose type is a component accepts a plain {"ref": path} and takes the first such component.
//
// Loading builds the template once, fully validated: an unknown type or field, a reference that resolves
// to nothing or to the wrong kind, or a value of the wrong kind fails the load with one ContentError.
#pragma once

#include <memory>
#include <string>

#include "engine/assets/Asset.h"
#include "engine/base/Math.h"
#include "engine/reflect/Type.h"

namespace engine {

class GameObject;
class Scene;
class Transform;

class Prefab : public Asset {
 public:
  static const TypeInfo& StaticType();
  const TypeInfo& GetType() const override { return StaticType(); }
  Prefab();
  ~Prefab() override;

  // The template: an object in no scene, never active in the hierarchy, never given callbacks.
  const GameObject& root() const { return *root_; }

  // Builds a template from a parsed file. `path` names the file in error messages.
  static std::unique_ptr<Prefab> FromJson(const Json& json, const std::string& path);

 private:
  std::unique_ptr<GameObject> root_;
};

// A deep copy of a hierarchy in no scene: objects, components and every registered field; references
// inside the hierarchy point into the copy.
std::unique_ptr<GameObject> CloneHierarchy(const GameObject& original);

// A live copy of the template (or of a live object), a root of the active scene or the last child of
// `parent`, named like the original plus "(Clone)". Awake and OnEnable of its active components have run
// when this returns.
GameObject& Instantiate(const Prefab& prefab, Transform* parent = nullptr);
GameObject& Instantiate(const GameObject& original, Transform* parent = nullptr);
// The same, placed at a world position and rotation before it comes to life.
GameObject& Instantiate(const Prefab& prefab, const Vector3& position, const Quaternion& rotation,
                        Transform* parent = nullptr);

}  // namespace engine
