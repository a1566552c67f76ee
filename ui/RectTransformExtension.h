// RectTransformExtension: preset anchors and pivots for layout rects, and world-space rectangles of
// layout rects with an overlap test on them. LoopList lays out its content and renderers with the presets.
//
//   RectTransformExtension::SetAnchor(content, AnchorPresets::TopCenter);          // anchored position (0,
//   0) RectTransformExtension::SetAnchor(badge, AnchorPresets::MiddleCenter, 5, 7);   // anchored position
//   (5, 7) RectTransformExtension::SetPivot(content, PivotPresets::TopLeft); if
//   (RectTransformExtension::Overlaps(a, b)) ...                                 // strict: touching is not
//
// SetAnchor writes the anchored position first, then the anchors of the preset; SetPivot writes the pivot.
// Neither keeps the element where it was on the screen: the element moves to where its new anchors, pivot
// and anchored position put it. A value outside the preset tables changes no anchor or pivot.
//
// WorldRect reads the element's size, the world scale and world position of its node and its pivot: the
// rectangle's lower-left corner is the pivot's world position less the pivot's share of the scaled size.
// For a UI element on the screen-space canvas that is a rectangle in screen pixels. Rotation is ignored.
//
// Also here: registering enums by name (AnchorPresets, PivotPresets, LoopList's Direction) as records
// whose read-only statics are the value names, so the automation driver can read "AnchorPresets.StretchAll".
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/reflect/Type.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/RectLayout.h"
#include "ui/AnchorPresets.h"
#include "ui/PivotPresets.h"

class RectTransformExtension {
 public:
  RectTransformExtension() = delete;

  static void SetAnchor(engine::RectTransform& source, AnchorPresets allign, int offsetX = 0,
                        int offsetY = 0);
  static void SetPivot(engine::RectTransform& source, PivotPresets preset);

  static engine::Rect WorldRect(engine::RectTransform& rectTransform);
  // The strict intersection test of the two world rectangles.
  static bool Overlaps(engine::RectTransform& a, engine::RectTransform& b);
  // The same; with allowInverse, rectangles with a negative width or height are normalised first.
  static bool Overlaps(engine::RectTransform& a, engine::RectTransform& b, bool allowInverse);

  // Strict rectangle intersection: rectangles that only touch do not intersect.
  static bool RectOverlaps(const engine::Rect& a, const engine::Rect& b);

  // Registers `name` as a record with one read-only int static per entry of `values` (an enum's value
  // names). Call it once per name, from a static initialiser.
  static const engine::TypeInfo& RegisterNames(std::string name,
                                               std::vector<std::pair<std::string, int>> values);
};
