#include "engine/scene/World.h"

#include <algorithm>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/base/Log.h"
#include "engine/reflect/Context.h"
#include "engine/reflect/Type.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace engine {

namespace {

// A failure in one component's callback is logged and the frame goes on, as a player would expect.
template <class F>
void Guard(Component& c, const char* callback, F&& f) {
  try {
    f();
  } catch (const std::exception& e) {
    Debug::LogException(std::string(callback) + " of " + c.GetType().name + " on \"" + c.gameObject().name() +
                        "\": " + e.what());
  }
}

void PreOrder(GameObject* object, std::vector<GameObject*>& out) {
  out.push_back(object);
  for (size_t i = 0; i < object->childCount(); ++i)
    PreOrder(object->child(i), out);
}

}  // namespace

World::World()
    : active_(std::make_unique<Scene>("Untitled", -1)),
      persistent_(std::make_unique<Scene>("DontDestroyOnLoad", -1)) {}

World& World::Get() {
  // Never destroyed: objects must not run callbacks during static destruction.
  static World* world = new World();
  return *world;
}

void World::Reset() {
  World& w = Get();
  // A destroy callback may create objects anywhere, even in a scene already emptied: repeat until a pass
  // over the persistent scene finds nothing, which leaves the fresh active scene empty as well.
  do {
    w.ReplaceActiveScene("Untitled", -1);
  } while (w.DestroyRoots(*w.persistent_));
  w.pending_destroy_.clear();
  w.EndOfFrame();
}

Scene& World::ReplaceActiveScene(std::string name, int build_index) {
  DestroyRoots(*active_);
  dead_scenes_.push_back(std::move(active_));
  active_ = std::make_unique<Scene>(std::move(name), build_index);
  return *active_;
}

bool World::DestroyRoots(Scene& scene) {
  // Objects created by the destroy callbacks in this scene go too, or they would outlive their scene.
  // Roots whose destruction is already under way further up the stack finish there.
  bool destroyed = false;
  for (;;) {
    bool any = false;
    for (GameObject* root : scene.roots()) {
      if (root->destroying_) continue;
      DestroyNow(*root);
      any = true;
    }
    if (!any) return destroyed;
    destroyed = true;
  }
}

void World::DontDestroyOnLoad(GameObject& object) {
  if (object.parent() || object.scene() == persistent_.get()) return;
  Scene* scene = object.scene();
  if (!scene) return;
  persistent_->AddRoot(scene->RemoveRoot(object));
}

GameObject& World::Spawn(std::unique_ptr<GameObject> root, Scene* scene, Transform* parent) {
  if (!root) throw std::invalid_argument("nothing to spawn");
  if (root->parent_ || root->scene_) throw std::logic_error(root->name() + " is not a template");
  GameObject* object = root.get();
  if (parent) {
    GameObject& p = parent->gameObject();
    if (!p.IsAlive()) {
      throw std::invalid_argument("cannot spawn " + object->name() + " under " + p.name() +
                                  ": it is destroyed");
    }
    object->LinkParent(&p);
    object->transform().Reparented();
    p.children_.push_back(std::move(root));
  } else {
    (scene ? *scene : *active_).AddRoot(std::move(root));
  }
  // Under a template the object becomes part of that template: it stays out of the frame loop, or its
  // components would be left behind there when the template goes (and run twice once it is spawned).
  if (!object->scene()) return *object;
  std::vector<GameObject*> subtree;
  PreOrder(object, subtree);
  for (GameObject* go : subtree) {
    for (const auto& c : go->components_)
      Register(*c);
  }
  if (object->activeInHierarchy()) object->NotifyActiveChanged(true);
  return *object;
}

void World::SpawnAll(std::vector<std::unique_ptr<GameObject>> roots, Scene& scene) {
  std::vector<Ref<GameObject>> placed;
  for (auto& root : roots) {
    GameObject& object = scene.AddRoot(std::move(root));
    placed.emplace_back(&object);
    std::vector<GameObject*> subtree;
    PreOrder(&object, subtree);
    for (GameObject* go : subtree) {
      for (const auto& c : go->components_)
        Register(*c);
    }
  }
  for (const Ref<GameObject>& object : placed) {
    if (object && object->activeInHierarchy()) object->NotifyActiveChanged(true);
  }
}

void World::Register(Component& component) {
  components_.push_back(&component);
}

// --- destruction ---

