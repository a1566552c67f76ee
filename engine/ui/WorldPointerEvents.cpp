/*
 * Sends presses in the 3D world to the object under the pointer and keeps each press bound to that
 * object until release. Process first releases presses whose pointer has vanished, then handles
 * each pointer by phase: Down raycasts and records a press, Hold and Up look it up by pointer id.
 * Deliver passes the event to the handlers on the target. The raycaster, the UI blocking flag and
 * the open presses share one static state.
 */
#include "engine/ui/WorldPointerEvents.h"

#include <algorithm>
#include <exception>
#include <map>

#include "engine/base/Log.h"
#include "engine/render/Camera.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/EventSystem.h"

namespace engine {

namespace {

using Raycaster = WorldPointerEvents::Raycaster;

// `hit` is what the raycaster returned and `target` the game object that owns it; they differ when
// the hit is a component.
struct WorldPress {
  Ref<GameObject> target;
  Ref<Object> hit;
  Vector2 press_position{0, 0};
};

struct WorldPointerState {
  Raycaster raycaster;
  bool blocked_by_ui = true;
  std::map<int, WorldPress> presses;  // by pointer id
};

WorldPointerState& GetWorldPointerState() {
  static WorldPointerState s;
  return s;
}

GameObject* AsGameObject(Object* o) {
  if (!o || !o->IsAlive()) return nullptr;
  if (auto* go = dynamic_cast<GameObject*>(o)) return go;
  if (auto* c = dynamic_cast<Component*>(o)) return &c->gameObject();
  return nullptr;
}

// What the raycaster hits along the ray through a screen point (null without camera or raycaster).
Object* HitAt(const Vector2& screen, Ray& ray) {
  const Camera* camera = Camera::main();
  if (!camera || !GetWorldPointerState().raycaster) return nullptr;
  ray = camera->ScreenPointToRay(screen);
  // A copy: the raycaster may replace itself.
  const Raycaster raycaster = GetWorldPointerState().raycaster;
  try {
    return raycaster(ray);
  } catch (const std::exception& e) {
    Debug::LogException(std::string("world raycaster: ") + e.what());
  }
  // A raycaster that throws a standard exception counts as a miss.
  return nullptr;
}

enum class WorldEventKind { Down, Hold, Up };

void Deliver(GameObject* target, WorldEventKind kind, const WorldPointerEvent& e) {
  if (!target || !target->IsAlive()) return;
  for (Component* c : target->components()) {
    auto* handler = dynamic_cast<IWorldPointerHandler*>(c);
    // Checked per component just before its call, since an earlier handler may have disabled or
    // destroyed it.
    if (!handler || !c->IsAlive() || !c->isActiveAndEnabled()) continue;
    try {
      switch (kind) {
        case WorldEventKind::Down:
          handler->OnWorldPointerDown(e);
          break;
        case WorldEventKind::Hold:
          handler->OnWorldPointerHold(e);
          break;
        case WorldEventKind::Up:
          handler->OnWorldPointerUp(e);
          break;
      }
    } catch (const std::exception& ex) {
      detail::ReportHandlerFailure(*c, ex.what());
    } catch (...) {
      detail::ReportHandlerFailure(*c, "unknown exception");
    }
  }
}

WorldPointerEvent Event(const Pointer& p, const WorldPress& press) {
  WorldPointerEvent e;
  e.pointerId = p.id;
  e.position = p.position;
  e.delta = p.delta;
  e.pressPosition = press.press_position;
  e.target = press.target;
  e.hit = press.hit;
  // Without a main camera the event still goes out, with its ray and camera left at their
  // defaults.
  if (Camera* camera = Camera::main()) {
    e.ray = camera->ScreenPointToRay(p.position);
    e.camera = camera;
  }
  return e;
}

}  // namespace

void WorldPointerEvents::SetRaycaster(Raycaster raycaster) {
  GetWorldPointerState().raycaster = std::move(raycaster);
}

void WorldPointerEvents::SetBlockedByUI(bool blocked) {
  GetWorldPointerState().blocked_by_ui = blocked;
}

GameObject* WorldPointerEvents::Target(int pointer_id) {
  const auto it = GetWorldPointerState().presses.find(pointer_id);
  return it == GetWorldPointerState().presses.end() ? nullptr : it->second.target.get();
}

// Also drops the raycaster and turns blocking by UI back on; open presses end without a release
// event.
void WorldPointerEvents::Reset() {
  GetWorldPointerState() = WorldPointerState{};
}

void WorldPointerEvents::Process(const std::vector<Pointer>& pointers,
                                 const std::function<bool(int)>& over_ui) {
  WorldPointerState& s = GetWorldPointerState();
  // A pointer that vanished without a release (input was reset): its object still hears the release.
  std::vector<int> gone;
  // Ids are collected first because erasing from the map inside this loop would invalidate its
  // iterator.
  for (const auto& [id, press] : s.presses) {
    if (std::none_of(pointers.begin(), pointers.end(), [id = id](const Pointer& p) { return p.id == id; }))
      gone.push_back(id);
  }
  for (int id : gone) {
    // Copied and erased before delivery, so a handler asking for Target gets null and may change
    // the presses freely.
    const WorldPress press = s.presses[id];
    s.presses.erase(id);
    // The pointer no longer exists, so position, delta and ray keep their defaults and only the
    // press data is filled in.
    WorldPointerEvent e;
    e.pointerId = id;
    e.pressPosition = press.press_position;
    e.target = press.target;
    e.hit = press.hit;
    Deliver(press.target.get(), WorldEventKind::Up, e);
  }

  for (const Pointer& p : pointers) {
    switch (p.phase) {
      case PointerPhase::Down: {
        // A new Down discards any press left under this id, even if the new one is blocked or hits
        // nothing.
        s.presses.erase(p.id);
        if (s.blocked_by_ui && over_ui(p.id)) break;
        Ray ray;
        Object* hit = HitAt(p.position, ray);
        GameObject* target = AsGameObject(hit);
        // With no press recorded, the Held and Up phases of this pointer are ignored, even if it
        // later moves onto an object.
        if (!target) break;
        WorldPress press{Ref<GameObject>(target), Ref<Object>(hit), p.position};
        // Stored before delivery, so Target already answers with this object inside the Down
        // handlers.
        s.presses[p.id] = press;
        Deliver(target, WorldEventKind::Down, Event(p, press));
        break;
      }
      case PointerPhase::Held: {
        const auto it = s.presses.find(p.id);
        if (it == s.presses.end()) break;
        // A copy, as a handler may call Reset and destroy the map entry.
        const WorldPress press = it->second;
        Deliver(press.target.get(), WorldEventKind::Hold, Event(p, press));
        break;
      }
      case PointerPhase::Up: {
        const auto it = s.presses.find(p.id);
        if (it == s.presses.end()) break;
        const WorldPress press = it->second;
        s.presses.erase(it);
        WorldPointerEvent e = Event(p, press);
        Ray ray;
        // Game objects are compared, so another component of the same object still counts. The
        // check on press.target matters: a destroyed target and a miss are both null and would
        // otherwise compare equal.
        e.releasedOverTarget = press.target && AsGameObject(HitAt(p.position, ray)) == press.target.get();
        Deliver(press.target.get(), WorldEventKind::Up, e);
        break;
      }
    }
  }
}

// The public entry points live on EventSystem.
void EventSystem::SetWorldRaycaster(std::function<Object*(const Ray&)> raycaster) {
  WorldPointerEvents::SetRaycaster(std::move(raycaster));
}

void EventSystem::SetWorldEventsBlockedByUI(bool blocked) {
  WorldPointerEvents::SetBlockedByUI(blocked);
}

GameObject* EventSystem::WorldPressTarget(int pointerId) {
  return WorldPointerEvents::Target(pointerId);
}

}  // namespace engine
