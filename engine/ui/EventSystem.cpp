#include "engine/ui/EventSystem.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>

#include "engine/base/Log.h"
#include "engine/platform/Input.h"
#include "engine/reflect/Type.h"
#include "engine/scene/RectTransform.h"
#include "engine/time/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/RectLayout.h"
#include "engine/ui/UI.h"
#include "engine/ui/WorldPointerEvents.h"

namespace engine {

namespace detail {

void ReportHandlerFailure(const Object& handler, const char* what) {
  Debug::LogException("UI event handler " + handler.GetType().name + " on \"" + handler.name() +
                      "\": " + what);
}

}  // namespace detail

namespace {

struct PointerRecord {
  PointerEventData data;
  float threshold_pixels = EventSystem::kDefaultDragThreshold;
};

struct EventSystemState {
  // Shared pointers: a handler that resets the event system must not pull the data from under the
  // handlers still running for it.
  std::map<int, std::shared_ptr<PointerRecord>> pointers;
  Ref<GameObject> selected;
  bool selecting = false;
  float drag_threshold = EventSystem::kDefaultDragThreshold;
  bool mouse_present = false;  // a mouse has been seen: pointer 0 hovers between presses
  bool have_mouse_position = false;
  Vector2 last_mouse_position{0, 0};
};

EventSystemState& GetEventSystemState() {
  static EventSystemState s;
  return s;
}

std::shared_ptr<PointerRecord> Record(int id) {
  auto& slot = GetEventSystemState().pointers[id];
  if (!slot) {
    slot = std::make_shared<PointerRecord>();
    slot->data.pointerId = id;
  }
  return slot;
}

GameObject* CommonRoot(GameObject* a, GameObject* b) {
  for (GameObject* x = a; x; x = x->parent()) {
    for (GameObject* y = b; y; y = y->parent()) {
      if (x == y) return x;
    }
  }
  return nullptr;
}

void RemoveHovered(PointerEventData& d, const GameObject* object) {
  std::erase_if(d.hovered, [object](const Ref<GameObject>& h) { return !h || h.get() == object; });
}

// Exit from the elements the pointer left and enter into the ones it reached; the objects above both
// (the common ancestors) hear nothing.
void HandleExitAndEnter(PointerEventData& d, GameObject* target) {
  GameObject* old = d.pointerEnter.get();
  if (!target || !old) {
    const std::vector<Ref<GameObject>> hovered = d.hovered;
    d.hovered.clear();
    for (const Ref<GameObject>& h : hovered)
      EventSystem::Execute<IPointerExitHandler>(h.get(), d, &IPointerExitHandler::OnPointerExit);
    if (!target) {
      d.pointerEnter = nullptr;
      return;
    }
  }
  if (old == target) return;
  GameObject* common = old ? CommonRoot(old, target) : nullptr;
  for (GameObject* go = old; go && go != common; go = go->parent()) {
    RemoveHovered(d, go);
    EventSystem::Execute<IPointerExitHandler>(go, d, &IPointerExitHandler::OnPointerExit);
  }
  d.pointerEnter = target;
  for (GameObject* go = target; go && go != common; go = go->parent()) {
    d.hovered.push_back(Ref<GameObject>(go));
    EventSystem::Execute<IPointerEnterHandler>(go, d, &IPointerEnterHandler::OnPointerEnter);
  }
}

void DeselectIfSelectionChanged(GameObject* target) {
  GameObject* selectable = EventSystem::GetEventHandler<ISelectHandler>(target);
  if (selectable != GetEventSystemState().selected.get()) EventSystem::SetSelectedGameObject(nullptr);
}

float DragThresholdFor(GameObject* target) {
  const float base = GetEventSystemState().drag_threshold;
  const Canvas* canvas = target ? Canvas::RootOf(*target) : nullptr;
  return canvas ? base * canvas->scaleFactor() : base;
}

void Press(PointerRecord& rec, GameObject* target) {
  PointerEventData& d = rec.data;
  d.eligibleForClick = true;
  d.delta = {0, 0};
  d.dragging = false;
  d.useDragThreshold = true;
  d.pressPosition = d.position;
  d.pointerPressRaycast = d.pointerCurrentRaycast;
  DeselectIfSelectionChanged(target);
  // A finger arrives with its press: it enters before it presses.
  if (d.pointerEnter.get() != target) HandleExitAndEnter(d, target);

  // The object that takes the press: the nearest with a down handler, else the nearest that clicks.
  GameObject* pressed = EventSystem::GetEventHandler<IPointerDownHandler>(target);
  if (!pressed) pressed = EventSystem::GetEventHandler<IPointerClickHandler>(target);
  // "Within the window" allows for the rounding of summed frame deltas, as every clock wait does: a
  // press exactly 0.3 s after the previous one starts a new count.
  const double now = Time::realClock();
  if (pressed && pressed == d.lastPress.get() &&
      now - d.clickTime < EventSystem::kClickWindow - Time::kDueMargin) {
    ++d.clickCount;
  } else {
    d.clickCount = 1;
  }
  d.clickTime = now;
  d.lastPress = pressed;
  d.pointerPress = pressed;
  d.rawPointerPress = target;
  rec.threshold_pixels = DragThresholdFor(target);
  EventSystem::Execute<IPointerDownHandler>(pressed, d, &IPointerDownHandler::OnPointerDown);

  d.pointerDrag = EventSystem::GetEventHandler<IDragHandler>(target);
  EventSystem::Execute<IInitializePotentialDragHandler>(
      d.pointerDrag.get(), d, &IInitializePotentialDragHandler::OnInitializePotentialDrag);
}

// The press ends: up, click when released over what took it, end of the drag. `target` is null for a
// pointer that vanished (no click then).
void Release(PointerRecord& rec, GameObject* target, bool hovers) {
  PointerEventData& d = rec.data;
  GameObject* pressed = d.pointerPress.get();
  EventSystem::Execute<IPointerUpHandler>(pressed, d, &IPointerUpHandler::OnPointerUp);
  GameObject* clicker = EventSystem::GetEventHandler<IPointerClickHandler>(target);
  if (pressed && pressed == clicker && d.eligibleForClick)
    EventSystem::Execute<IPointerClickHandler>(pressed, d, &IPointerClickHandler::OnPointerClick);
  if (d.dragging) EventSystem::Execute<IEndDragHandler>(d.pointerDrag.get(), d, &IEndDragHandler::OnEndDrag);
  d.eligibleForClick = false;
  d.pointerPress = nullptr;
  d.rawPointerPress = nullptr;
  d.dragging = false;
  d.pointerDrag = nullptr;
  if (hovers) {
    // The cursor stays: refresh enter and exit from scratch, as the press may have changed the scene.
    if (d.pointerEnter.get() != target) {
      HandleExitAndEnter(d, nullptr);
      HandleExitAndEnter(d, target);
    }
  } else {
    HandleExitAndEnter(d, nullptr);
  }
}

void Drag(PointerRecord& rec) {
  PointerEventData& d = rec.data;
  if (!d.pointerDrag || !d.IsPointerMoving()) return;
  if (!d.dragging) {
    const Vector2 moved = d.position - d.pressPosition;
    const float t = rec.threshold_pixels;
    if (d.useDragThreshold && glm::dot(moved, moved) < t * t) return;
    EventSystem::Execute<IBeginDragHandler>(d.pointerDrag.get(), d, &IBeginDragHandler::OnBeginDrag);
    d.dragging = true;
  }
  // The drag takes the press away from a different object (a button inside a scroll view): it hears
  // up now and never clicks.
  if (d.pointerPress.get() != d.pointerDrag.get()) {
    EventSystem::Execute<IPointerUpHandler>(d.pointerPress.get(), d, &IPointerUpHandler::OnPointerUp);
    d.eligibleForClick = false;
    d.pointerPress = nullptr;
    d.rawPointerPress = nullptr;
  }
  EventSystem::Execute<IDragHandler>(d.pointerDrag.get(), d, &IDragHandler::OnDrag);
}

bool IsPresent(const std::vector<Pointer>& pointers, int id) {
  return std::any_of(pointers.begin(), pointers.end(), [id](const Pointer& p) { return p.id == id; });
}

}  // namespace

void EventSystem::Update() {
  EventSystemState& s = GetEventSystemState();
  UI::SyncLayout();
  // A copy: a handler may reset the input.
  const std::vector<Pointer> pointers = Input::pointers();

  // Pointers that vanished without a release (input was reset) end their press without a click.
  std::vector<int> known;
  for (const auto& [id, rec] : s.pointers)
    known.push_back(id);
  for (int id : known) {
    if (IsPresent(pointers, id)) continue;
    const auto it = s.pointers.find(id);
    if (it == s.pointers.end()) continue;
    const std::shared_ptr<PointerRecord> rec = it->second;
    const bool hovering_mouse = id == 0 && s.mouse_present;
    const bool pressed = rec->data.pointerPress || rec->data.pointerDrag || rec->data.dragging;
    // The mouse keeps hovering (the hover pass below enters again); a finger is gone.
    if (pressed || (!hovering_mouse && rec->data.pointerEnter)) Release(*rec, nullptr, hovering_mouse);
  }

  for (const Pointer& p : pointers) {
    const std::shared_ptr<PointerRecord> rec = Record(p.id);
    PointerEventData& d = rec->data;
    if (p.id == 0) s.mouse_present = !p.touch;
    d.used = false;
    d.touch = p.touch;
    d.position = p.position;
    d.delta = p.delta;
    d.pointerCurrentRaycast = GraphicRaycaster::Raycast(p.position);
    GameObject* target = d.pointerCurrentRaycast.gameObject.get();
    if (p.phase == PointerPhase::Down) Press(*rec, target);
    if (p.phase == PointerPhase::Up) {
      Release(*rec, target, p.id == 0 && !p.touch);
    } else {
      HandleExitAndEnter(d, target);
      Drag(*rec);
    }
  }

  // The mouse between presses: enter and exit follow the cursor once a mouse has shown itself.
  const Vector2 mouse = Input::mousePosition();
  if (!IsPresent(pointers, 0)) {
    if (s.have_mouse_position && mouse != s.last_mouse_position) s.mouse_present = true;
    if (s.mouse_present) {
      const std::shared_ptr<PointerRecord> rec = Record(0);
      PointerEventData& d = rec->data;
      d.used = false;
      d.touch = false;
      d.delta = mouse - d.position;
      d.position = mouse;
      d.pointerCurrentRaycast = GraphicRaycaster::Raycast(mouse);
      HandleExitAndEnter(d, d.pointerCurrentRaycast.gameObject.get());
    }
  }
  s.last_mouse_position = mouse;
  s.have_mouse_position = true;

  WorldPointerEvents::Process(pointers, [](int id) {
    const PointerEventData* d = GetPointerEventData(id);
    return d && d->pointerCurrentRaycast.isValid();
  });
}

void EventSystem::Reset() {
  GetEventSystemState() = EventSystemState{};
  WorldPointerEvents::Reset();
}

bool EventSystem::IsPointerOverGameObject(int pointerId) {
  const PointerEventData* d = GetPointerEventData(pointerId < 0 ? 0 : pointerId);
  return d && d->pointerEnter;
}

const PointerEventData* EventSystem::GetPointerEventData(int pointerId) {
  const auto it = GetEventSystemState().pointers.find(pointerId);
  return it == GetEventSystemState().pointers.end() ? nullptr : &it->second->data;
}

GameObject* EventSystem::currentSelectedGameObject() {
  return GetEventSystemState().selected.get();
}

void EventSystem::SetSelectedGameObject(GameObject* object) {
  EventSystemState& s = GetEventSystemState();
  if (s.selecting) {
    Debug::LogWarning("EventSystem: selection changed from inside a select or deselect handler; ignored");
    return;
  }
  if (object == s.selected.get()) return;
  s.selecting = true;
  BaseEventData e;
  GameObject* old = s.selected.get();
  Execute<IDeselectHandler>(old, e, &IDeselectHandler::OnDeselect);
  s.selected = object;
  Execute<ISelectHandler>(object, e, &ISelectHandler::OnSelect);
  s.selecting = false;
}

float EventSystem::pixelDragThreshold() {
  return GetEventSystemState().drag_threshold;
}

void EventSystem::SetPixelDragThreshold(float pixels) {
  GetEventSystemState().drag_threshold =
      std::isfinite(pixels) && pixels >= 0 ? pixels : kDefaultDragThreshold;
}

RaycastResult EventSystem::Raycast(const Vector2& screen) {
  UI::SyncLayout();
  return GraphicRaycaster::Raycast(screen);
}

std::vector<RaycastResult> EventSystem::RaycastAll(const Vector2& screen) {
  UI::SyncLayout();
  return GraphicRaycaster::RaycastAll(screen);
}

}  // namespace engine
