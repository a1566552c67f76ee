// ReferenceCollector: a component on a panel's root that maps text keys to the panel's objects, so a panel
// finds its buttons, labels and sliders by key instead of by path.
//
//   rc.Refresh();                                    // builds the lookup from the authored list
//   CommonButton* start = rc.Get<CommonButton>("StartBtn");   // the component on the keyed object
//   engine::GameObject* marker = rc.Get("Video");               // the keyed object itself
//
// `data` is the authored list; Refresh builds `dict` from it in list order, and the first entry of a key
// wins. Get with a component kind expects the key to name a scene object and returns that object's
// component of the kind; with any other kind it returns the stored object if it is of that kind. A key the
// lookup lacks gives none, and is written to the log once per collector and key, naming both.
#pragma once

#include <map>
#include <set>
#include <string>
#include <type_traits>
#include <vector>

#include "common/ReferenceCollectorData.h"
#include "engine/reflect/Declare.h"
#include "engine/scene/GameObject.h"

namespace Common {

class ReferenceCollector : public engine::Behaviour {
  TIPTOE_CLASS(ReferenceCollector)
 public:
  std::vector<ReferenceCollectorData> data;

  // The lookup built by Refresh: cleared and refilled each time.
  std::map<std::string, engine::Ref<engine::Object>> dict;
  bool inited = false;

  void Refresh();

  template <class T>
  T* Get(const std::string& key) {
    engine::Object* stored = Find(key);
    if (!stored) return nullptr;
    if constexpr (std::is_base_of_v<engine::Component, T>) {
      auto* owner = dynamic_cast<engine::GameObject*>(stored);
      return owner ? owner->GetComponent<T>() : nullptr;
    } else {
      return dynamic_cast<T*>(stored);
    }
  }
  engine::GameObject* Get(const std::string& key) { return Get<engine::GameObject>(key); }

  // The stored object if it is of the kind; never looks for a component on it.
  template <class T>
  T* GetObject(const std::string& key) {
    return dynamic_cast<T*>(Find(key));
  }

  // Appends an entry; once the lookup is built the key is entered there too (unless it already holds the
  // key: the first entry keeps winning, as a later Refresh would decide).
  void Add(const std::string& key, engine::Object* object);

  // The component's own scene object (cached on first use).
  engine::GameObject* go();

 private:
  engine::Object* Find(const std::string& key);

  engine::Ref<engine::GameObject> go_;
  std::set<std::string> reported_;
};

}  // namespace Common
