// Slider: a value in a range, shown by a fill (and a handle) and set by pressing or dragging along it.
//
//   slider.set_minValue(0); slider.set_maxValue(1);
//   slider.set_value(slider.value() + 0.01f);      // clamped to the range on every write
//   slider.onValueChanged.AddListener([](float v) { ... });
//
// Every write of the value is clamped to [minValue, maxValue] (and rounded with wholeNumbers) before it
// is stored, and raises onValueChanged with the stored value when that differs from the old one;
// SetValueWithoutNotify stores without raising. Changing the range or wholeNumbers re-clamps the value
// (raising onValueChanged if that changes it). A range with maxValue below minValue is used as given:
// the value then clamps to minValue.
//
// The fill rectangle is driven by the value: along the slider's direction its anchors run from the
// start (0) to the normalized value, across it from 0 to 1, so the fill's parent (the "fill area") is
// the track. The handle rectangle's anchors sit at the normalized value. A press or a drag sets the
// value from the pointer's place along the track (the handle's parent, else the fill's parent, else the
// slider itself); pressing on the handle keeps the offset from its centre, so it does not jump.
//
// Registered: "minValue", "maxValue", "wholeNumbers", "value", "normalizedValue", "direction",
// "fillRect", "handleRect", "onValueChanged" (read-only: has listeners), the Selectable fields;
// operation "SetValueWithoutNotify".
#pragma once

#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace engine {

class RectTransform;

class Slider : public Selectable, public IDragHandler, public IInitializePotentialDragHandler {
  TIPTOE_CLASS(Slider)
 public:
  enum class Direction : int { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };

  Ref<RectTransform> fillRect;
  Ref<RectTransform> handleRect;
  UIEvent<float> onValueChanged;

  float value() const { return value_; }
  void set_value(float v) { Set(v, true); }
  void SetValueWithoutNotify(float v) { Set(v, false); }
  float minValue() const { return min_; }
  void set_minValue(float v);
  float maxValue() const { return max_; }
  void set_maxValue(float v);
  bool wholeNumbers() const { return whole_; }
  void set_wholeNumbers(bool on);
  Direction direction() const { return direction_; }
  void set_direction(Direction d);
  // The value as a fraction of the range (0 for an empty range).
  float normalizedValue() const;
  void set_normalizedValue(float v);

  void OnPointerDown(PointerEventData& eventData) override;
  void OnDrag(PointerEventData& eventData) override;
  void OnInitializePotentialDrag(PointerEventData& eventData) override;
  void OnEnable() override;
  void LateUpdate() override;

 private:
  float Clamp(float v) const;
  void Set(float v, bool notify);
  void UpdateVisuals();
  int axis() const;
  bool reversed() const;
  RectTransform* Track() const;
  void UpdateDrag(const PointerEventData& eventData);

  float min_ = 0.0f;
  float max_ = 1.0f;
  bool whole_ = false;
  float value_ = 0.0f;
  Direction direction_ = Direction::LeftToRight;
  Vector2 offset_{0, 0};  // from the handle's centre to where it was pressed, in track units
};

}  // namespace engine
