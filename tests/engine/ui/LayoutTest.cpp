// Layout: anchors, pivots, nesting and the canvas scaler, from RectTransform fields to screen pixels.
#include <functional>

#include <nlohmann/json.hpp>

#include "engine/assets/Prefab.h"
#include "engine/reflect/Type.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "tests/engine/ui/UiTestSupport.h"

namespace uitest {
namespace {

using engine::Rect;
using engine::RectLayout;
using engine::RectTransform;
using engine::Screen;

struct Placement {
  Vector2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
  Vector2 scale{1, 1};
};

void Apply(RectTransform& rt, const Placement& p) {
  rt.set_anchorMin(p.anchorMin);
  rt.set_anchorMax(p.anchorMax);
  rt.set_pivot(p.pivot);
  rt.set_anchoredPosition(p.anchoredPosition);
  rt.set_sizeDelta(p.sizeDelta);
  rt.set_localScale({p.scale.x, p.scale.y, 1});
}

struct LayoutCase {
  const char* name;
  int width, height;             // screen pixels
  std::vector<Placement> chain;  // outermost first; the last is measured
  Rect expected;                 // screen pixels
};

class Layout : public UITest {};

// Two layouts of the same elements, as screen points: they must agree to within rounding.
template <class V>
void ExpectPlacedAlike(const std::vector<V>& got, const std::vector<V>& want) {
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < want.size(); ++i) {
    EXPECT_NEAR(got[i].x, want[i].x, 1e-3) << i;
    EXPECT_NEAR(got[i].y, want[i].y, 1e-3) << i;
  }
}

TEST_F(Layout, ScreenRectangles) {
  const Vector2 mid{0.5f, 0.5f};
  const LayoutCase cases[] = {
      {"point anchor at the centre, scaled by 0.75",
       540,
       960,
       {{mid, mid, mid, {0, 0}, {100, 50}}},
       {232.5f, 461.25f, 75, 37.5f}},
      {"full stretch covers the screen", 540, 960, {{{0, 0}, {1, 1}, mid, {0, 0}, {0, 0}}}, {0, 0, 540, 960}},
      {"stretch inset by a negative size delta",
       540,
       960,
       {{{0, 0}, {1, 1}, mid, {0, 0}, {-40, -40}}},
       {15, 15, 510, 930}},
      {"top-left corner at 1080x1920 (factor 1.5)",
       1080,
       1920,
       {{{0, 1}, {0, 1}, {0, 1}, {10, -10}, {100, 100}}},
       {15, 1755, 150, 150}},
      {"bottom-right corner", 540, 960, {{{1, 0}, {1, 0}, {1, 0}, {-20, 20}, {200, 80}}}, {375, 15, 150, 60}},
      {"horizontal stretch, bottom pivot, raised",
       540,
       960,
       {{{0, 0.5f}, {1, 0.5f}, {0.5f, 0}, {0, 100}, {-100, 60}}},
       {37.5f, 555, 465, 45}},
      {"nested: the child stretches over the parent's lower-left quarter",
       1080,
       1920,
       {{mid, mid, mid, {0, 0}, {400, 400}}, {{0, 0}, mid, {0, 0}, {0, 0}, {0, 0}}},
       {240, 660, 300, 300}},
      {"nested: top-right of a parent pivoted at its lower-left",
       540,
       960,
       {{mid, mid, {0, 0}, {0, 0}, {200, 100}}, {{1, 1}, {1, 1}, {1, 1}, {0, 0}, {50, 50}}},
       {382.5f, 517.5f, 37.5f, 37.5f}},
      {"a scaled element grows about its pivot",
       540,
       960,
       {{mid, mid, mid, {0, 0}, {100, 100}, {2, 2}}},
       {195, 405, 150, 150}},
      {"a scaled parent scales its child's offset too",
       540,
       960,
       {{mid, mid, mid, {0, 0}, {100, 100}, {2, 2}}, {mid, mid, mid, {20, 0}, {10, 10}}},
       {292.5f, 472.5f, 15, 15}},
      {"a tall phone: top anchoring follows the taller canvas",
       1080,
       2400,
       {{{0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, 0}, {720, 100}}},
       {0, 2250, 1080, 150}},
  };
  for (const LayoutCase& c : cases) {
    SCOPED_TRACE(c.name);
    engine::World::Reset();
    Screen::SetVirtualSize(c.width, c.height);
    GameObject& canvas = engine::UI::CreateCanvas();
    engine::Transform* parent = &canvas.transform();
    GameObject* last = nullptr;
    for (const Placement& p : c.chain) {
      last = &engine::UI::CreateElement("E", *parent);
      Apply(Rt(*last), p);
      parent = &last->transform();
    }
    const Rect r = RectLayout::ScreenRect(Rt(*last));
    EXPECT_NEAR(r.x, c.expected.x, 1e-3);
    EXPECT_NEAR(r.y, c.expected.y, 1e-3);
    EXPECT_NEAR(r.width, c.expected.width, 1e-3);
    EXPECT_NEAR(r.height, c.expected.height, 1e-3);
    // The Transform agrees: the pivot's world position is its screen position.
    const Vector2 pivot = r.min() + Rt(*last).pivot() * r.size();
    EXPECT_NEAR(last->transform().position().x, pivot.x, 1e-3);
    EXPECT_NEAR(last->transform().position().y, pivot.y, 1e-3);
  }
}

TEST_F(Layout, ScalerFactorAndCanvasSize) {
  struct ScalerCase {
    int width, height;
    float match;
    float factor;
    Vector2 canvas;
  };
  const ScalerCase cases[] = {
      {540, 960, 0, 0.75f, {720, 1280}},
      {1080, 1920, 0, 1.5f, {720, 1280}},
      {1080, 2400, 0, 1.5f, {720, 1600}},
      {1080, 2400, 1, 1.875f, {576, 1280}},
      {1440, 1280, 0.5f, 1.41421f, {1018.23f, 905.097f}},  // twice the width, the same height
  };
  for (const ScalerCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " match " +
                 std::to_string(c.match));
    Screen::SetVirtualSize(c.width, c.height);
    canvas_->GetComponent<engine::CanvasScaler>()->set_matchWidthOrHeight(c.match);
    const auto& canvas = *canvas_->GetComponent<engine::Canvas>();
    EXPECT_NEAR(canvas.scaleFactor(), c.factor, 1e-4);
    EXPECT_NEAR(canvas.size().x, c.canvas.x, 0.01);
    EXPECT_NEAR(canvas.size().y, c.canvas.y, 0.01);
    // The canvas's own fields show its size after a layout pass; its lossy scale is the factor.
    engine::UI::SyncLayout();
    EXPECT_NEAR(Rt(*canvas_).sizeDelta().x, c.canvas.x, 0.01);
    EXPECT_NEAR(canvas_->transform().lossyScale().x, c.factor, 1e-4);
  }
}

