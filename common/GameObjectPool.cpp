/*
 * Hands out pooled objects by reusing the first inactive one under a key, or instantiating the
 * template when there is none. Both CreateObject overloads run through Create, which finds or adds
 * an object, reparents it, then places, activates and resets it. CollectObject only deactivates:
 * the object stays in its list, and being inactive is what makes it available again.
 */
#include "common/GameObjectPool.h"

#include "common/IResetable.h"
#include "engine/assets/Prefab.h"
#include "engine/reflect/Class.h"
#include "engine/scene/Transform.h"

namespace Common {

TIPTOE_REFLECT(Common::GameObjectPool, engine::Behaviour) {
  ReflectSingleton(t);
  t.field("cache", &GameObjectPool::cache);
  // Callers through reflection pass a pointer, and null is ignored here because CollectObject
  // takes a reference.
  t.method("CollectObject", [](GameObjectPool& pool, engine::GameObject* go, float delay) {
    if (go) pool.CollectObject(*go, delay);
  });
}

engine::GameObject* GameObjectPool::FindUsableObject(const std::string& type) {
  auto& list = cache[type];  // an unknown key gets its empty list here
  for (const auto& object : list) {
    // A pooled object destroyed by someone else (a scene unload) stays listed but is never handed out.
    if (object && !object->activeInHierarchy()) return object.get();
  }
  return nullptr;
}

template <class Template>
engine::GameObject& GameObjectPool::AddObject(const std::string& type, const Template& original) {
  engine::GameObject& object = engine::Instantiate(original);
  cache[type].emplace_back(&object);
  return object;
}

template <class Template>
engine::GameObject& GameObjectPool::Create(const std::string& type, const Template& original,
                                           const engine::Vector3& pos, const engine::Quaternion& dir,
                                           engine::Transform* parent, bool isLocal) {
  engine::GameObject* object = FindUsableObject(type);
  if (!object) object = &AddObject(type, original);
  // Reparenting comes before placement: a reused object may still hang under its previous parent,
  // and a local position must be relative to the new one.
  object->transform().SetParent(parent, true);
  UseObject(pos, dir, *object, isLocal);
  return *object;
}

engine::GameObject& GameObjectPool::CreateObject(const std::string& type, const engine::Prefab& prefab,
                                                 const engine::Vector3& pos, const engine::Quaternion& dir,
                                                 engine::Transform* parent, bool isLocal) {
  return Create(type, prefab, pos, dir, parent, isLocal);
}

engine::GameObject& GameObjectPool::CreateObject(const std::string& type, const engine::GameObject& original,
                                                 const engine::Vector3& pos, const engine::Quaternion& dir,
                                                 engine::Transform* parent, bool isLocal) {
  return Create(type, original, pos, dir, parent, isLocal);
}

void GameObjectPool::UseObject(const engine::Vector3& pos, const engine::Quaternion& dir,
                               engine::GameObject& go, bool isLocal) {
  engine::Transform& t = go.transform();
  if (isLocal) {
    t.set_localPosition(pos);
    t.set_localRotation(dir);
  } else {
    t.set_position(pos);
    t.set_rotation(dir);
  }
  go.SetActive(true);
  // Only components on the object itself are reset, not those on its children. IResetable is
  // separate from Component, hence the dynamic_cast. The object is already switched on when
  // OnReset runs.
  for (engine::Component* c : go.components()) {
    if (auto* resetable = dynamic_cast<IResetable*>(c)) resetable->OnReset();
  }
}

void GameObjectPool::CollectObject(engine::GameObject& go, float delay) {
  if (delay == 0) {
    go.SetActive(false);
    return;
  }
  // The routine is started on the pool rather than on the object being collected. It holds a Ref,
  // so an object destroyed during the wait is noticed and skipped.
  engine::StartRoutine(*this, CollectObjectDelay(engine::Ref<engine::GameObject>(&go), delay));
}

engine::Routine GameObjectPool::CollectObjectDelay(engine::Ref<engine::GameObject> go, float delay) {
  co_await engine::WaitForSeconds{delay};
  if (go) go->SetActive(false);
}

// Uses find so that asking about an unknown key does not create an empty list. The pointer leads
// into the cache itself: adding other keys leaves it valid, but Init's clear does not.
std::vector<engine::Ref<engine::GameObject>>* GameObjectPool::GetListWithType(const std::string& type) {
  auto it = cache.find(type);
  return it == cache.end() ? nullptr : &it->second;
}

}  // namespace Common
