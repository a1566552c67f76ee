/*
 * Fits root canvases to the screen and draws the elements under them. Enabling and disabling
 * maintain one shared list, from which RootCanvases picks and sorts the canvases to draw. Drive
 * writes a root's placement for layout to build on; Draw syncs the layout first, then walks the
 * hierarchy, handing each node's size, matrix and group effect down to its children.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/platform/Window.h"
#include "engine/reflect/Class.h"
#include "engine/render/ScreenDraw.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/FastLookup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectLayout.h"
#include "engine/ui/RectMask2D.h"

namespace engine {

TIPTOE_REFLECT(Canvas, Behaviour) {
  t.field("sortingOrder", &Canvas::sortingOrder);
  t.readonly("scaleFactor", &Canvas::scaleFactor);
  t.readonly("isRootCanvas", &Canvas::isRootCanvas);
}

namespace {

// Enabled canvases; sorted when asked for, so the order never depends on when they were enabled.
std::vector<Ref<Canvas>>& EnabledCanvases() {
  static std::vector<Ref<Canvas>> canvases;
  return canvases;
}

// At least 1 in each direction, so a window reported as 0 wide or high still gives a canvas with a
// size.
Vector2 ScreenSize() {
  return {static_cast<float>(std::max(1, Screen::width())),
          static_cast<float>(std::max(1, Screen::height()))};
}

ScreenRect ToScreenRect(const Rect& r) {
  return {r.x, r.y, r.width, r.height};
}

// Draws a node before its children and siblings in index order, so later elements cover earlier
// ones. An inactive object cuts off its whole subtree. The effect is passed by value, so a group's
// change reaches its descendants but not its siblings.
void DrawNode(GameObject& object, const Vector2& parent_size, const glm::mat4& parent_world,
              CanvasGroup::Effect effect, ScreenDraw& draw) {
  if (!object.activeSelf()) return;
  effect = CanvasGroup::ApplyAll(object, effect);
  const glm::mat4 world = parent_world * RectLayout::LocalMatrix(object.transform());
  RectTransform* rt = ui_lookup::Rect(object);
  // A node without a RectTransform hands its parent's size on, while its own matrix still applies.
  Vector2 size = parent_size;
  bool clipped = false;
  if (rt) {
    size = RectLayout::ChildSize(*rt, parent_size);
    Vector2 corners[4];
    RectLayout::CornersOf(*rt, size, world, corners);
    // Full transparency skips only this node's graphic; its clip and its children are still
    // processed.
    if (effect.alpha > 0.0f) {
      if (Graphic* g = ui_lookup::FirstEnabled<Graphic>(object)) g->Draw(draw, corners, effect.alpha);
    }
    // Pushed after the node's own graphic, so a mask clips its children and not itself. The clip
    // is the rectangle from Bounds, so a rotated mask doesn't clip along its tilted edges.
    if (ui_lookup::FirstEnabled<RectMask2D>(object)) {
      draw.PushClip(ToScreenRect(RectLayout::Bounds(corners)));
      clipped = true;
    }
  }
  for (size_t i = 0; i < object.childCount(); ++i)
    DrawNode(*object.child(i), size, world, effect, draw);
  // Must match the push above, or the clip would stay on for the siblings drawn next.
  if (clipped) draw.PopClip();
}

}  // namespace

float Canvas::scaleFactor() const {
  const CanvasScaler* scaler = ui_lookup::FirstEnabled<CanvasScaler>(gameObject());
  if (!scaler) return 1.0f;
  return scaler->scaleFactor();
}

Vector2 Canvas::size() const {
  // A 1920 by 1080 screen at factor 1.5 gives 1280 by 720 units.
  return ScreenSize() / scaleFactor();
}

bool Canvas::isRootCanvas() const {
  for (const GameObject* p = gameObject().parent(); p; p = p->parent()) {
    if (ui_lookup::First<Canvas>(*p)) return false;
  }
  return true;
}

RectTransform* Canvas::rectTransform() const {
  return ui_lookup::Rect(gameObject());
}

void Canvas::Drive() {
  RectTransform* rt = rectTransform();
  if (!rt || !isRootCanvas()) return;
  const Vector2 screen = ScreenSize();
  const float s = scaleFactor();
  // With both anchors at one point, sizeDelta is the full size. On a 1920 by 1080 screen at factor
  // 2 it is 960 by 540, centred at (960, 540); half the width, 480, times 2 puts the right edge at
  // 1920.
  rt->set_anchorMin({0, 0});
  rt->set_anchorMax({0, 0});
  rt->set_pivot({0.5f, 0.5f});
  rt->set_sizeDelta(screen / s);
  rt->set_anchoredPosition(screen * 0.5f);
  // Only what differs, so a steady screen leaves the canvas's change stamps (Transform.h) alone.
  const Vector3 position(screen.x * 0.5f, screen.y * 0.5f, 0.0f), scale(s, s, s);
  if (rt->localPosition() != position) rt->set_localPosition(position);
  if (rt->localRotation() != IdentityRotation()) rt->set_localRotation(IdentityRotation());
  if (rt->localScale() != scale) rt->set_localScale(scale);
}

Canvas* Canvas::Driving(const RectTransform& rt) {
  Canvas* canvas = ui_lookup::First<Canvas>(rt.gameObject());
  return canvas && canvas->isRootCanvas() ? canvas : nullptr;
}

// Keeps climbing after a match, so with nested canvases the outermost one is returned, not the
// nearest.
Canvas* Canvas::RootOf(const GameObject& object) {
  Canvas* found = nullptr;
  for (const GameObject* go = &object; go; go = go->parent()) {
    if (Canvas* c = ui_lookup::First<Canvas>(*go)) found = c;
  }
  return found;
}

std::vector<Canvas*> Canvas::RootCanvases() {
  // Destroyed canvases go first, because the loop below dereferences each entry.
  std::erase_if(EnabledCanvases(), [](const Ref<Canvas>& c) { return !c; });
  std::vector<Canvas*> out;
  for (const Ref<Canvas>& c : EnabledCanvases()) {
    if (c->isActiveAndEnabled() && c->isRootCanvas() && c->rectTransform()) out.push_back(c.get());
  }
  // The instance id settles equal sorting orders, so the result doesn't depend on the list's order
  // or on std::sort, which isn't stable.
  std::sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) {
    if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
    return a->GetInstanceID() < b->GetInstanceID();
  });
  return out;
}

void Canvas::Draw(ScreenDraw& draw) {
  RectTransform* rt = rectTransform();
  if (!rt || !isActiveAndEnabled()) return;
  RectLayout::SyncTree(*rt);
  // The canvas's own groups count; anything above a root canvas is not UI.
  const Transform* parent = transform().parent();
  // Starts from the parent's matrix because DrawNode multiplies in the canvas's own; starting from
  // the canvas's world matrix would apply its scale twice.
  DrawNode(gameObject(), size(), parent ? parent->localToWorldMatrix() : glm::mat4(1.0f),
           CanvasGroup::Effect{}, draw);
}

void Canvas::OnEnable() {
  EnabledCanvases().push_back(Ref<Canvas>(this));
}

// Also clears out entries whose canvas is already gone.
void Canvas::OnDisable() {
  std::erase_if(EnabledCanvases(), [this](const Ref<Canvas>& c) { return !c || c.get() == this; });
}

}  // namespace engine
