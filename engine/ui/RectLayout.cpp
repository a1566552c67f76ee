#include "engine/ui/RectLayout.h"

#include <cmath>
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/FastLookup.h"

namespace engine {

namespace {

// An element's memo (RectTransform::layoutMemo) counts only when written in the current generation, so
// Reset forgets every element at once.
unsigned& LayoutGeneration() {
  static unsigned generation = 1;
  return generation;
}

RectTransform* ParentRect(const RectTransform& rt) {
  return ui_lookup::Rect(rt.parent());
}

// Whether some object above `object` carries a canvas (so a canvas on `object` is no root canvas).
bool HasCanvasAbove(const GameObject& object) {
  for (const GameObject* p = object.parent(); p; p = p->parent()) {
    if (ui_lookup::First<Canvas>(*p)) return true;
  }
  return false;
}

Vector2 AnchoredSpanSize(const RectTransform& rt, const Vector2& parent_size) {
  return parent_size * (rt.anchorMax() - rt.anchorMin()) + rt.sizeDelta();
}

// Keeps localPosition and anchoredPosition in step (see the header) for an element placed against
// `anchor_ref`. An element whose positions and reference point are those of the last pass is left as it
// is: the pass would write nothing.
void PlaceAgainstAnchor(RectTransform& rt, const Vector2& anchor_ref) {
  RectTransform::LayoutMemo& memo = rt.layoutMemo;
  const Vector3 lp = rt.localPosition();
  Vector2 local(lp.x, lp.y);
  const bool known = memo.generation == LayoutGeneration() && rt.anchoredPosition() == memo.anchored;
  if (known && local == memo.local && anchor_ref == memo.anchorRef) return;
  if (known && local != memo.local) {
    rt.set_anchoredPosition(local - anchor_ref);
  } else {
    const Vector2 want = anchor_ref + rt.anchoredPosition();
    // Within rounding of where it is already: leave it, so a round trip never drifts.
    if (glm::length(want - local) > 1e-4f) {
      rt.set_localPosition({want.x, want.y, lp.z});
      local = want;
    }
  }
  memo.local = local;
  memo.anchored = rt.anchoredPosition();
  memo.anchorRef = anchor_ref;
  memo.generation = LayoutGeneration();
}

// Places one element whose parent is already placed; returns its size for its children. `under_canvas`
// says whether a canvas sits above the element and becomes whether one sits above its children.
Vector2 SyncOne(RectTransform& rt, const Vector2& parent_size, const Vector2& parent_pivot,
                bool& under_canvas) {
  if (!under_canvas) {
    if (Canvas* canvas = ui_lookup::First<Canvas>(rt.gameObject())) {
      under_canvas = true;
      canvas->Drive();  // a root canvas: nothing above it carries one
      return canvas->size();
    }
  }
  PlaceAgainstAnchor(
      rt, -parent_pivot * parent_size + parent_size * glm::mix(rt.anchorMin(), rt.anchorMax(), rt.pivot()));
  return AnchoredSpanSize(rt, parent_size);
}

// Whether a whole-tree pass must go into a child handed this parent size and pivot: something in its
// subtree was marked (RectTransform.h), the last pass handed it another size or pivot, or none did since
// Reset. Otherwise nothing its placement, or that of anything below it, depends on has changed, and the
// pass would write nothing there.
bool TreeNeedsPass(const RectTransform& rt, const Vector2& parent_size, const Vector2& parent_pivot) {
  const RectTransform::LayoutMemo& memo = rt.layoutMemo;
  return rt.layoutMarked() || memo.treeGeneration != LayoutGeneration() || memo.parentSize != parent_size ||
         memo.parentPivot != parent_pivot;
}

void SyncSubtree(RectTransform& rt, const Vector2& parent_size, const Vector2& parent_pivot,
                 bool under_canvas) {
  const Vector2 size = SyncOne(rt, parent_size, parent_pivot, under_canvas);
  RectTransform::LayoutMemo& memo = rt.layoutMemo;
  memo.parentSize = parent_size;
  memo.parentPivot = parent_pivot;
  memo.treeGeneration = LayoutGeneration();
  const GameObject& object = rt.gameObject();
  for (size_t i = 0; i < object.childCount(); ++i) {
    RectTransform* crt = ui_lookup::Rect(*object.child(i));
    if (crt && TreeNeedsPass(*crt, size, rt.pivot())) SyncSubtree(*crt, size, rt.pivot(), under_canvas);
  }
  // Last, once the subtree is done: the pass's own writes above marked this element and, up to here,
  // its ancestors, which are still in the pass and are cleared on the way back.
  rt.ClearLayoutMark();
}

float Cross(const Vector2& a, const Vector2& b) {
  return a.x * b.y - a.y * b.x;
}

// The parallelogram coordinates of `p`: (0,0) at corner 0, (1,0) at corner 1, (0,1) at corner 3.
bool QuadCoordinates(const Vector2 (&c)[4], const Vector2& p, Vector2& uv) {
  const Vector2 e1 = c[1] - c[0], e2 = c[3] - c[0], d = p - c[0];
  const float det = Cross(e1, e2);
  if (!std::isfinite(det) || std::abs(det) < 1e-12f) return false;
  uv = {Cross(d, e2) / det, Cross(e1, d) / det};
  return true;
}

}  // namespace

Vector2 RectLayout::Size(const RectTransform& rt) {
  if (const Canvas* canvas = Canvas::Driving(rt)) return canvas->size();
  const RectTransform* parent = ParentRect(rt);
  return AnchoredSpanSize(rt, parent ? Size(*parent) : Vector2(0, 0));
}

Rect RectLayout::LocalRect(const RectTransform& rt) {
  const Vector2 size = Size(rt);
  const Vector2 lo = -rt.pivot() * size;
  return {lo.x, lo.y, size.x, size.y};
}

void RectLayout::Sync(RectTransform& rt) {
  std::vector<RectTransform*> chain;
  for (RectTransform* t = &rt; t; t = ParentRect(*t))
    chain.push_back(t);
  Vector2 size(0, 0), pivot(0, 0);
  bool under_canvas = HasCanvasAbove(chain.back()->gameObject());
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    size = SyncOne(**it, size, pivot, under_canvas);
    pivot = (*it)->pivot();
  }
}

