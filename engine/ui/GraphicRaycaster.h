// GraphicRaycaster: which UI element is under a screen point — the hit test behind every UI pointer
// event.
//
// Front to back: root canvases from the last drawn to the first, and inside a canvas the reverse of the
// draw order (the draw order is the hierarchy order, so later siblings and children lie in front). A
// graphic is hit when it is active and enabled, has raycastTarget, the point lies in its rectangle (see
// Graphic::Raycast), the canvas groups above it block raycasts (CanvasGroup.h), and every RectMask2D
// above it holds the point. Colour and alpha do not matter: an invisible graphic with raycastTarget
// still catches the pointer, which is how a full-screen blocker is made.
//
// The test reads the current layout; the event system syncs every canvas once at the start of its step.
// Call EventSystem::Raycast to sync and test in one go.
#pragma once

#include <vector>

#include "engine/ui/PointerEventData.h"

namespace engine {

class GraphicRaycaster {
 public:
  // The front-most hit, or an invalid result.
  static RaycastResult Raycast(const Vector2& screen);
  // Every hit, front-most first.
  static std::vector<RaycastResult> RaycastAll(const Vector2& screen);
};

}  // namespace engine
