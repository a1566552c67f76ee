// GameObjectPool: keeps instances of object templates for reuse, grouped under a text key, so short-lived
// effects (the water splash) are not made and destroyed every time. An instance is free when it is not
// active in the hierarchy; handing it out places it, activates it and lets its IResetable components reset.
//
// A key's list only grows, in creation order, and earlier instances are always reused first. One pool
// for the process (a manager singleton), kept across scene loads; the pooled objects themselves are
// ordinary objects of the current scene.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "common/MonoSingleton.h"
#include "engine/base/Math.h"
#include "engine/time/Routine.h"

namespace engine {
class Prefab;
class Transform;
}  // namespace engine

namespace Common {

class GameObjectPool : public MonoSingleton<GameObjectPool> {
  TIPTOE_CLASS(GameObjectPool)

  std::map<std::string, std::vector<engine::Ref<engine::GameObject>>> cache;

  // An instance for `type`, made from `prefab` when none is free: under `parent` (none: the scene root)
  // keeping its world placement, then placed at `pos`/`dir` (relative to the parent when `isLocal`),
  // activated and reset. Its scale is left as it is.
  engine::GameObject& CreateObject(const std::string& type, const engine::Prefab& prefab,
                                   const engine::Vector3& pos, const engine::Quaternion& dir,
                                   engine::Transform* parent, bool isLocal);
  engine::GameObject& CreateObject(const std::string& type, const engine::GameObject& original,
                                   const engine::Vector3& pos, const engine::Quaternion& dir,
                                   engine::Transform* parent, bool isLocal);
  // Gives the object back: deactivated now for a delay of 0, else after `delay` seconds of game time.
  void CollectObject(engine::GameObject& go, float delay = 0);
  // The key's list itself, or none for a key never used.
  std::vector<engine::Ref<engine::GameObject>>* GetListWithType(const std::string& type);

 protected:
  void Init() override { cache.clear(); }

 private:
  engine::GameObject* FindUsableObject(const std::string& type);
  template <class Template>
  engine::GameObject& AddObject(const std::string& type, const Template& original);
  template <class Template>
  engine::GameObject& Create(const std::string& type, const Template& original, const engine::Vector3& pos,
                             const engine::Quaternion& dir, engine::Transform* parent, bool isLocal);
  void UseObject(const engine::Vector3& pos, const engine::Quaternion& dir, engine::GameObject& go,
                 bool isLocal);
  static engine::Routine CollectObjectDelay(engine::Ref<engine::GameObject> go, float delay);
};

}  // namespace Common