void World::Destroy(Object* object) {
  if (!object || !object->IsAlive()) return;
  if (dynamic_cast<GameObject*>(object) || dynamic_cast<Component*>(object)) {
    Get().pending_destroy_.emplace_back(object);
  }
}

void World::DestroyImmediate(Object* object) {
  if (!object || !object->IsAlive()) return;
  if (auto* go = dynamic_cast<GameObject*>(object)) {
    Get().DestroyNow(*go);
  } else if (auto* c = dynamic_cast<Component*>(object)) {
    Get().DestroyNow(*c);
  }
}

void World::DestroyNow(GameObject& object) {
  if (!object.IsAlive() || object.destroying_) return;
  if (!object.parent_ && !object.scene_) return;  // a template's root belongs to its asset

  // OnDisable for everything that is enabled, then OnDestroy for everything that woke, in hierarchy order.
  // Nothing wakes on an object that is being destroyed and nothing can be moved in or out of it, but a
  // callback may spawn a new object under it: that one gets its own OnDisable and OnDestroy in another
  // pass, so every object that goes has had its last callbacks and nothing survives its memory.
  std::vector<GameObject*> subtree;
  for (;;) {
    subtree.clear();
    PreOrder(&object, subtree);
    bool newcomers = false;
    for (GameObject* go : subtree) {
      newcomers = newcomers || !go->destroying_;
      go->destroying_ = true;
    }
    if (!newcomers) break;
    for (GameObject* go : subtree) {
      for (Component* c : go->components()) {
        if (c->enable_notified_) {
          c->enable_notified_ = false;
          c->OnDisable();
        }
      }
    }
    for (GameObject* go : subtree) {
      for (Component* c : go->components()) {
        if (c->awoken_ && !c->destroy_notified_) {
          c->destroy_notified_ = true;
          c->OnDestroy();
        }
      }
    }
  }

  // Detach from the owner (a callback may already have moved it).
  std::unique_ptr<GameObject> owned;
  if (GameObject* parent = object.parent_) {
    auto& siblings = parent->children_;
    auto it =
        std::find_if(siblings.begin(), siblings.end(), [&](const auto& c) { return c.get() == &object; });
    if (it != siblings.end()) {
      owned = std::move(*it);
      siblings.erase(it);
    }
    object.LinkParent(nullptr);
    object.transform().Reparented();
  } else if (Scene* scene = object.scene_) {
    owned = scene->RemoveRoot(object);
  }
  for (GameObject* go : subtree) {
    for (const auto& c : go->components_)
      c->MarkDead();
    go->MarkDead();
  }
  if (owned) Graveyard(std::move(owned));
}

void World::DestroyNow(Component& component) {
  if (!component.IsAlive()) return;
  GameObject& owner = component.gameObject();
  if (&component == &owner.transform()) {
    DestroyNow(owner);  // a Transform goes only with its object
    return;
  }
  if (component.dying_) return;  // its callbacks are running further up the stack
  component.dying_ = true;
  if (component.enable_notified_) {
    component.enable_notified_ = false;
    component.OnDisable();
  }
  if (component.awoken_ && !component.destroy_notified_) {
    component.destroy_notified_ = true;
    component.OnDestroy();
  }
  auto& list = owner.components_;
  auto it = std::find_if(list.begin(), list.end(), [&](const auto& c) { return c.get() == &component; });
  if (it == list.end()) return;
  std::unique_ptr<Component> owned = std::move(*it);
  list.erase(it);
  ++owner.components_version_;
  ++GameObject::all_components_version_;
  owned->MarkDead();
  Graveyard(std::move(owned));
}

void World::Graveyard(std::unique_ptr<GameObject> object) {
  dead_objects_.push_back(std::move(object));
}
void World::Graveyard(std::unique_ptr<Component> component) {
  dead_components_.push_back(std::move(component));
}

// --- frame steps ---

void World::RunStart() {
  // New components created by a Start are started in the same pass (the list grows under the index).
  for (size_t i = 0; i < components_.size(); ++i) {
    Component* c = components_[i];
    if (!c->IsAlive() || c->started_ || !c->enable_notified_) continue;
    c->started_ = true;
    Guard(*c, "Start", [c] { c->Start(); });
  }
}

template <class F>
void World::ForEachRunnable(F&& f) {
  // Components added during the pass have not started yet and are skipped until after their Start.
  const size_t count = components_.size();
  for (size_t i = 0; i < count; ++i) {
    Component* c = components_[i];
    if (c->IsAlive() && c->started_ && c->enable_notified_) f(*c);
  }
}

