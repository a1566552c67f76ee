/*
 * Moves the content rectangle by writing its anchoredPosition, from drags, from the glide or
 * spring in LateUpdate, and from normalized-position writes. UpdateBounds measures content and
 * view in the view's space, and CalculateOffset turns those cached bounds into the correction that
 * closes a gap at an edge, so the bounds must be fresh before each correction. LateUpdate turns
 * drag movement into velocity_ and later spends it. DispatchChanges then compares each enabled
 * view with its last recorded state and notifies listeners.
 */
#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "engine/reflect/Class.h"
#include "engine/scene/RectTransform.h"
#include "engine/time/Time.h"

namespace engine {

TIPTOE_REFLECT(ScrollRect, Behaviour) {
  t.field("content", &ScrollRect::content);
  t.field("viewport", &ScrollRect::viewport);
  t.field("horizontal", &ScrollRect::horizontal);
  t.field("vertical", &ScrollRect::vertical);
  t.field("movementType", &ScrollRect::movementType);
  t.field("elasticity", &ScrollRect::elasticity);
  t.field("inertia", &ScrollRect::inertia);
  t.field("decelerationRate", &ScrollRect::decelerationRate);
  t.property("velocity", &ScrollRect::velocity, &ScrollRect::set_velocity, false);
  t.property("normalizedPosition", &ScrollRect::normalizedPosition, &ScrollRect::set_normalizedPosition,
             false);
  t.property("horizontalNormalizedPosition", &ScrollRect::horizontalNormalizedPosition,
             &ScrollRect::set_horizontalNormalizedPosition, false);
  t.property("verticalNormalizedPosition", &ScrollRect::verticalNormalizedPosition,
             &ScrollRect::set_verticalNormalizedPosition, false);
  t.readonly("onValueChanged", [](const ScrollRect& s) { return s.onValueChanged.listenerCount() > 0; });
  t.method("StopMovement", &ScrollRect::StopMovement);
}

namespace {

// Shared by OnEnable, OnDisable and DispatchChanges; as a function-local static it is built on
// first use, whatever the static initialization order.
std::vector<Ref<ScrollRect>>& EnabledScrollRects() {
  static std::vector<Ref<ScrollRect>> views;
  return views;
}

// Past an edge the content follows the pointer less and less: never more than the view's size.
float RubberDelta(float over, float view_size) {
  if (view_size <= 0) return over;
  // Pulling 100 units past the edge of a 200-unit view gives (1 - 1 / 1.275) * 200, about 43
  // units.
  return (1.0f - 1.0f / (std::abs(over) * 0.55f / view_size + 1.0f)) * view_size * (over < 0 ? -1.0f : 1.0f);
}

// A critically damped spring towards `target` that reaches it in about `smooth_time`; `speed` is its
// state (the usual game-programming formulation, with a polynomial stand-in for the exponential).
float SmoothDamp(float current, float target, float& speed, float smooth_time, float dt) {
  // Keeps omega finite when elasticity is zero or negative.
  smooth_time = std::max(0.0001f, smooth_time);
  const float omega = 2.0f / smooth_time;
  const float x = omega * dt;
  const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  const float change = current - target;
  // From rest at 0 towards 100 with smooth_time 0.1 and dt 0.02, temp is -40, decay about 0.67,
  // and the step ends near 6.2 with speed about 536.
  const float temp = (speed + omega * change) * dt;
  speed = (speed - omega * temp) * decay;
  float out = target + (change + temp) * decay;
  // Never overshoot.
  if ((target - current > 0.0f) == (out > target)) {
    out = target;
    speed = 0.0f;
  }
  return out;
}

bool Finite(const Rect& r) {
  return std::isfinite(r.x) && std::isfinite(r.y) && std::isfinite(r.width) && std::isfinite(r.height);
}

}  // namespace

// Null when there is no viewport and the view's own transform is not a RectTransform; callers must
// check.
RectTransform* ScrollRect::ViewRect() const {
  if (viewport) return viewport.get();
  return dynamic_cast<RectTransform*>(&transform());
}

// Const because it writes only the mutable caches, which lets the normalized-position getters
// refresh them.
void ScrollRect::UpdateBounds() const {
  RectTransform* view = ViewRect();
  if (!view) {
    view_bounds_ = content_bounds_ = Rect{};
    return;
  }
  RectLayout::Sync(*view);
  view_bounds_ = RectLayout::LocalRect(*view);
  if (!content) {
    content_bounds_ = view_bounds_;
    return;
  }
  Vector2 corners[4];
  RectLayout::GetWorldCorners(*content, corners);
  const glm::mat4 to_view = view->worldToLocalMatrix();
  Vector2 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
  // All four corners are needed because content rotated relative to the view has its extremes at
  // any of them.
  for (const Vector2& c : corners) {
    const Vector2 p(to_view * glm::vec4(c, 0.0f, 1.0f));
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  Rect bounds = Rect::MinMax(lo, hi);
  if (!Finite(bounds)) bounds = view_bounds_;  // a view scaled to nothing
  // Content smaller than the view counts as view-sized about its pivot.
  Vector2 size = bounds.size(), center = bounds.center();
  const Vector2 excess = view_bounds_.size() - size;
  for (int a = 0; a < 2; ++a) {
    if (excess[a] > 0) {
      // Grows the box away from the pivot: content 200..300 in a view 0..300 with pivot 1 has
      // excess 200, so its centre moves from 250 to 150 and the box becomes 0..300.
      center[a] -= excess[a] * (content->pivot()[a] - 0.5f);
      size[a] = view_bounds_.size()[a];
    }
  }
  content_bounds_ = Rect::MinMax(center - size * 0.5f, center + size * 0.5f);
}

// Returns what must be added to a move of `delta` to leave no gap at an edge; zero on disabled
// axes. With a view of 0..100, content at 20..220 gives -20, which brings it to 0..200.
// UpdateBounds has made content at least view-sized, so only one edge can show a real gap.
Vector2 ScrollRect::CalculateOffset(const Vector2& delta) const {
  Vector2 offset(0, 0);
  if (movementType == MovementType::Unrestricted) return offset;
  const Vector2 lo = content_bounds_.min() + delta, hi = content_bounds_.max() + delta;
  for (int a = 0; a < 2; ++a) {
    if (!(a == 0 ? horizontal : vertical)) continue;
    const float min_offset = view_bounds_.min()[a] - lo[a];
    const float max_offset = view_bounds_.max()[a] - hi[a];
    if (min_offset < -0.001f) {
      offset[a] = min_offset;
    } else if (max_offset > 0.001f) {
      offset[a] = max_offset;
    }
  }
  return offset;
}

// Disabled axes keep their present coordinate. The bounds are refreshed after the move so that
// later corrections start from the new place.
void ScrollRect::SetContentAnchoredPosition(Vector2 position) {
  if (!content) return;
  if (!horizontal) position.x = content->anchoredPosition().x;
  if (!vertical) position.y = content->anchoredPosition().y;
  if (position == content->anchoredPosition()) return;
  content->set_anchoredPosition(position);
  RectLayout::Sync(*content);
  UpdateBounds();
}

float ScrollRect::NormalizedOn(int a) const {
  UpdateBounds();
  const float c = content_bounds_.size()[a], v = view_bounds_.size()[a];
  // With almost no travel the division would blow up, so the answer is just 0 or 1; the tolerance
  // grows with the view's size.
  if (c - v <= 1e-4f * std::max(1.0f, std::abs(v)))
    return view_bounds_.min()[a] > content_bounds_.min()[a] ? 1.0f : 0.0f;
  // View 0..100 over content -150..150 gives 150 / 200 = 0.75.
  return (view_bounds_.min()[a] - content_bounds_.min()[a]) / (c - v);
}

// The inverse of NormalizedOn: in its example, value 1 wants the content's lower edge at -200, so
// the content moves by -50. It writes the position directly, so it also works on an axis closed to
// dragging, and values outside 0..1 are not clamped here.
void ScrollRect::SetNormalizedOn(float value, int a) {
  if (!content || !std::isfinite(value)) return;
  UpdateBounds();
  const float hidden = content_bounds_.size()[a] - view_bounds_.size()[a];
  const float target_min = view_bounds_.min()[a] - value * hidden;
  const float moved = content->anchoredPosition()[a] + target_min - content_bounds_.min()[a];
  if (std::abs(content->anchoredPosition()[a] - moved) <= 0.01f) return;
  Vector2 position = content->anchoredPosition();
  position[a] = moved;
  content->set_anchoredPosition(position);
  RectLayout::Sync(*content);
  // Otherwise an old glide would carry the content away from the place just set.
  velocity_[a] = 0;
  UpdateBounds();
}

Vector2 ScrollRect::normalizedPosition() const {
  return {horizontalNormalizedPosition(), verticalNormalizedPosition()};
}

void ScrollRect::set_normalizedPosition(const Vector2& position) {
  SetNormalizedOn(position.x, 0);
  SetNormalizedOn(position.y, 1);
}

float ScrollRect::horizontalNormalizedPosition() const {
  return NormalizedOn(0);
}

void ScrollRect::set_horizontalNormalizedPosition(float value) {
  SetNormalizedOn(value, 0);
}

float ScrollRect::verticalNormalizedPosition() const {
  return NormalizedOn(1);
}

void ScrollRect::set_verticalNormalizedPosition(float value) {
  SetNormalizedOn(value, 1);
}

// Catches gliding content before a drag has begun.
void ScrollRect::OnInitializePotentialDrag(PointerEventData&) {
  velocity_ = {0, 0};
}

void ScrollRect::OnBeginDrag(PointerEventData& eventData) {
  RectTransform* view = ViewRect();
  if (!isActiveAndEnabled() || !view || !content) return;
  UpdateBounds();
  // If the pointer cannot be mapped into the view, dragging_ stays false and OnDrag ignores the
  // gesture.
  if (!RectLayout::ScreenPointToLocalPoint(*view, eventData.position, pointer_start_)) return;
  content_start_ = content->anchoredPosition();
  dragging_ = true;
}

void ScrollRect::OnDrag(PointerEventData& eventData) {
  RectTransform* view = ViewRect();
  if (!dragging_ || !isActiveAndEnabled() || !view || !content) return;
  Vector2 local;
  if (!RectLayout::ScreenPointToLocalPoint(*view, eventData.position, local)) return;
  UpdateBounds();
  // Measured from the drag's start rather than the last event, so the resistance below depends on
  // the whole pull and does not compound from event to event.
  Vector2 position = content_start_ + (local - pointer_start_);
  const Vector2 offset = CalculateOffset(position - content->anchoredPosition());
  position += offset;
  if (movementType == MovementType::Elastic) {
    for (int a = 0; a < 2; ++a) {
      // The offset has already put the content on the edge; subtracting the damped offset lets it
      // out again. A pull of 100 past a 200-unit view has offset -100 and ends about 43 past the
      // edge.
      if (offset[a] != 0) position[a] -= RubberDelta(offset[a], view_bounds_.size()[a]);
    }
  }
  SetContentAnchoredPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData&) {
  dragging_ = false;
}

void ScrollRect::LateUpdate() {
  if (!content) return;
  UpdateBounds();
  const float dt = Time::unscaledDeltaTime();
  if (dt > 0) {
    Vector2 offset = CalculateOffset({0, 0});
    // While dragging, OnDrag owns the position, so neither spring nor glide may move it.
    if (!dragging_ && (offset != Vector2(0, 0) || velocity_ != Vector2(0, 0))) {
      Vector2 position = content->anchoredPosition();
      for (int a = 0; a < 2; ++a) {
        if (movementType == MovementType::Elastic && offset[a] != 0) {
          float speed = velocity_[a];
          // The spring takes velocity_ as its starting speed, so content released in motion passes
          // smoothly into the pull back.
          position[a] = SmoothDamp(position[a], position[a] + offset[a], speed, elasticity, dt);
          velocity_[a] = std::abs(speed) < 1.0f ? 0.0f : speed;
        } else if (inertia) {
          // Raising the rate to dt makes the slowdown independent of frame rate: at 0.135, a speed
          // of 1000 falls to about 367 after half a second and 135 after one.
          velocity_[a] *= std::pow(decelerationRate, dt);
          if (std::abs(velocity_[a]) < 1.0f) velocity_[a] = 0;
          position[a] += velocity_[a] * dt;
        } else {
          velocity_[a] = 0;
        }
      }
      // Corrects the proposed position before it is applied, so a fast glide never shows past the
      // edge.
      if (movementType == MovementType::Clamped)
        position += CalculateOffset(position - content->anchoredPosition());
      SetContentAnchoredPosition(position);
    }
    if (dragging_ && inertia) {
      const Vector2 measured = (content->anchoredPosition() - last_position_) / dt;
      // Blends measured speed in gradually, a fifth per frame at dt 0.02, so one uneven frame does
      // not decide the speed at release.
      velocity_ = glm::mix(velocity_, measured, std::min(1.0f, dt * 10.0f));
    }
  }
  if (!horizontal) velocity_.x = 0;
  if (!vertical) velocity_.y = 0;
  // Taken after this frame's movement, so the next measurement covers only what happens from here
  // on.
  last_position_ = content->anchoredPosition();
}

void ScrollRect::NotifyIfChanged() {
  if (!content) return;
  UpdateBounds();
  const Vector2 position = content->anchoredPosition();
  const Vector2 content_size = content_bounds_.size(), view_size = view_bounds_.size();
  const bool changed = position != notified_position_ || content_size != notified_content_size_ ||
                       view_size != notified_view_size_;
  // The first call after enabling only records the state, so changes made between OnEnable and
  // that call are silent too.
  const bool first = !has_notified_state_;
  has_notified_state_ = true;
  notified_position_ = position;
  notified_content_size_ = content_size;
  notified_view_size_ = view_size;
  // The state is stored before listeners run, so content moved by a listener is reported at the
  // next dispatch instead of being lost.
  if (changed && !first) onValueChanged.Invoke(normalizedPosition());
}

void ScrollRect::DispatchChanges() {
  // Empty references must go first, because the sort below dereferences every entry.
  std::erase_if(EnabledScrollRects(), [](const Ref<ScrollRect>& s) { return !s; });
  // Works on a copy, since a listener may enable or disable views and so change the shared list;
  // the loop checks each view again for the same reason.
  std::vector<Ref<ScrollRect>> views = EnabledScrollRects();
  std::sort(views.begin(), views.end(), [](const Ref<ScrollRect>& a, const Ref<ScrollRect>& b) {
    return a->GetInstanceID() < b->GetInstanceID();
  });
  for (const Ref<ScrollRect>& view : views) {
    if (view && view->isActiveAndEnabled()) view->NotifyIfChanged();
  }
}

void ScrollRect::OnEnable() {
  EnabledScrollRects().push_back(Ref<ScrollRect>(this));
  has_notified_state_ = false;
  // Keeps a move made while disabled from being measured as drag speed.
  if (content) last_position_ = content->anchoredPosition();
}

void ScrollRect::OnDisable() {
  std::erase_if(EnabledScrollRects(), [this](const Ref<ScrollRect>& s) { return !s || s.get() == this; });
  // Without this a view disabled in mid-drag would still count as dragged when enabled again, and
  // would neither spring nor glide.
  dragging_ = false;
  velocity_ = {0, 0};
}

}  // namespace engine
