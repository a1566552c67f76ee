// MonoSingleton<T>: the base of every manager component. Each manager type has one registered instance,
// reached from anywhere through T::Instance(), which finds the manager in the loaded scenes or creates it.
//
//   class AudioMgr : public Common::MonoSingleton<AudioMgr> {
//     TIPTOE_CLASS(AudioMgr)
//    protected:
//     void Init() override { ... }            // runs once, when the manager is registered
//   };
//   // AudioMgr.cpp
//   TIPTOE_REFLECT(AudioMgr, engine::Behaviour) { Common::ReflectSingleton(t); ... }
//
// The registered instance is held as a Ref, so a destroyed manager (a scene unload, World::Reset) reads as
// none and the next Instance() finds or creates a fresh one.
//
// The registration happens in Awake, which is final here: managers put their set-up in Init, so no
// override can forget to register. A manager that registers itself is moved to the persistent scene; that
// works only for a root object (World::DontDestroyOnLoad moves roots alone). A manager on a child object
// stays where it is, registered, and lives and dies with its parent's scene.
#pragma once

#include <stdexcept>
#include <string>
#include <type_traits>

#include "engine/reflect/Declare.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace Common {

template <class T>
class MonoSingleton : public engine::Behaviour {
 public:
  // The registered T; finds or creates it first. Never none.
  static T& Instance() {
    if (T* registered = instance.get()) return *registered;
    // A manager whose object is in the scene but whose Awake has not run yet (a later component of a
    // hierarchy being spawned) is taken here; its own Awake then sees `instance` set and does nothing,
    // so Init runs once, and the object stays in its scene.
    if (T* found = engine::World::Get().FindObjectOfType<T>()) {
      instance = found;
      static_cast<MonoSingleton*>(found)->Init();  // through the base: T's override may be protected
      return *found;
    }
    engine::GameObject& holder = engine::GameObject::Create("Singleton of  " + T::StaticType().name);
    holder.AddComponent<T>();  // the object is active: Awake registers the new manager now
    if (T* created = instance.get()) return *created;
    throw std::logic_error("a " + T::StaticType().name + " was created but did not register");
  }

  // Whether a live manager is registered, without creating one (for receivers being torn down).
  static bool HasInstance() { return static_cast<bool>(instance); }

  virtual void OnStart() {}
  virtual void OnReset() {}
  void Create() {}

  // The creation step: the first manager of its type registers; any later one stays inert.
  void Awake() final {
    if (instance) return;
    instance = static_cast<T*>(this);
    Init();
    engine::World::Get().DontDestroyOnLoad(gameObject());
  }

 protected:
  MonoSingleton() = default;
  virtual void Init() {}

 private:
  static inline engine::Ref<T> instance;
};

// Exposes a manager to the registry's singleton hook (the automation driver addresses managers by class
// name). Call it first in the manager's registration list.
template <class T>
void ReflectSingleton(engine::ClassBuilder<T>& t) {
  static_assert(std::is_base_of_v<MonoSingleton<T>, T>, "only managers derived from MonoSingleton<T>");
  t.singleton([] { return &T::Instance(); });
}

}  // namespace Common
