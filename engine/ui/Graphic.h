// Graphic: the base of the UI elements that draw — Image and Text — with a colour, a switch that makes
// it a target of pointer hits, and a runtime tint that controls apply (a button's colour transition, a
// toggle's checkmark fading in and out) without touching the authored colour.
//
// A graphic draws once per frame, in the canvas's hierarchy order, with its colour × tint and its alpha
// multiplied by the canvas groups above it (see Canvas.h, CanvasGroup.h). The event system hits the front-
// most graphic with raycastTarget under the pointer; a graphic needs a RectTransform (its rectangle) and
// a root canvas above it to draw or be hit. An element has one graphic: the first Graphic on its object
// is the one drawn and hit (while enabled).
#pragma once

#include "engine/base/Math.h"
#include "engine/reflect/Declare.h"
#include "engine/scene/Component.h"

namespace engine {

class RectTransform;
class ScreenDraw;

class Graphic : public Behaviour {
  TIPTOE_CLASS(Graphic)
 public:
  Color color{1, 1, 1, 1};
  bool raycastTarget = true;

  // Multiplies the colour at draw time; set by controls, never saved or cloned.
  const Color& tint() const { return tint_; }
  void SetTint(const Color& tint) { tint_ = tint; }

  RectTransform* rectTransform() const;
  // colour × tint, with the alpha multiplied by `group_alpha`.
  Color DrawColor(float group_alpha) const;

  // Draws into screen pixels; `corners` are the element's corners (counter-clockwise from the
  // bottom-left), `group_alpha` the canvas groups' alpha.
  virtual void Draw(ScreenDraw& draw, const Vector2 (&corners)[4], float group_alpha) = 0;
  // Whether a screen point hits this graphic: by default, inside its rectangle.
  virtual bool Raycast(const Vector2 (&corners)[4], const Vector2& screen) const;

 private:
  Color tint_{1, 1, 1, 1};
};

// Component-wise product of two colours.
inline Color Modulate(const Color& a, const Color& b) {
  return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

}  // namespace engine