void World::RunFixedUpdate() {
  ForEachRunnable([](Component& c) { Guard(c, "FixedUpdate", [&c] { c.FixedUpdate(); }); });
}
void World::RunUpdate() {
  ForEachRunnable([](Component& c) { Guard(c, "Update", [&c] { c.Update(); }); });
}
void World::RunLateUpdate() {
  ForEachRunnable([](Component& c) { Guard(c, "LateUpdate", [&c] { c.LateUpdate(); }); });
}

void World::EndOfFrame() {
  // A destroy callback may ask for more destroys; they happen in this same step.
  while (!pending_destroy_.empty()) {
    std::vector<Ref<Object>> pending = std::move(pending_destroy_);
    pending_destroy_.clear();
    for (const Ref<Object>& ref : pending)
      DestroyImmediate(ref.get());
  }
  std::erase_if(components_, [](Component* c) { return !c->IsAlive(); });
  dead_components_.clear();
  dead_objects_.clear();
  dead_scenes_.clear();
}

// --- lookups ---

std::vector<GameObject*> World::Roots() const {
  std::vector<GameObject*> out = active_->roots();
  for (GameObject* r : persistent_->roots())
    out.push_back(r);
  return out;
}

std::vector<GameObject*> World::AllObjects() const {
  std::vector<GameObject*> out;
  for (GameObject* root : Roots())
    PreOrder(root, out);
  return out;
}

GameObject* World::FindPath(std::string_view path) const {
  while (!path.empty() && path.front() == '/')
    path.remove_prefix(1);
  const size_t slash = path.find('/');
  const std::string_view first = path.substr(0, slash);
  for (GameObject* root : Roots()) {
    if (root->name() != first) continue;
    // The first root of that name, as at every later step.
    if (slash == std::string_view::npos) return root;
    Transform* t = root->transform().Find(path.substr(slash + 1));
    return t ? &t->gameObject() : nullptr;
  }
  return nullptr;
}

GameObject* World::Find(std::string_view name_or_path) const {
  if (name_or_path.find('/') != std::string_view::npos) {
    GameObject* go = FindPath(name_or_path);
    return go && go->activeInHierarchy() ? go : nullptr;
  }
  for (GameObject* go : AllObjects()) {
    if (go->name() == name_or_path && go->activeInHierarchy()) return go;
  }
  return nullptr;
}

GameObject* World::FindWithTag(std::string_view tag) const {
  for (GameObject* go : AllObjects()) {
    if (go->tag() == tag && go->activeInHierarchy()) return go;
  }
  return nullptr;
}

std::vector<GameObject*> World::FindGameObjectsWithTag(std::string_view tag) const {
  std::vector<GameObject*> out;
  for (GameObject* go : AllObjects()) {
    if (go->tag() == tag && go->activeInHierarchy()) out.push_back(go);
  }
  return out;
}

Component* World::FindObjectOfType(const TypeInfo& type, bool include_inactive) const {
  for (Component* c : components_) {
    if (c->IsAlive() && c->GetType().IsA(type) && (include_inactive || c->gameObject().activeInHierarchy()))
      return c;
  }
  return nullptr;
}

std::vector<Component*> World::FindObjectsOfType(const TypeInfo& type, bool include_inactive) const {
  std::vector<Component*> out;
  for (Component* c : components_) {
    if (c->IsAlive() && c->GetType().IsA(type) && (include_inactive || c->gameObject().activeInHierarchy())) {
      out.push_back(c);
    }
  }
  return out;
}

bool World::SendMessage(std::string_view object_name, std::string_view method, const std::string& text) {
  GameObject* target = Find(object_name);
  if (!target) return false;
  for (Component* c : target->components()) {
    const MethodInfo* with_text = nullptr;
    const MethodInfo* without = nullptr;
    for (const MethodInfo* m : c->GetType().FindMethods(method)) {
      if (m->arity == 1 && !with_text) with_text = m;
      if (m->arity == 0 && !without) without = m;
    }
    if (!with_text && !without) continue;
    ImmediateContext ctx;
    Object* self = c;
    if (with_text) {
      with_text->invoke(self, Json::array({text}), ctx);
    } else {
      without->invoke(self, Json::array(), ctx);
    }
    return true;
  }
  return false;
}

}  // namespace engine
