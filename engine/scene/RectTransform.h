// RectTransform: the Transform of a UI element — a rectangle placed relative to its parent's rectangle
// by anchors (fractions of the parent's size), a pivot (a fraction of its own size), an anchored position
// (pivot offset from the anchor reference point) and a size delta (size beyond the anchors' span).
// The layout maths (rectangles, world corners) belongs to the UI toolkit; this class holds the data, and
// what the toolkit's last layout pass left in it.
//
// Every change that can move an element on the screen marks it for the next layout pass: the setters
// below (content loading and the automation driver go through them too), a new local position or a new
// parent (Transform). The mark also goes up to every ancestor, so that a pass can skip each subtree in
// which nothing was marked.
#pragma once

#include "engine/scene/Transform.h"

namespace engine {

class RectTransform : public Transform {
 public:
  static const TypeInfo& StaticType();
  const TypeInfo& GetType() const override { return StaticType(); }

  RectTransform() { feeds_layout_ = true; }

  const Vector2& anchorMin() const { return anchor_min_; }
  void set_anchorMin(const Vector2& v) { Write(anchor_min_, v); }
  const Vector2& anchorMax() const { return anchor_max_; }
  void set_anchorMax(const Vector2& v) { Write(anchor_max_, v); }
  const Vector2& pivot() const { return pivot_; }
  void set_pivot(const Vector2& v) { Write(pivot_, v); }
  const Vector2& anchoredPosition() const { return anchored_position_; }
  void set_anchoredPosition(const Vector2& v) { Write(anchored_position_, v); }
  const Vector2& sizeDelta() const { return size_delta_; }
  void set_sizeDelta(const Vector2& v) { Write(size_delta_, v); }

  // Written and read by the UI layout only (engine/ui/RectLayout.cpp): the positions its last pass left,
  // the anchor reference point it placed against and the parent's size and pivot it was handed. Never
  // saved or cloned.
  struct LayoutMemo {
    Vector2 local{0, 0};
    Vector2 anchored{0, 0};
    Vector2 anchorRef{0, 0};
    unsigned generation = 0;  // the layout's generation when written; 0: never laid out
    // Written by whole-tree passes only.
    Vector2 parentSize{0, 0};
    Vector2 parentPivot{0, 0};
    unsigned treeGeneration = 0;
  };
  LayoutMemo layoutMemo;

  // Whether this element or one below it changed since a whole-tree layout pass last went through it.
  bool layoutMarked() const { return layout_marked_; }
  // The layout pass, once it has laid out the element and what below it was marked.
  void ClearLayoutMark() { layout_marked_ = false; }
  // Marks the element and its ancestors (up to the first one marked already).
  void MarkLayout();

 private:
  void Write(Vector2& field, const Vector2& v) {
    if (field == v) return;
    field = v;
    MarkLayout();
  }

  Vector2 anchor_min_{0.5f, 0.5f};
  Vector2 anchor_max_{0.5f, 0.5f};
  Vector2 pivot_{0.5f, 0.5f};
  Vector2 anchored_position_{0, 0};
  Vector2 size_delta_{100, 100};
  // New elements start marked: their parent is told when they are given one.
  bool layout_marked_ = true;
};

}  // namespace engine