void RectLayout::SyncTree(RectTransform& root) {
  RectTransform* parent = ParentRect(root);
  const bool under_canvas = HasCanvasAbove(root.gameObject());
  if (parent) {
    Sync(*parent);
    SyncSubtree(root, Size(*parent), parent->pivot(), under_canvas);
  } else {
    SyncSubtree(root, {0, 0}, {0, 0}, under_canvas);
  }
}

Vector2 RectLayout::ChildSize(const RectTransform& rt, const Vector2& parent_size) {
  if (const Canvas* canvas = Canvas::Driving(rt)) return canvas->size();
  return AnchoredSpanSize(rt, parent_size);
}

void RectLayout::CornersOf(const RectTransform& rt, const Vector2& size, Vector2 (&corners)[4]) {
  CornersOf(rt, size, rt.localToWorldMatrix(), corners);
}

void RectLayout::CornersOf(const RectTransform& rt, const Vector2& size, const glm::mat4& world,
                           Vector2 (&corners)[4]) {
  const Vector2 lo = -rt.pivot() * size, hi = lo + size;
  const Vector2 local[4] = {lo, {hi.x, lo.y}, hi, {lo.x, hi.y}};
  for (int i = 0; i < 4; ++i)
    corners[i] = Vector2(world * glm::vec4(local[i], 0.0f, 1.0f));
}

glm::mat4 RectLayout::LocalMatrix(const Transform& t) {
  glm::mat4 m = glm::mat4_cast(t.localRotation());
  const Vector3& s = t.localScale();
  m[0] *= s.x;
  m[1] *= s.y;
  m[2] *= s.z;
  m[3] = glm::vec4(t.localPosition(), 1.0f);
  return m;
}

void RectLayout::GetWorldCorners(RectTransform& rt, Vector2 (&corners)[4]) {
  Sync(rt);
  CornersOf(rt, Size(rt), corners);
}

Rect RectLayout::ScreenRect(RectTransform& rt) {
  Vector2 corners[4];
  GetWorldCorners(rt, corners);
  return Bounds(corners);
}

Vector2 RectLayout::ScreenCenter(RectTransform& rt) {
  Vector2 corners[4];
  GetWorldCorners(rt, corners);
  return (corners[0] + corners[2]) * 0.5f;
}

bool RectLayout::ScreenPointToLocalPoint(RectTransform& rt, const Vector2& screen, Vector2& local) {
  Vector2 corners[4];
  GetWorldCorners(rt, corners);
  Vector2 uv;
  if (!QuadCoordinates(corners, screen, uv)) return false;
  const Rect r = LocalRect(rt);
  if (r.width == 0 || r.height == 0) return false;
  local = r.min() + uv * r.size();
  return true;
}

bool RectLayout::ContainsScreenPoint(RectTransform& rt, const Vector2& screen) {
  Vector2 corners[4];
  GetWorldCorners(rt, corners);
  return QuadContains(corners, screen);
}

bool RectLayout::QuadContains(const Vector2 (&corners)[4], const Vector2& p) {
  Vector2 uv;
  if (!QuadCoordinates(corners, p, uv)) return false;
  return uv.x >= 0 && uv.x < 1 && uv.y >= 0 && uv.y < 1;
}

Rect RectLayout::Bounds(const Vector2 (&corners)[4]) {
  Vector2 lo = corners[0], hi = corners[0];
  for (const Vector2& c : corners) {
    lo = glm::min(lo, c);
    hi = glm::max(hi, c);
  }
  return Rect::MinMax(lo, hi);
}

void RectLayout::Reset() {
  ++LayoutGeneration();
}

}  // namespace engine
