// Reading values from a content file: asset references load at once, references to objects of the same
// file wait until the whole file is built (they may point forward), then resolve from the file's root.
#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/reflect/Type.h"

namespace engine {

class GameObject;

class ContentContext : public ReadContext {
 public:
  // Files without objects (data assets) refuse object references.
  explicit ContentContext(bool has_objects) : has_objects_(has_objects) {}
  // The file's root, once built: object references resolve from it.
  void set_root(GameObject* root) { root_ = root; }

  void ResolveReference(const Json& json, const TypeInfo& target, std::function<void(Object*)> done) override;
  // Loads an asset this file names. A failure of that file is this file's error at the pointer that names
  // it ("levels/a.json: /children/0/prefab: props/cat.json: no such file").
  Object* LoadAsset(const std::string& path, const TypeInfo& type);
  // Resolves every waiting object reference. Throws ReadError at the first that fails.
  void ResolvePending();

  // Sets the fields of `self` (an object of `type`) from the members of `json`, skipping `skip` keys.
  void ReadFields(void* self, const TypeInfo& type, const Json& json, const std::vector<std::string>& skip);

 private:
  struct Pending {
    Json ref;
    const TypeInfo* target;
    std::function<void(Object*)> done;
    std::string pointer;
  };
  Object* Resolve(const Pending& pending);

  bool has_objects_;
  GameObject* root_ = nullptr;
  std::vector<Pending> pending_;
};

}  // namespace engine
