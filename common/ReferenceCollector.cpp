/*
 * Resolves keys through a lookup built from the authored list. Refresh fills the lookup, Add keeps
 * it in step afterwards, and the Get variants go through Find, which reads the lookup alone and so
 * finds nothing until it is filled.
 */
#include "common/ReferenceCollector.h"

#include "engine/base/Log.h"
#include "engine/reflect/Class.h"

namespace Common {

TIPTOE_REFLECT(ReferenceCollector, engine::Behaviour) {
  t.field("data", &ReferenceCollector::data);
  t.readonly("dict", [](const ReferenceCollector& rc) { return rc.dict; });
  t.readonly("inited", [](const ReferenceCollector& rc) { return rc.inited; });
  t.readonly("go",
             [](const ReferenceCollector& rc) { return engine::Ref<engine::GameObject>(&rc.gameObject()); });
  t.method("Refresh", &ReferenceCollector::Refresh);
  t.method("Get", [](ReferenceCollector& rc, std::string key) { return rc.GetObject<engine::Object>(key); });
}

void ReferenceCollector::Refresh() {
  dict.clear();
  // try_emplace ignores a key already present: entries A→x, A→y leave A→x.
  for (const ReferenceCollectorData& entry : data)
    dict.try_emplace(entry.key, entry.gameObject);
  inited = true;
}

void ReferenceCollector::Add(const std::string& key, engine::Object* object) {
  data.push_back({key, engine::Ref<engine::Object>(object)});
  if (inited) dict.try_emplace(key, object);
}

engine::GameObject* ReferenceCollector::go() {
  if (!go_) go_ = &gameObject();
  return go_.get();
}

engine::Object* ReferenceCollector::Find(const std::string& key) {
  const auto it = dict.find(key);
  // A key whose object has been destroyed gives null without a warning.
  if (it != dict.end()) return it->second.get();
  // insert succeeds only the first time, which limits the warning to one per key, even across a
  // Refresh.
  if (reported_.insert(key).second) {
    engine::Debug::LogWarning("ReferenceCollector on " + gameObject().name() + ": no key \"" + key + "\"");
  }
  return nullptr;
}

}  // namespace Common
