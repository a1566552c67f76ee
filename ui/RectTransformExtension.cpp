/*
 * Places layout rects by preset and compares them as world rectangles. The setters look a preset
 * up in a switch table and write anchors or pivot only when it is found; the overlap tests build
 * their rectangles with WorldRect and end in RectOverlaps. No state is kept between calls. During
 * static initialisation RegisterNames also enters the preset names in the type registry.
 */
#include "ui/RectTransformExtension.h"

#include <memory>

#include "engine/reflect/Class.h"

namespace {

// Two anchor corners as fractions of the parent's size, with y growing upwards. Equal corners pin
// the element to a point; corners that differ on an axis make it stretch along that axis.
struct Box {
  engine::Vector2 min, max;
};

// The anchor boxes of the presets, by value.
bool AnchorBox(AnchorPresets preset, Box& box) {
  // There is no default case, so a compiler can warn when an enumerator is added without a box
  // here.
  switch (preset) {
    case AnchorPresets::TopLeft:
      box = {{0, 1}, {0, 1}};
      return true;
    case AnchorPresets::TopCenter:
      box = {{0.5f, 1}, {0.5f, 1}};
      return true;
    case AnchorPresets::TopRight:
      box = {{1, 1}, {1, 1}};
      return true;
    case AnchorPresets::MiddleLeft:
      box = {{0, 0.5f}, {0, 0.5f}};
      return true;
    case AnchorPresets::MiddleCenter:
      box = {{0.5f, 0.5f}, {0.5f, 0.5f}};
      return true;
    case AnchorPresets::MiddleRight:
      box = {{1, 0.5f}, {1, 0.5f}};
      return true;
    case AnchorPresets::BottomLeft:
      box = {{0, 0}, {0, 0}};
      return true;
    case AnchorPresets::BottomCenter:
      box = {{0.5f, 0}, {0.5f, 0}};
      return true;
    case AnchorPresets::BottomRight:
      box = {{1, 0}, {1, 0}};
      return true;
    // A stretch along the parent's bottom edge, which is what the name says: the same box as
    // HorStretchBottom, (0, 0)–(1, 0). Nothing in the game lays anything out with it.
    case AnchorPresets::BottomStretch:
      box = {{0, 0}, {1, 0}};
      return true;
    case AnchorPresets::VertStretchLeft:
      // The vertical stretches hold x at one value while y runs from 0 to 1; the horizontal ones
      // do the reverse.
      box = {{0, 0}, {0, 1}};
      return true;
    case AnchorPresets::VertStretchRight:
      box = {{1, 0}, {1, 1}};
      return true;
    case AnchorPresets::VertStretchCenter:
      box = {{0.5f, 0}, {0.5f, 1}};
      return true;
    case AnchorPresets::HorStretchTop:
      box = {{0, 1}, {1, 1}};
      return true;
    case AnchorPresets::HorStretchMiddle:
      box = {{0, 0.5f}, {1, 0.5f}};
      return true;
    case AnchorPresets::HorStretchBottom:
      box = {{0, 0}, {1, 0}};
      return true;
    case AnchorPresets::StretchAll:
      box = {{0, 0}, {1, 1}};
      return true;
  }
  // Reached only by a value that is no enumerator, such as one cast from an integer; box is then
  // left as it was.
  return false;
}

// Same contract as AnchorBox: pivot is written only when the result is true.
bool PivotPoint(PivotPresets preset, engine::Vector2& pivot) {
  switch (preset) {
    case PivotPresets::TopLeft:
      pivot = {0, 1};
      return true;
    case PivotPresets::TopCenter:
      pivot = {0.5f, 1};
      return true;
    case PivotPresets::TopRight:
      pivot = {1, 1};
      return true;
    case PivotPresets::MiddleLeft:
      pivot = {0, 0.5f};
      return true;
    case PivotPresets::MiddleCenter:
      pivot = {0.5f, 0.5f};
      return true;
    case PivotPresets::MiddleRight:
      pivot = {1, 0.5f};
      return true;
    case PivotPresets::BottomLeft:
      pivot = {0, 0};
      return true;
    case PivotPresets::BottomCenter:
      pivot = {0.5f, 0};
      return true;
    case PivotPresets::BottomRight:
      pivot = {1, 0};
      return true;
  }
  return false;
}

// Turns a rectangle with negative sizes into the same area with positive ones: x 10 and width -4
// become x 6 and width 4. The origin has to move before the sign is flipped, as it needs the
// negative width.
engine::Rect Normalized(engine::Rect r) {
  if (r.width < 0) {
    r.x += r.width;
    r.width = -r.width;
  }
  if (r.height < 0) {
    r.y += r.height;
    r.height = -r.height;
  }
  return r;
}

}  // namespace

void RectTransformExtension::SetAnchor(engine::RectTransform& source, AnchorPresets allign, int offsetX,
                                       int offsetY) {
  // Written before the lookup, so it takes effect even for an unknown preset. Leaving the offsets
  // out resets the anchored position to (0, 0).
  source.set_anchoredPosition({static_cast<float>(offsetX), static_cast<float>(offsetY)});
  Box box;
  if (!AnchorBox(allign, box)) return;
  source.set_anchorMin(box.min);
  source.set_anchorMax(box.max);
}

