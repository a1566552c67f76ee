#include "engine/ui/GraphicRaycaster.h"

#include "engine/scene/RectTransform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectLayout.h"
#include "engine/ui/RectMask2D.h"

namespace engine {

namespace {

struct Search {
  Vector2 point;
  std::vector<RaycastResult>* all = nullptr;  // null: stop at the first hit
  RaycastResult first;
  bool done = false;

  void Hit(Graphic& g) {
    RaycastResult r{Ref<GameObject>(&g.gameObject()), Ref<Graphic>(&g), point};
    if (all) {
      all->push_back(r);
    } else {
      first = r;
      done = true;
    }
  }
};

// Children first, last child first: the reverse of the draw order.
void Visit(GameObject& object, const Vector2& parent_size, CanvasGroup::Effect effect, Search& search) {
  if (!object.activeSelf()) return;
  effect = CanvasGroup::ApplyAll(object, effect);
  auto* rt = dynamic_cast<RectTransform*>(&object.transform());
  Vector2 size = parent_size;
  Vector2 corners[4];
  bool inside_mask = true;
  if (rt) {
    size = RectLayout::ChildSize(*rt, parent_size);
    RectLayout::CornersOf(*rt, size, corners);
    if (const RectMask2D* mask = object.GetComponent<RectMask2D>(); mask && mask->enabled())
      inside_mask = RectLayout::Bounds(corners).Contains(search.point);
  }
  if (inside_mask) {
    const std::vector<GameObject*> children = object.children();
    for (auto it = children.rbegin(); it != children.rend() && !search.done; ++it)
      Visit(**it, size, effect, search);
  }
  if (search.done || !rt || !effect.blocksRaycasts) return;
  const std::vector<Graphic*> graphics = object.GetComponents<Graphic>();
  for (auto it = graphics.rbegin(); it != graphics.rend() && !search.done; ++it) {
    Graphic& g = **it;
    if (g.enabled() && g.raycastTarget && g.Raycast(corners, search.point)) search.Hit(g);
  }
}

void Run(Search& search) {
  const std::vector<Canvas*> canvases = Canvas::RootCanvases();
  for (auto it = canvases.rbegin(); it != canvases.rend() && !search.done; ++it)
    Visit((*it)->gameObject(), (*it)->size(), CanvasGroup::Effect{}, search);
}

}  // namespace

RaycastResult GraphicRaycaster::Raycast(const Vector2& screen) {
  Search search;
  search.point = screen;
  Run(search);
  return search.first;
}

std::vector<RaycastResult> GraphicRaycaster::RaycastAll(const Vector2& screen) {
  std::vector<RaycastResult> out;
  Search search;
  search.point = screen;
  search.all = &out;
  Run(search);
  return out;
}

}  // namespace engine
