/*
 * Keeps a number within a range and mirrors it in the anchors of the fill and handle rectangles.
 * Value writes meet in Set, which clamps, stores, updates the visuals and then notifies if asked.
 * Pointer input takes the same path: UpdateDrag turns a screen point into a fraction of the track,
 * and set_normalizedValue turns that into a value. Pressed and disabled states come from
 * Selectable, whose handlers are called first.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/reflect/Class.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/RectLayout.h"

namespace engine {

// The range first: copying a slider and reading a file (whose keys come in alphabetical order) both set
// the range before the value, so the value is never clamped to a range that is about to change.
TIPTOE_REFLECT(Slider, Selectable) {
  t.field("fillRect", &Slider::fillRect);
  t.field("handleRect", &Slider::handleRect);
  t.property("direction", &Slider::direction, &Slider::set_direction);
  t.property("minValue", &Slider::minValue, &Slider::set_minValue);
  t.property("maxValue", &Slider::maxValue, &Slider::set_maxValue);
  t.property("wholeNumbers", &Slider::wholeNumbers, &Slider::set_wholeNumbers);
  t.property("value", &Slider::value, &Slider::set_value);
  t.property("normalizedValue", &Slider::normalizedValue, &Slider::set_normalizedValue, false);
  t.readonly("onValueChanged", [](const Slider& s) { return s.onValueChanged.listenerCount() > 0; });
  t.method("SetValueWithoutNotify", [](Slider& s, float v) { s.SetValueWithoutNotify(v); });
}

float Slider::Clamp(float v) const {
  // A non-number would poison every later comparison: it counts as the bottom of the range.
  if (std::isnan(v)) v = min_;
  // The lower bound is applied last, so it wins in an inverted range: with min 5 and max 2, a
  // value of 3 becomes 2 and then 5.
  v = std::max(min_, std::min(max_, v));
  if (whole_) v = std::round(v);
  return v;
}

void Slider::Set(float v, bool notify) {
  const float clamped = Clamp(v);
  if (clamped == value_) return;
  value_ = clamped;
  // Done before notifying, so listeners find the fill and handle already at the new value.
  UpdateVisuals();
  if (notify) onValueChanged.Invoke(value_);
}

void Slider::set_minValue(float v) {
  if (std::isnan(v) || v == min_) return;
  min_ = v;
  Set(value_, true);
  // Needed even when the value survives the new range, because Set then returns early while the
  // fraction has changed: 5 in 0..10 is 0.5, but in -10..10 it is 0.75.
  UpdateVisuals();
}

void Slider::set_maxValue(float v) {
  if (std::isnan(v) || v == max_) return;
  max_ = v;
  Set(value_, true);
  UpdateVisuals();
}

void Slider::set_wholeNumbers(bool on) {
  if (whole_ == on) return;
  whole_ = on;
  Set(value_, true);
  UpdateVisuals();
}

void Slider::set_direction(Direction d) {
  direction_ = d;
  UpdateVisuals();
}

float Slider::normalizedValue() const {
  // An empty range would divide by zero.
  if (std::abs(max_ - min_) < 1e-12f) return 0.0f;
  return std::clamp((value_ - min_) / (max_ - min_), 0.0f, 1.0f);
}

void Slider::set_normalizedValue(float v) {
  // NaN would pass through std::clamp and then be stored as the minimum; here it leaves the value
  // alone.
  if (std::isnan(v)) return;
  set_value(min_ + (max_ - min_) * std::clamp(v, 0.0f, 1.0f));
}

int Slider::axis() const {
  return direction_ == Direction::LeftToRight || direction_ == Direction::RightToLeft ? 0 : 1;
}

// Anchors grow rightwards and upwards, so the two directions that run the other way need the
// fraction mirrored.
bool Slider::reversed() const {
  return direction_ == Direction::RightToLeft || direction_ == Direction::TopToBottom;
}

void Slider::UpdateVisuals() {
  const int a = axis();
  const float n = normalizedValue();
  if (RectTransform* fill = fillRect.get()) {
    Vector2 lo(0, 0), hi(1, 1);
    if (reversed()) {
      // At 0.3 from right to left the fill spans 0.7 to 1, and the handle below sits at 0.7.
      lo[a] = 1.0f - n;
    } else {
      hi[a] = n;
    }
    fill->set_anchorMin(lo);
    fill->set_anchorMax(hi);
  }
  if (RectTransform* handle = handleRect.get()) {
    Vector2 lo(0, 0), hi(1, 1);
    lo[a] = hi[a] = reversed() ? 1.0f - n : n;
    handle->set_anchorMin(lo);
    handle->set_anchorMax(hi);
  }
}

// Anchors are fractions of the parent's rectangle, so the pointer is measured against the parent
// too. A parent that is not a RectTransform falls through to the next choice.
RectTransform* Slider::Track() const {
  if (handleRect) {
    if (auto* p = dynamic_cast<RectTransform*>(handleRect->parent())) return p;
  }
  if (fillRect) {
    if (auto* p = dynamic_cast<RectTransform*>(fillRect->parent())) return p;
  }
  return dynamic_cast<RectTransform*>(&transform());
}

void Slider::UpdateDrag(const PointerEventData& eventData) {
  RectTransform* track = Track();
  if (!track) return;
  Vector2 local;
  if (!RectLayout::ScreenPointToLocalPoint(*track, eventData.position, local)) return;
  const Rect r = RectLayout::LocalRect(*track);
  const int a = axis();
  if (r.size()[a] <= 0) return;
  // On a track starting at -100 and 200 wide, a pointer at 20 with offset 10 gives 110 / 200 =
  // 0.55, or 0.45 when reversed.
  float n = (local[a] - offset_[a] - r.min()[a]) / r.size()[a];
  n = std::clamp(n, 0.0f, 1.0f);
  set_normalizedValue(reversed() ? 1.0f - n : n);
}

void Slider::OnPointerDown(PointerEventData& eventData) {
  // Runs before the interactable check so that the base class records the press in either case.
  Selectable::OnPointerDown(eventData);
  if (!isActiveAndEnabled() || !IsInteractable()) return;
  // Clears the offset of an earlier handle press, which would otherwise shift a press on the bare
  // track.
  offset_ = {0, 0};
  RectTransform* track = Track();
  RectTransform* handle = handleRect.get();
  Vector2 local;
  if (track && handle && RectLayout::ContainsScreenPoint(*handle, eventData.position) &&
      RectLayout::ScreenPointToLocalPoint(*track, eventData.position, local)) {
    // Pressed on the handle: remember how far from its centre, in the track's units.
    Vector2 center_local;
    if (RectLayout::ScreenPointToLocalPoint(*track, RectLayout::ScreenCenter(*handle), center_local))
      offset_ = local - center_local;
    // A press on the handle leaves the value as it is until a drag follows.
    return;
  }
  UpdateDrag(eventData);
}

void Slider::OnDrag(PointerEventData& eventData) {
  // Checked on each drag event, since the slider may be switched off while held.
  if (!isActiveAndEnabled() || !IsInteractable()) return;
  UpdateDrag(eventData);
}

void Slider::OnInitializePotentialDrag(PointerEventData& eventData) {
  // A slider follows the pointer from the first pixel.
  eventData.useDragThreshold = false;
}

void Slider::OnEnable() {
  Selectable::OnEnable();
  UpdateVisuals();
}

void Slider::LateUpdate() {
  Selectable::LateUpdate();
  // fillRect and handleRect are plain fields, so a rectangle assigned at run time gets its anchors
  // here.
  UpdateVisuals();
}

}  // namespace engine
