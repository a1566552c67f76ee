/*
 * Finds the graphics under a point by walking the root canvases recursively, handing size, world
 * matrix and group effect down from parent to child. One Search goes through the whole walk and
 * carries the point, the results and the done flag that ends it. Both public calls run the same
 * walk: with all unset the first hit ends it, with all set the hits are collected.
 */
#include "engine/ui/GraphicRaycaster.h"

#include "engine/scene/RectTransform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/FastLookup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectLayout.h"
#include "engine/ui/RectMask2D.h"

namespace engine {

namespace {

struct Search {
  Vector2 point;
  // No group can unblock what an outer group blocks: a blocked subtree is passed over whole.
  bool blocked_is_final = false;
  std::vector<RaycastResult>* all = nullptr;  // null: stop at the first hit
  RaycastResult first;
  bool done = false;

  // Hits arrive front-most first, so with all null the first one is final; otherwise done stays
  // false and the walk goes on.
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

// Children first, last child first: the reverse of the draw order. Corners are worked out only for an
// element that could be hit or that masks its children.
void Visit(GameObject& object, const Vector2& parent_size, const glm::mat4& parent_world,
           CanvasGroup::Effect effect, Search& search) {
  if (!object.activeSelf()) return;
  effect = CanvasGroup::ApplyAll(object, effect);
  // While some group ignores its parents, a blocked subtree is still walked, as a group deeper
  // down may turn blocking back on.
  if (!effect.blocksRaycasts && search.blocked_is_final) return;
  const glm::mat4 world = parent_world * RectLayout::LocalMatrix(object.transform());
  RectTransform* rt = ui_lookup::Rect(object);
  Vector2 size = parent_size;
  Vector2 corners[4];
  Graphic* target = nullptr;
  bool inside_mask = true;
  if (rt) {
    size = RectLayout::ChildSize(*rt, parent_size);
    if (effect.blocksRaycasts) {
      Graphic* g = ui_lookup::FirstEnabled<Graphic>(object);
      if (g && g->raycastTarget) target = g;
    }
    const bool masks = ui_lookup::FirstEnabled<RectMask2D>(object) != nullptr;
    if (target || masks) RectLayout::CornersOf(*rt, size, world, corners);
    if (masks) inside_mask = RectLayout::Bounds(corners).Contains(search.point);
  }
  // The mask gates the children only; the object's own graphic is still tested below.
  if (inside_mask) {
    for (size_t i = object.childCount(); i > 0 && !search.done; --i)
      Visit(*object.child(i - 1), size, world, effect, search);
  }
  // For a parent P with children A and B, all under the point, RaycastAll lists B, A, P and
  // Raycast returns B.
  if (!search.done && target && target->Raycast(corners, search.point)) search.Hit(*target);
}

void Run(Search& search) {
  search.blocked_is_final = !CanvasGroup::AnyIgnoresParents();
  const std::vector<Canvas*> canvases = Canvas::RootCanvases();
  for (auto it = canvases.rbegin(); it != canvases.rend() && !search.done; ++it) {
    const Transform* parent = (*it)->transform().parent();
    // Visit multiplies in the canvas's own local matrix, so it must start from the parent's world
    // matrix.
    Visit((*it)->gameObject(), (*it)->size(), parent ? parent->localToWorldMatrix() : glm::mat4(1.0f),
          CanvasGroup::Effect{}, search);
  }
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
