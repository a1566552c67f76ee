// EventSystem: turns the pointers of each frame into UI events on the elements under them, and presses
// that hit no UI into 3D pointer events on the object under them. It runs at step 5 of the frame (after
// input and the fixed steps, before Update); UI::Install() adds the hook.
//
// Each frame, pointer by pointer in id order: the canvases are laid out, the front-most graphic under
// the pointer is found (GraphicRaycaster.h), and the handlers of EventHandlers.h are called — enter and
// exit as the pointer moves between elements, down on a press, up and click on the release, begin drag /
// drag / end drag once it has moved pixelDragThreshold from the press. A press on the same object as
// the previous press, less than kClickWindow seconds of real time after it, continues the click count
// (PointerEventData::clickCount: 2 for a double click); any other press starts it again at 1, and so
// does one exactly kClickWindow later (18 frames at 60 per second), whatever the rounding of the clock.
// A pointer that vanishes without a release (the input was reset) ends its press: up and end drag, no
// click.
//
// The mouse (pointer 0 when it is not a finger) keeps hovering after a release, so enter and exit
// follow the cursor; a finger's release exits everything it was over. Pressing anything that is not
// (inside) a selectable object clears the selection; Selectable selects itself on a press.
//
// 3D pointer events, after the UI events: a pointer press that hit no UI element casts a ray from the
// main camera through the pointer, asks the world raycaster what it hits (the physics supplies it:
//   EventSystem::SetWorldRaycaster([](const Ray& ray) -> Object* { ... return hit_collider; });
// a component, whose object is taken, or a game object), and sends OnWorldPointerDown to that object's
// IWorldPointerHandler components; every later frame while the pointer stays down it sends
// OnWorldPointerHold, and on the release OnWorldPointerUp — to the same object wherever the pointer has
// moved. Every pointer id takes part; handlers that only follow one finger check pointerId. With no
// raycaster or no main camera there are no 3D events.
//
// Handlers that throw are reported in the engine log; the others still run.
// Main thread only. Not here: keyboard or gamepad navigation between controls, scroll wheels, drop
// targets.
#pragma once

#include <exception>
#include <functional>
#include <string>
#include <vector>

#include "engine/ui/EventHandlers.h"

namespace engine {

namespace detail {
void ReportHandlerFailure(const Object& handler, const char* what);
}  // namespace detail

class EventSystem {
 public:
  // Presses on the same object this close together (real seconds) count as one multi-click.
  static constexpr double kClickWindow = 0.3;
  // At the reference resolution; scaled by the pressed element's canvas scale factor.
  static constexpr float kDefaultDragThreshold = 10.0f;

  // Step 5 of the frame.
  static void Update();
  // Forgets every pointer, the selection, the raycaster and the settings (tests).
  static void Reset();

  // Whether the pointer is over a UI element (any graphic that takes raycasts), as of this frame's
  // event step. -1 means the mouse, which is pointer 0.
  static bool IsPointerOverGameObject(int pointerId = -1);
  // The pointer's event data, or null when the event system has not seen that pointer.
  static const PointerEventData* GetPointerEventData(int pointerId);

  // --- selection ---
  static GameObject* currentSelectedGameObject();
  // Sends OnDeselect to the old selection and OnSelect to the new one. Ignored (with a warning) from
  // inside another select or deselect handler.
  static void SetSelectedGameObject(GameObject* object);

  // --- settings ---
  static float pixelDragThreshold();
  static void SetPixelDragThreshold(float pixels);

  // --- 3D pointer events ---
  static void SetWorldRaycaster(std::function<Object*(const Ray&)> raycaster);
  // Whether a press over a UI element is kept from the 3D objects behind it (the default).
  static void SetWorldEventsBlockedByUI(bool blocked);
  // The object a pointer's 3D press went to, while that pointer is down.
  static GameObject* WorldPressTarget(int pointerId);

  // --- hit tests and dispatch, for controls that forward or synthesize events ---
  // Lays out every canvas and hit-tests the point: the front-most result (invalid when nothing).
  static RaycastResult Raycast(const Vector2& screen);
  static std::vector<RaycastResult> RaycastAll(const Vector2& screen);

  // Calls `fn` on every active, enabled component of `target` that implements H. True if there was one.
  template <class H, class E, class D>
  static bool Execute(GameObject* target, D& data, void (H::*fn)(E&));
  // The first of `start` and its ancestors with such a component.
  template <class H>
  static GameObject* GetEventHandler(GameObject* start);
  // Execute on GetEventHandler(start); returns the object that handled it, or null.
  template <class H, class E, class D>
  static GameObject* ExecuteHierarchy(GameObject* start, D& data, void (H::*fn)(E&));

 private:
  template <class H>
  static bool CanHandle(const GameObject& object);
};

template <class H>
bool EventSystem::CanHandle(const GameObject& object) {
  if (!object.IsAlive()) return false;
  for (Component* c : object.components()) {
    if (dynamic_cast<H*>(c) && c->isActiveAndEnabled()) return true;
  }
  return false;
}

template <class H, class E, class D>
bool EventSystem::Execute(GameObject* target, D& data, void (H::*fn)(E&)) {
  if (!target || !target->IsAlive()) return false;
  bool handled = false;
  // A copy: handlers may add or destroy components.
  for (Component* c : target->components()) {
    H* handler = dynamic_cast<H*>(c);
    if (!handler || !c->IsAlive() || !c->isActiveAndEnabled()) continue;
    handled = true;
    try {
      (handler->*fn)(data);
    } catch (const std::exception& e) {
      detail::ReportHandlerFailure(*c, e.what());
    } catch (...) {
      detail::ReportHandlerFailure(*c, "unknown exception");
    }
  }
  return handled;
}

template <class H>
GameObject* EventSystem::GetEventHandler(GameObject* start) {
  for (GameObject* go = start; go; go = go->parent()) {
    if (CanHandle<H>(*go)) return go;
  }
  return nullptr;
}

template <class H, class E, class D>
GameObject* EventSystem::ExecuteHierarchy(GameObject* start, D& data, void (H::*fn)(E&)) {
  GameObject* handler = GetEventHandler<H>(start);
  if (handler) Execute<H>(handler, data, fn);
  return handler;
}

}  // namespace engine