void RectTransformExtension::SetPivot(engine::RectTransform& source, PivotPresets preset) {
  engine::Vector2 pivot;
  if (PivotPoint(preset, pivot)) source.set_pivot(pivot);
}

engine::Rect RectTransformExtension::WorldRect(engine::RectTransform& rectTransform) {
  // Layout is derived lazily, so without this the size and position read below could be out of
  // date.
  engine::RectLayout::Sync(rectTransform);
  const engine::Vector2 size = engine::RectLayout::Size(rectTransform);
  const engine::Vector3 scale = rectTransform.lossyScale();
  const engine::Vector3 position = rectTransform.position();
  // A size of 100 by 50 at scale 2 gives 200 by 100; with pivot (0.5, 0) at position (300, 200)
  // the corner is (200, 200). A negative scale gives a negative width or height, which is kept
  // here.
  const float w = size.x * scale.x, h = size.y * scale.y;
  return {position.x - w * rectTransform.pivot().x, position.y - h * rectTransform.pivot().y, w, h};
}

// Compares the extents on both axes. With a from x 0 to 10 and b starting at x 10, the test 10 <
// 10 fails, so they do not overlap; a zero-size rectangle strictly inside the other does. The
// comparisons expect sizes that are not negative: a flipped rectangle has its edges swapped and
// can miss a real overlap.
bool RectTransformExtension::RectOverlaps(const engine::Rect& a, const engine::Rect& b) {
  return b.x + b.width > a.x && b.x < a.x + a.width && b.y + b.height > a.y && b.y < a.y + a.height;
}

bool RectTransformExtension::Overlaps(engine::RectTransform& a, engine::RectTransform& b) {
  return RectOverlaps(WorldRect(a), WorldRect(b));
}

bool RectTransformExtension::Overlaps(engine::RectTransform& a, engine::RectTransform& b, bool allowInverse) {
  engine::Rect ra = WorldRect(a), rb = WorldRect(b);
  if (allowInverse) {
    // Both sides are normalised, since either one being flipped would upset the comparisons.
    ra = Normalized(ra);
    rb = Normalized(rb);
  }
  return RectOverlaps(ra, rb);
}

const engine::TypeInfo& RectTransformExtension::RegisterNames(
    std::string name, std::vector<std::pair<std::string, int>> values) {
  // Types live for the process, as the registry's own do.
  auto* type = new engine::TypeInfo();
  type->name = std::move(name);
  type->kind = engine::ValueKind::Record;
  // The record has no instance data, so it writes as an empty object and any attempt to read one
  // is reported as a failure.
  type->write = [](const void*) { return engine::Json::object(); };
  type->read = [](void*, const engine::Json&, engine::ReadContext& ctx) {
    ctx.Fail("names only: nothing to set");
  };
  for (auto& [value_name, value] : values) {
    engine::FieldInfo f;
    f.name = value_name;
    f.type = &engine::TypeOf<int>();
    f.is_static = true;
    // The number is copied into the closure, because `values` is gone once this function returns
    // while the getter lives on with the type.
    f.get = [value = value](const void*) { return engine::Json(value); };
    type->static_fields.push_back(std::move(f));
  }
  // Added last, so the registry receives the type with its name, kind and statics already filled
  // in.
  engine::Registry::Add(*type);
  return *type;
}

namespace {

// The extension's operations are static and take layout rects, which registered operations cannot be
// called with; the class is registered for its name.
[[maybe_unused]] const engine::TypeInfo& kExtensionType =
    RectTransformExtension::RegisterNames("RectTransformExtension", {});

// Initialising this reference is what runs the registration; nothing needs to read it afterwards.
// The numbers are literals and not taken from the enum, so a change to AnchorPresets has to be
// repeated here.
[[maybe_unused]] const engine::TypeInfo& kAnchorPresetsType =
    RectTransformExtension::RegisterNames("AnchorPresets", {{"TopLeft", 0},
                                                            {"TopCenter", 1},
                                                            {"TopRight", 2},
                                                            {"MiddleLeft", 3},
                                                            {"MiddleCenter", 4},
                                                            {"MiddleRight", 5},
                                                            {"BottomLeft", 6},
                                                            {"BottomCenter", 7},
                                                            {"BottomRight", 8},
                                                            {"BottomStretch", 9},
                                                            {"VertStretchLeft", 10},
                                                            {"VertStretchRight", 11},
                                                            {"VertStretchCenter", 12},
                                                            {"HorStretchTop", 13},
                                                            {"HorStretchMiddle", 14},
                                                            {"HorStretchBottom", 15},
                                                            {"StretchAll", 16}});

// Repeats the enumerators of PivotPresets with their values, 0 to 8; keep the two in step by hand.
[[maybe_unused]] const engine::TypeInfo& kPivotPresetsType =
    RectTransformExtension::RegisterNames("PivotPresets", {{"TopLeft", 0},
                                                           {"TopCenter", 1},
                                                           {"TopRight", 2},
                                                           {"MiddleLeft", 3},
                                                           {"MiddleCenter", 4},
                                                           {"MiddleRight", 5},
                                                           {"BottomLeft", 6},
                                                           {"BottomCenter", 7},
                                                           {"BottomRight", 8}});

}  // namespace
