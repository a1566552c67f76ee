// Canvas: the root of a screen-space UI — a RectTransform the screen drives, under which UI elements are
// laid out, drawn in hierarchy order and hit by the pointer.
//
//   GameObject& root = UI::CreateCanvas("Canvas");           // Canvas + CanvasScaler on a RectTransform
//   GameObject& panel = UI::CreateElement("Panel", root.transform());
//
// A root canvas (one with no canvas above it) covers the screen: its size in canvas units is the screen's
// size divided by the scale factor of the CanvasScaler on the same object (1 without one), and its
// Transform is driven so that canvas units map onto screen pixels — placed at the screen's centre,
// scaled by the scale factor, not rotated. Its anchors, pivot, anchoredPosition and sizeDelta are
// rewritten to match on every layout pass, so reading them tells the canvas's size. A root canvas is
// meant to be a root of its scene; a parent's own placement would move it off the screen.
//
// Root canvases draw in order of sortingOrder (lower first), ties in creation order; pointer hits test
// them the other way round. A canvas below another canvas is an ordinary part of the outer one.
// Not here: world-space and camera-space canvases, pixel-perfect snapping.
#pragma once

#include <vector>

#include "engine/base/Math.h"
#include "engine/reflect/Declare.h"
#include "engine/scene/Component.h"

namespace engine {

class RectTransform;
class ScreenDraw;

class Canvas : public Behaviour {
  TIPTOE_CLASS(Canvas)
 public:
  int sortingOrder = 0;

  // The CanvasScaler's factor on the current screen (1 without a scaler).
  float scaleFactor() const;
  // The canvas's size in canvas units: the screen's size divided by the scale factor.
  Vector2 size() const;
  // No canvas on any ancestor.
  bool isRootCanvas() const;
  RectTransform* rectTransform() const;

  // Writes the driven placement (see above). Layout calls it; a no-op unless this is a root canvas on a
  // RectTransform.
  void Drive();
  // The canvas that drives `rt`: its own, if it is a root canvas; else null.
  static Canvas* Driving(const RectTransform& rt);
  // The root canvas above (or on) an object, or null.
  static Canvas* RootOf(const GameObject& object);
  // Active, enabled root canvases in draw order.
  static std::vector<Canvas*> RootCanvases();

  // Lays out and draws the canvas's elements (see Graphic.h, CanvasGroup.h, RectMask2D.h).
  void Draw(ScreenDraw& draw);

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace engine