TEST_F(Layout, LocalPositionAndAnchoredPositionStayInStep) {
  GameObject& e = engine::UI::CreateElement("E", root());
  RectTransform& rt = Rt(e);
  rt.set_anchorMin({0, 1});  // the canvas's top-left corner: (-360, 640)
  rt.set_anchorMax({0, 1});
  rt.set_pivot({0, 1});
  rt.set_anchoredPosition({10, -20});
  RectLayout::Sync(rt);
  EXPECT_EQ(rt.localPosition(), engine::Vector3(-350, 620, 0));

  // Code moves the transform (a tween, a reset of the local y): the anchored position follows.
  rt.set_localPosition({-350, 0, 5});
  RectLayout::Sync(rt);
  EXPECT_EQ(rt.anchoredPosition(), Vector2(10, -640));
  EXPECT_EQ(rt.localPosition().z, 5);

  // A world position in pixels lands there.
  e.transform().set_position({270, 480, 5});
  EXPECT_EQ(engine::UI::ScreenPosition(e).value(), Vector2(270, 480) + Vector2(0.75f * 50, -0.75f * 50));
  EXPECT_NEAR(rt.anchoredPosition().x, 360, 1e-3);

  // New anchors move the element even though nobody touched its positions.
  rt.set_anchorMin({1, 1});
  rt.set_anchorMax({1, 1});
  RectLayout::Sync(rt);
  EXPECT_NEAR(rt.localPosition().x, 360 + 360, 1e-3);
}

