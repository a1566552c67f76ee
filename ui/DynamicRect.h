// DynamicRect: the cell of one data entry of a LoopList — a rectangle in the coordinates of the list's
// content (origin at the content's top-left corner, y upwards, so cells lie at negative y; y is the
// cell's bottom edge) and the data index it belongs to.
//
//   DynamicRect cell(144, -304, 134, 147, 5);
//   cell.Overlaps(window);       // strict: a cell that only touches the window does not overlap it
//   cell.ToString();             // "index:5,x:144,y:-304,w:134,h:147"
//
// A plain value: the list keeps one per entry and a renderer keeps a copy of the cell it shows.
// Registered as a record: "Index" and "mRect" (x, y, width, height).
#pragma once

#include <string>

#include "engine/reflect/Declare.h"
#include "engine/ui/RectLayout.h"

class DynamicRect {
  TIPTOE_RECORD(DynamicRect)
 public:
  DynamicRect() = default;
  DynamicRect(float x, float y, float width, float height, int index)
      : mRect{x, y, width, height}, Index(index) {}

  bool Overlaps(const DynamicRect& other) const { return Overlaps(other.mRect); }
  bool Overlaps(const engine::Rect& rect) const;

  std::string ToString() const;

  bool operator==(const DynamicRect&) const = default;

  engine::Rect mRect;
  int Index = 0;
};
