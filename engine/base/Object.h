// Object: the base of everything the engine names and destroys — game objects, components, assets.
//
// Every object has a name and a process-unique instance id. Other objects never own it; they hold a
// Ref<T>, a weak reference that reads as null once the object is destroyed, so "absent or destroyed" is
// one test:  if (Ref<Rigidbody> body = ...; body) body->velocity = ...;
//
// Destruction has two steps. First the object dies: its callbacks run and every Ref to it reads null.
// Later, at the end of the frame, its memory is released, so a raw pointer on the current call stack stays
// valid for the rest of the frame. Never keep a raw pointer past the current call.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <type_traits>

namespace engine {

class Object;
struct TypeInfo;

// Shared between an object and all the Refs to it; outlives the object.
struct ObjectLife {
  Object* object = nullptr;
  bool alive = true;
};

class Object {
 public:
  explicit Object(std::string name = {});
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  int GetInstanceID() const { return id_; }
  const std::string& name() const { return name_; }
  void set_name(std::string name) { name_ = std::move(name); }

  // False once destroyed (whether or not the memory is released yet).
  bool IsAlive() const { return life_->alive; }
  const std::shared_ptr<ObjectLife>& life() const { return life_; }

  // The registered type of the object's most derived class.
  virtual const TypeInfo& GetType() const = 0;
  // Assets (data assets, prefabs, clips, pictures) are named by their asset name, not by instance.
  virtual bool IsAsset() const { return false; }
  // The game object that stands for this object in a scene: a game object itself, a component its owner,
  // anything else none. References to scene objects are written through it (its id and name).
  virtual const Object* SceneObject() const { return nullptr; }

 protected:
  friend class World;
  // Makes every Ref to this object read null. Called by the owner when the object dies.
  void MarkDead() { life_->alive = false; }

 private:
  int id_;
  std::string name_;
  std::shared_ptr<ObjectLife> life_;
};

// A weak reference to an Object (or a subclass): null when empty or when the object is destroyed.
template <class T>
class Ref {
 public:
  using element_type = T;
  Ref() = default;
  Ref(std::nullptr_t) {}                                        // NOLINT(google-explicit-constructor)
  Ref(T* object) : life_(object ? object->life() : nullptr) {}  // NOLINT(google-explicit-constructor)
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& other) : Ref(other.get()) {}  // NOLINT(google-explicit-constructor)

  T* get() const {
    if (!life_ || !life_->alive) return nullptr;
    return static_cast<T*>(life_->object);
  }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  void reset() { life_.reset(); }

  // Two Refs are equal when they read the same object (two dead Refs are both null, hence equal).
  template <class U>
  bool operator==(const Ref<U>& other) const {
    return static_cast<const Object*>(get()) == static_cast<const Object*>(other.get());
  }
  bool operator==(std::nullptr_t) const { return get() == nullptr; }
  bool operator==(const T* other) const { return get() == other; }

 private:
  std::shared_ptr<ObjectLife> life_;
};

// A Ref of a derived type, or null when the object is of another type.
template <class T, class U>
Ref<T> RefCast(const Ref<U>& ref) {
  return Ref<T>(dynamic_cast<T*>(ref.get()));
}

}  // namespace engine
