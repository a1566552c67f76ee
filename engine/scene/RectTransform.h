// RectTransform: the Transform of a UI element — a rectangle placed relative to its parent's rectangle
// by anchors (fractions of the parent's size), a pivot (a fraction of its own size), an anchored position
// (pivot offset from the anchor reference point) and a size delta (size beyond the anchors' span).
// The layout maths (rectangles, world corners) belongs to the UI toolkit; this class holds the data, and
// what the toolkit's last layout pass left in it.
#pragma once

#include "engine/scene/Transform.h"

namespace engine {

class RectTransform : public Transform {
 public:
  static const TypeInfo& StaticType();
  const TypeInfo& GetType() const override { return StaticType(); }

  Vector2 anchorMin{0.5f, 0.5f};
  Vector2 anchorMax{0.5f, 0.5f};
  Vector2 pivot{0.5f, 0.5f};
  Vector2 anchoredPosition{0, 0};
  Vector2 sizeDelta{100, 100};

  // Written and read by the UI layout only (engine/ui/RectLayout.cpp): the positions its last pass left
  // and the anchor reference point it placed against. Never saved or cloned.
  struct LayoutMemo {
    Vector2 local{0, 0};
    Vector2 anchored{0, 0};
    Vector2 anchorRef{0, 0};
    unsigned generation = 0;  // the layout's generation when written; 0: never laid out
  };
  LayoutMemo layoutMemo;
};

}  // namespace engine
