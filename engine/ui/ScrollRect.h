// ScrollRect: a scroll view — content larger than its viewport, moved by dragging, with inertia and
// elastic or clamped edges, and a position-changed notification.
//
//   scroll.content = content_rect;  scroll.viewport = viewport_rect;     // viewport: a RectMask2D
//   scroll.onValueChanged.AddListener([](Vector2 pos) { list.Refresh(pos); });
//   scroll.set_verticalNormalizedPosition(1);                            // the top
//
// Positions: the normalized position on an axis is 0 when the content's lower (left or bottom) edge
// meets the viewport's and 1 when its upper edge does; content no larger than the viewport has no
// travel and reads 0 where it rests (1 while pulled below that). Dragging (with the pointer, through the
// event system: a press anywhere in the view, buttons included, that moves the drag threshold) moves the
// content with the pointer along the enabled axes. Past the edges, Elastic content follows the pointer with
// growing resistance and springs back when released (in about `elasticity` seconds); Clamped content stops at
// the edges; Unrestricted content goes anywhere. Released with speed and `inertia` on, the content glides on,
// slowing by the factor `decelerationRate` per second, and stops below one unit per second. Movement is
// measured on real (unscaled) time, so scroll views keep working while the game is paused.
//
// onValueChanged is raised with the normalized position at most once per frame, at step 8 after
// LateUpdate (ScrollRect::DispatchChanges, a hook added by UI::Install), when the content's position or
// size or the viewport's size has changed since the last notification — however many times it moved in
// between. A scroll view starts silent: the state it is enabled with is not a change.
//
// Content smaller than the viewport counts as viewport-sized about its own pivot, so a list anchored
// at the top rests at the top. Content is expected to be a child of the viewport (the drag is measured in
// the viewport's units and applied to the content's anchoredPosition).
//
// Registered: "content", "viewport", "horizontal", "vertical", "movementType", "elasticity", "inertia",
// "decelerationRate", "velocity", "normalizedPosition", "horizontalNormalizedPosition",
// "verticalNormalizedPosition", "onValueChanged" (read-only: has listeners); operation "StopMovement".
// Not here: scroll bars, the mouse wheel, nested scroll views passing drags to each other.
#pragma once

#include "engine/reflect/Declare.h"
#include "engine/scene/Component.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/RectLayout.h"
#include "engine/ui/UIEvent.h"

namespace engine {

class RectTransform;

class ScrollRect : public Behaviour,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler {
  TIPTOE_CLASS(ScrollRect)
 public:
  enum class MovementType : int { Unrestricted = 0, Elastic = 1, Clamped = 2 };

  Ref<RectTransform> content;
  Ref<RectTransform> viewport;  // null: the scroll view's own rectangle
  bool horizontal = true;
  bool vertical = true;
  MovementType movementType = MovementType::Elastic;
  float elasticity = 0.1f;
  bool inertia = true;
  float decelerationRate = 0.135f;
  UIEvent<Vector2> onValueChanged;

  Vector2 velocity() const { return velocity_; }
  void set_velocity(const Vector2& v) { velocity_ = v; }
  void StopMovement() { velocity_ = {0, 0}; }
  bool dragging() const { return dragging_; }

  Vector2 normalizedPosition() const;
  void set_normalizedPosition(const Vector2& position);
  float horizontalNormalizedPosition() const;
  void set_horizontalNormalizedPosition(float value);
  float verticalNormalizedPosition() const;
  void set_verticalNormalizedPosition(float value);

  void OnInitializePotentialDrag(PointerEventData& eventData) override;
  void OnBeginDrag(PointerEventData& eventData) override;
  void OnDrag(PointerEventData& eventData) override;
  void OnEndDrag(PointerEventData& eventData) override;

  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;

  // Step 8, after LateUpdate: raises onValueChanged on every enabled scroll view whose position changed,
  // in creation order.
  static void DispatchChanges();

 private:
  RectTransform* ViewRect() const;
  // Content and view bounds in the view's space.
  void UpdateBounds() const;
  Vector2 CalculateOffset(const Vector2& delta) const;
  void SetContentAnchoredPosition(Vector2 position);
  float NormalizedOn(int axis) const;
  void SetNormalizedOn(float value, int axis);
  void NotifyIfChanged();

  Vector2 velocity_{0, 0};
  bool dragging_ = false;
  Vector2 pointer_start_{0, 0};  // in the view's space
  Vector2 content_start_{0, 0};
  Vector2 last_position_{0, 0};  // content position at the previous LateUpdate, for the drag velocity
  // Caches of the layout, refreshed before every use.
  mutable Rect view_bounds_;
  mutable Rect content_bounds_;
  // What the last notification reported (or the state at enabling).
  bool has_notified_state_ = false;
  Vector2 notified_position_{0, 0};
  Vector2 notified_content_size_{0, 0};
  Vector2 notified_view_size_{0, 0};
};

}  // namespace engine