// A layout pass only rewrites what changed since the last one; a tree laid out again after each change
// must stand where a tree built from scratch with the same fields stands.
TEST_F(Layout, APassAfterAChangeMatchesAFreshLayout) {
  struct Fields {
    Vector2 screen{540, 960};
    Vector2 panelSize{-40, -100}, panelPivot{0.5f, 0.5f};
    Vector2 sideAnchor{1, 1}, sidePivot{1, 1}, sideSize{200, 100};
    Vector2 leafPosition{10, -5};
  };
  struct Tree {
    GameObject *panel, *side, *leaf;
  };
  const auto write = [](Tree& t, const Fields& f) {
    RectTransform& panel = Rt(*t.panel);
    panel.set_anchorMin({0, 0});
    panel.set_anchorMax({1, 1});
    panel.set_sizeDelta(f.panelSize);
    panel.set_pivot(f.panelPivot);
    RectTransform& side = Rt(*t.side);
    side.set_anchorMin(f.sideAnchor);
    side.set_anchorMax(f.sideAnchor);
    side.set_pivot(f.sidePivot);
    side.set_sizeDelta(f.sideSize);
    Rt(*t.leaf).set_anchoredPosition(f.leafPosition);
  };
  const auto build = [&](const Fields& f) {
    Tree t;
    t.panel = &engine::UI::CreateElement("Panel", root());
    t.side = &Element("Side", t.panel->transform(), {0, 0}, {0, 0});
    t.leaf = &Element("Leaf", t.side->transform(), {0, 0}, {20, 20});
    write(t, f);
    return t;
  };
  // Where the pass left each element, read without a query that would sync it again.
  const auto placed = [](const Tree& t) {
    return std::vector<engine::Vector3>{t.panel->transform().position(), t.side->transform().position(),
                                        t.leaf->transform().position()};
  };

  const std::pair<const char*, void (*)(Fields&)> changes[] = {
      {"the screen",
       [](Fields& f) {
         f.screen = {1080, 2400};
       }},
      {"the panel's size",
       [](Fields& f) {
         f.panelSize = {-300, 0};
       }},
      {"the panel's pivot",
       [](Fields& f) {
         f.panelPivot = {0, 1};
       }},
      {"the side's anchors",
       [](Fields& f) {
         f.sideAnchor = {0, 0.5f};
       }},
      {"the side's pivot",
       [](Fields& f) {
         f.sidePivot = {0.25f, 0};
       }},
      {"the side's size",
       [](Fields& f) {
         f.sideSize = {50, 400};
       }},
      {"the leaf's position",
       [](Fields& f) {
         f.leafPosition = {-30, 70};
       }},
      {"the screen back",
       [](Fields& f) {
         f.screen = {540, 960};
       }},
  };
  Fields fields;
  Tree kept = build(fields);
  engine::UI::SyncLayout();
  for (const auto& [what, change] : changes) {
    SCOPED_TRACE(what);
    change(fields);
    Screen::SetVirtualSize(static_cast<int>(fields.screen.x), static_cast<int>(fields.screen.y));
    write(kept, fields);
    engine::UI::SyncLayout();
    const std::vector<engine::Vector3> incremental = placed(kept);

    Tree fresh = build(fields);
    engine::UI::SyncLayout();
    const std::vector<engine::Vector3> expected = placed(fresh);
    engine::World::DestroyImmediate(fresh.panel);
    ExpectPlacedAlike(incremental, expected);
  }
}

// A reader for values that hold no references (the layout fields as content sets them).
struct PlainValues : engine::ReadContext {
  void ResolveReference(const engine::Json&, const engine::TypeInfo&,
                        std::function<void(engine::Object*)>) override {
    Fail("no references here");
  }
};

