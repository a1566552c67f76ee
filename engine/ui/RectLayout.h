// RectLayout: the layout maths of UI elements — from a RectTransform's anchors, pivot, anchored position
// and size delta to its rectangle, its placement in the parent and its corners on the screen.
//
//   Rect r = RectLayout::LocalRect(rt);              // in the element's own space, origin at its pivot
//   RectLayout::GetWorldCorners(rt, corners);        // screen pixels, origin bottom-left
//   Vector2 c = RectLayout::ScreenCenter(rt);        // what the automation driver taps
//
// The model is the usual one. An element's size is its parent's size × (anchorMax − anchorMin) +
// sizeDelta. Its pivot sits at the anchor reference point — the point of the parent's rectangle at
// lerp(anchorMin, anchorMax, pivot) — moved by anchoredPosition. The root canvas is driven by the screen
// (see Canvas.h): its Transform is placed and scaled so that canvas units map onto pixels, which makes
// every UI element's world position its position in screen pixels and its lossyScale include the
// canvas's scale factor, as code written for a screen-space canvas expects.
//
// An element's Transform stays the truth for everything that is not UI-specific (world position,
// rotation, scale, the maths of Transform.h). Sync() keeps its localPosition and its anchoredPosition in
// step: when only localPosition changed since the last sync (code moved the transform, a tween ran), the
// anchored position follows it; otherwise (anchored position, anchors, pivot or the parent's size
// changed) localPosition is recomputed. The z of localPosition is never touched. An element that was
// never synced takes its anchoredPosition (what content authors). The UI toolkit syncs every canvas at
// the start of the event step and before drawing, and every query here syncs the element's chain of
// ancestors first; code that reads transform().position() right after writing anchoredPosition calls
// Sync() (the counterpart of forcing a rect-transform update). A whole-tree pass goes only into the
// subtrees where an element was marked since (every write that can move one marks it: RectTransform.h)
// and into those whose parent's size or pivot changed; anywhere else it would write nothing.
//
// Not here: layout groups, content-size fitters, aspect-ratio fitters; rotation about x or y (UI
// elements are flat on the screen).
#pragma once

#include "engine/base/Math.h"

namespace engine {

class RectTransform;
class Transform;

struct Rect {
  float x = 0, y = 0, width = 0, height = 0;

  Vector2 min() const { return {x, y}; }
  Vector2 max() const { return {x + width, y + height}; }
  Vector2 size() const { return {width, height}; }
  Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  // Min edges inclusive, max edges exclusive, so neighbouring rectangles never both contain a point.
  bool Contains(const Vector2& p) const {
    return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height;
  }
  bool operator==(const Rect&) const = default;

  static Rect MinMax(const Vector2& lo, const Vector2& hi) { return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y}; }
};

class RectLayout {
 public:
  // The element's size from its parent's (a parent that is no RectTransform counts as size 0; the root
  // canvas's size is the screen's in canvas units).
  static Vector2 Size(const RectTransform& rt);
  // The element's rectangle in its own space: the pivot at the origin.
  static Rect LocalRect(const RectTransform& rt);
  // Brings the element and its ancestors up to date (see the opening paragraph), root first.
  static void Sync(RectTransform& rt);
  // The element and its subtree (inactive parts included), top-down: one pass per canvas a frame.
  static void SyncTree(RectTransform& root);

  // Corners in screen pixels, counter-clockwise from the bottom-left. Syncs the chain first.
  static void GetWorldCorners(RectTransform& rt, Vector2 (&corners)[4]);
  // The smallest screen rectangle holding the corners.
  static Rect ScreenRect(RectTransform& rt);
  // The centre of the rectangle on the screen.
  static Vector2 ScreenCenter(RectTransform& rt);
  // The screen point in the element's own space (as LocalRect). False when the element is degenerate
  // (a scale of 0), leaving `local` unchanged.
  static bool ScreenPointToLocalPoint(RectTransform& rt, const Vector2& screen, Vector2& local);
  static bool ContainsScreenPoint(RectTransform& rt, const Vector2& screen);

  // For tree walks that carry sizes down (after SyncTree): the element's size given its parent's, and
  // its screen corners given its size — neither syncs nor walks up the hierarchy.
  static Vector2 ChildSize(const RectTransform& rt, const Vector2& parent_size);
  static void CornersOf(const RectTransform& rt, const Vector2& size, Vector2 (&corners)[4]);
  // The same from the element's world matrix (its parent's world matrix × LocalMatrix).
  static void CornersOf(const RectTransform& rt, const Vector2& size, const glm::mat4& world,
                        Vector2 (&corners)[4]);
  // The transform's own placement as a matrix: translation × rotation × scale.
  static glm::mat4 LocalMatrix(const Transform& t);

  // The corners of a placed rectangle as a parallelogram: does it hold `p`? (Degenerate ones hold
  // nothing.) Shared by hit tests that already have the corners.
  static bool QuadContains(const Vector2 (&corners)[4], const Vector2& p);
  static Rect Bounds(const Vector2 (&corners)[4]);

  // Forgets what Sync remembers of every element (tests).
  static void Reset();
};

}  // namespace engine
