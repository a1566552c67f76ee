/*
 * Gives a list cell its reflected fields, its overlap test and its text form, holding the
 * rectangle as x, y, width and height throughout.
 */
#include "ui/DynamicRect.h"

#include <charconv>

#include "engine/reflect/Class.h"
#include "ui/RectTransformExtension.h"

TIPTOE_REFLECT(DynamicRect, void) {
  t.field("Index", &DynamicRect::Index);
  t.property(
      "mRect",
      [](const DynamicRect& d) {
        return engine::Vector4(d.mRect.x, d.mRect.y, d.mRect.width, d.mRect.height);
      },
      [](DynamicRect& d, engine::Vector4 v) {
        // z and w carry width and height, not a far corner: (144, -304, 134, 147) is a cell 134
        // wide and 147 high.
        d.mRect = {v.x, v.y, v.z, v.w};
      });
}

namespace {

// The shortest text that reads back as the same float: "144", "-304", "0.5".
std::string Number(float value) {
  char buffer[32];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  // to_chars writes no terminating zero, so the text ends at the pointer it returns.
  return std::string(buffer, result.ptr);
}

}  // namespace

bool DynamicRect::Overlaps(const engine::Rect& rect) const {
  return RectTransformExtension::RectOverlaps(mRect, rect);
}

std::string DynamicRect::ToString() const {
  return "index:" + std::to_string(Index) + ",x:" + Number(mRect.x) + ",y:" + Number(mRect.y) +
         ",w:" + Number(mRect.width) + ",h:" + Number(mRect.height);
}