// A pass goes only into subtrees where something was marked, so every way of changing an element must
// mark it: after each change the tree must stand where a pass that forgets everything first (Reset) puts
// it. A change the pass did not hear of leaves either the old position or an anchored position that no
// longer matches it, and the forgetting pass then moves the element.
TEST_F(Layout, EveryKindOfWriteIsLaidOutByTheNextPass) {
  struct Tree {
    GameObject *panel, *side, *leaf, *other, *otherLeaf;
  };
  const auto build = [&] {
    Tree t;
    t.panel = &engine::UI::CreateElement("Panel", root());
    RectTransform& panel = Rt(*t.panel);
    panel.set_anchorMin({0, 0});
    panel.set_anchorMax({1, 1});
    panel.set_sizeDelta({-40, -100});
    t.side = &Element("Side", t.panel->transform(), {100, 50}, {200, 300});
    t.leaf = &Element("Leaf", t.side->transform(), {10, -5}, {20, 20});
    Rt(*t.leaf).set_anchorMin({0, 0});  // so that it moves with its parent's size
    Rt(*t.leaf).set_anchorMax({0, 0});
    t.other = &Element("Other", t.panel->transform(), {-100, -50}, {120, 80});
    RectTransform& other = Rt(*t.other);
    other.set_anchorMin({0, 0});
    other.set_anchorMax({0, 0});
    t.otherLeaf = &Element("OtherLeaf", t.other->transform(), {5, 5}, {10, 10});
    Rt(*t.otherLeaf).set_pivot({0, 1});
    return t;
  };
  // Every element of the panel, new ones included, in hierarchy order.
  const std::function<void(GameObject&, std::vector<Vector2>&)> collect = [&](GameObject& o,
                                                                              std::vector<Vector2>& at) {
    const engine::Vector3 p = o.transform().position();
    at.push_back({p.x, p.y});
    at.push_back(Rt(o).anchoredPosition());
    for (size_t i = 0; i < o.childCount(); ++i)
      collect(*o.child(i), at);
  };
  const auto placed = [&](const Tree& t) {
    std::vector<Vector2> at;
    collect(*t.panel, at);
    return at;
  };
  const auto reflected = [](RectTransform& rt, const char* field, const engine::Json& value) {
    PlainValues ctx;
    RectTransform::StaticType().FindField(field)->set(static_cast<engine::Object*>(&rt), value, ctx);
  };

  const std::pair<const char*, std::function<void(Tree&)>> changes[] = {
      {"a setter, deep in one branch",
       [](Tree& t) {
         Rt(*t.leaf).set_anchoredPosition({-30, 70});
       }},
      {"content loading or the driver, through the registry",
       [&](Tree& t) {
         reflected(Rt(*t.side), "sizeDelta", engine::Json::array({60, 400}));
       }},
      {"the registry, on a pivot",
       [&](Tree& t) {
         reflected(Rt(*t.other), "pivot", engine::Json::array({1, 0}));
       }},
      {"the local position (a tween, code moving the transform)",
       [](Tree& t) {
         t.leaf->transform().set_localPosition({33, 44, 0});
       }},
      {"the world position",
       [](Tree& t) {
         t.otherLeaf->transform().set_position({300, 200, 0});
       }},
      {"a new parent, local placement kept",
       [](Tree& t) { t.leaf->transform().SetParent(&t.other->transform(), false); }},
      {"a new parent, world placement kept",
       [](Tree& t) { t.leaf->transform().SetParent(&t.side->transform()); }},
      {"a new element",
       [](Tree& t) {
         Element("New", t.otherLeaf->transform(), {7, 8}, {4, 4});
       }},
      {"a copy of a branch under another",
       [](Tree& t) { engine::Instantiate(*t.side, &t.other->transform()); }},
      {"the screen", [](Tree&) { Screen::SetVirtualSize(1080, 2400); }},
  };
  Tree tree = build();
  engine::UI::SyncLayout();
  for (const auto& [what, change] : changes) {
    SCOPED_TRACE(what);
    change(tree);
    engine::UI::SyncLayout();
    const std::vector<Vector2> incremental = placed(tree);
    RectLayout::Reset();
    engine::UI::SyncLayout();
    const std::vector<Vector2> expected = placed(tree);
    ExpectPlacedAlike(incremental, expected);
  }
}

}  // namespace
}  // namespace uitest
