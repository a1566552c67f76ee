/*
 * Registers two fields of a graphic and supplies the draw colour and default hit test its
 * subclasses share.
 */
#include "engine/ui/Graphic.h"

#include "engine/reflect/Class.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/RectLayout.h"

namespace engine {

TIPTOE_REFLECT(Graphic, Behaviour) {
  t.field("color", &Graphic::color);
  t.field("raycastTarget", &Graphic::raycastTarget);
}

RectTransform* Graphic::rectTransform() const {
  return dynamic_cast<RectTransform*>(&transform());
}

Color Graphic::DrawColor(float group_alpha) const {
  // c is a copy, so color keeps its value; alphas of 0.5 in color, tint_ and group_alpha give
  // 0.125.
  Color c = Modulate(color, tint_);
  c.a *= group_alpha;
  return c;
}

bool Graphic::Raycast(const Vector2 (&corners)[4], const Vector2& screen) const {
  return RectLayout::QuadContains(corners, screen);
}

}  // namespace engine
