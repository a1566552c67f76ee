// PointerEventData: what the event system tells UI handlers about one pointer — where it is, what it
// pressed, what it drags, how many clicks in a row — and WorldPointerEvent, its counterpart for presses
// on 3D colliders.
//
// One PointerEventData lives per pointer id for as long as the event system runs, so a handler sees the
// same object from the press to the release; handlers read it and may change the drag switches
// (useDragThreshold, in an initialize-potential-drag handler). Object references are weak (Ref): a
// pressed object that is destroyed reads as null.
#pragma once

#include <vector>

#include "engine/base/Math.h"
#include "engine/render/Ray.h"
#include "engine/scene/GameObject.h"

namespace engine {

class Camera;
class Graphic;

// What a pointer hit on the UI: the front-most graphic's object.
struct RaycastResult {
  Ref<GameObject> gameObject;
  Ref<Graphic> graphic;
  Vector2 screenPosition{0, 0};
  bool isValid() const { return static_cast<bool>(gameObject); }
};

// The part every event has: handlers may mark it used (nothing in the toolkit reads the mark).
struct BaseEventData {
  bool used = false;
  void Use() { used = true; }
};

struct PointerEventData : BaseEventData {
  int pointerId = 0;
  bool touch = false;             // a finger rather than the mouse
  Vector2 position{0, 0};         // pixels, origin bottom-left
  Vector2 delta{0, 0};            // since the previous frame
  Vector2 pressPosition{0, 0};    // where the current (or last) press began
  int clickCount = 0;             // presses in a row on the same object, each within kClickWindow
  double clickTime = -1e9;        // real time of the last press
  bool eligibleForClick = false;  // a release now would click (no drag took the press away)
  bool dragging = false;
  bool useDragThreshold = true;  // false: the drag begins with the first movement

  Ref<GameObject> pointerEnter;     // the object under the pointer (the hit graphic's)
  Ref<GameObject> pointerPress;     // the object that took the press (a down or click handler)
  Ref<GameObject> rawPointerPress;  // the object hit at the press, handler or not
  Ref<GameObject> lastPress;        // the object of the previous press
  Ref<GameObject> pointerDrag;      // the object that takes the drag
  RaycastResult pointerCurrentRaycast;
  RaycastResult pointerPressRaycast;
  // The objects the pointer is inside: pointerEnter and its ancestors that received enter.
  std::vector<Ref<GameObject>> hovered;

  bool IsPointerMoving() const { return delta.x != 0 || delta.y != 0; }
};

// A pointer's press, hold or release on a 3D object (see EventSystem.h).
struct WorldPointerEvent {
  int pointerId = 0;
  Vector2 position{0, 0};       // pixels, origin bottom-left
  Vector2 delta{0, 0};          // since the previous frame
  Vector2 pressPosition{0, 0};  // where the press began
  Ray ray;                      // from `camera` through `position`
  Ref<GameObject> target;       // the object that took the press
  Ref<Object> hit;              // what the raycaster returned at the press (a collider, say)
  // The main camera when the event was made; null when there was none, and `ray` is then unset. Handlers
  // that need what lies under the pointer cast along `ray` rather than making a ray of their own.
  Ref<Camera> camera;
  // On release: whether the pointer is still over `target` (always false when no raycaster or camera).
  bool releasedOverTarget = false;
};

}  // namespace engine
