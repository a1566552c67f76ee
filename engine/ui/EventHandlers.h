// The handler interfaces of the event system: a component receives an event by implementing its
// interface. UI events bubble — the event system calls the nearest object, from the hit element up
// through its ancestors, that has an active, enabled component implementing the interface, and calls
// every such component on that object (in component order). Enter and exit are the exception: they go
// to every object from the element up to (not including) the one the pointer was already inside.
//
//   class Knob : public Behaviour, public IPointerDownHandler, public IDragHandler {
//     void OnPointerDown(PointerEventData& e) override { ... }
//     void OnDrag(PointerEventData& e) override { rect->set_anchoredPosition(rect->anchoredPosition() +
//     e.delta / scale); }
//   };
//
// The order for one pointer in one frame: a press sends enter (the pointer arrived), down, then
// initialize-potential-drag to the drag's receiver; a release sends up, click (when the release is over
// the object that took the press and no drag took it away), end drag; movement sends exit and enter,
// then begin drag (once the pointer has moved the drag threshold from the press) and drag. When a drag
// begins and its receiver is not the object that took the press (a button inside a scroll view), the
// press is cancelled: that object gets up at once and no click.
//
// IWorldPointerHandler receives the 3D pointer events: a press on the object's collider, a hold every
// later frame while the pointer stays down, and the release — all three to the object that took the
// press, wherever the pointer has moved. Only components on the hit object itself receive them (no
// bubbling), and only active, enabled ones.
#pragma once

#include "engine/ui/PointerEventData.h"

namespace engine {

class IPointerEnterHandler {
 public:
  virtual ~IPointerEnterHandler() = default;
  virtual void OnPointerEnter(PointerEventData& eventData) = 0;
};

class IPointerExitHandler {
 public:
  virtual ~IPointerExitHandler() = default;
  virtual void OnPointerExit(PointerEventData& eventData) = 0;
};

class IPointerDownHandler {
 public:
  virtual ~IPointerDownHandler() = default;
  virtual void OnPointerDown(PointerEventData& eventData) = 0;
};

class IPointerUpHandler {
 public:
  virtual ~IPointerUpHandler() = default;
  virtual void OnPointerUp(PointerEventData& eventData) = 0;
};

class IPointerClickHandler {
 public:
  virtual ~IPointerClickHandler() = default;
  virtual void OnPointerClick(PointerEventData& eventData) = 0;
};

class IInitializePotentialDragHandler {
 public:
  virtual ~IInitializePotentialDragHandler() = default;
  virtual void OnInitializePotentialDrag(PointerEventData& eventData) = 0;
};

class IBeginDragHandler {
 public:
  virtual ~IBeginDragHandler() = default;
  virtual void OnBeginDrag(PointerEventData& eventData) = 0;
};

class IDragHandler {
 public:
  virtual ~IDragHandler() = default;
  virtual void OnDrag(PointerEventData& eventData) = 0;
};

class IEndDragHandler {
 public:
  virtual ~IEndDragHandler() = default;
  virtual void OnEndDrag(PointerEventData& eventData) = 0;
};

// Selection: the event system's one selected object (the focused input field, the last pressed control).
class ISelectHandler {
 public:
  virtual ~ISelectHandler() = default;
  virtual void OnSelect(BaseEventData& eventData) = 0;
};

class IDeselectHandler {
 public:
  virtual ~IDeselectHandler() = default;
  virtual void OnDeselect(BaseEventData& eventData) = 0;
};

class IWorldPointerHandler {
 public:
  virtual ~IWorldPointerHandler() = default;
  virtual void OnWorldPointerDown(const WorldPointerEvent&) {}
  virtual void OnWorldPointerHold(const WorldPointerEvent&) {}
  virtual void OnWorldPointerUp(const WorldPointerEvent&) {}
};

}  // namespace engine
