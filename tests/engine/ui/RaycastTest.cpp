// Hit tests: front to back over graphics, with canvas groups, masks and canvas order; and what
// IsPointerOverGameObject reports.
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectMask2D.h"
#include "tests/engine/ui/UiTestSupport.h"

namespace uitest {
namespace {

using engine::EventSystem;

// Fixture with one overlapping scene, shared by the tests below. Its pointers refer to elements of
// the scene built last, so a test that rebuilds the scene must go through SetUp to get valid ones.
class Raycast : public UITest {
 protected:
  // Back (big) → its child → Front (later sibling, overlapping the right half of Back):
  //   Back  canvas (-200..200, -200..200)   Child (-150..-50 x -50..50) and (50..150 via Inner)
  //   Front canvas (0..300, -100..100)
  void SetUp() override {
    UITest::SetUp();
    back_ = &Element("Back", root(), {0, 0}, {400, 400});
    AddImage(*back_);
    child_ = &Element("Child", back_->transform(), {-100, 0}, {100, 100});
    AddImage(*child_);
    inner_ = &Element("Inner", back_->transform(), {100, 0}, {100, 100});
    AddImage(*inner_);
    // Created after Back under the same root, which makes it the later sibling. Its x range 0..300
    // covers Inner (50..150) but leaves Child (-150..-50) clear, so both the overlapped and the
    // open case exist.
    front_ = &Element("Front", root(), {150, 0}, {300, 200});
    AddImage(*front_);
  }
  // The object hit at a point in canvas units from the centre (null: none).
  static std::string HitAt(Vector2 canvas_point) {
    // One canvas unit is 0.75 px and the centre is at (270, 480), so {100, 0} becomes (345, 480).
    const Vector2 screen = Vector2(270, 480) + canvas_point * 0.75f;
    const engine::RaycastResult r = EventSystem::Raycast(screen);
    return r.isValid() ? r.gameObject->name() : "-";
  }

 public:
  // Public because the setup lambdas reach them through a plain Raycast&, which protected access
  // would refuse inside the derived test class.
  GameObject *back_ = nullptr, *child_ = nullptr, *inner_ = nullptr, *front_ = nullptr;
};

TEST_F(Raycast, FrontToBack) {
  struct Case {
    const char* name;
    // Changes the fresh scene before the hit test; left empty ({}) where the scene is tested as
    // built.
    std::function<void(Raycast&)> setup;
    Vector2 point;
    std::string hit;
  };
  const Case cases[] = {
      {"a later sibling is in front of an earlier one and its children", {}, {100, 0}, "Front"},
      {"a child is in front of its parent", {}, {-100, 0}, "Child"},
      {"only the parent", {}, {-180, 180}, "Back"},
      {"nothing", {}, {350, 350}, "-"},
      {"raycastTarget off: the pointer goes through",
       [](Raycast& t) { t.front_->GetComponent<engine::Image>()->raycastTarget = false; },
       {100, 0},
       "Inner"},
      {"a disabled image is not hit",
       [](Raycast& t) { t.front_->GetComponent<engine::Image>()->set_enabled(false); },
       {100, 0},
       "Inner"},
      {"an invisible image still is",
       [](Raycast& t) { t.front_->GetComponent<engine::Image>()->color.a = 0; },
       {100, 0},
       "Front"},
      {"an inactive element is not hit", [](Raycast& t) { t.front_->SetActive(false); }, {100, 0}, "Inner"},
      {"a group that does not block raycasts lets the pointer through",
       [](Raycast& t) { t.front_->AddComponent<engine::CanvasGroup>().blocksRaycasts = false; },
       {100, 0},
       "Inner"},
      {"... for its whole subtree",
       [](Raycast& t) { t.back_->AddComponent<engine::CanvasGroup>().blocksRaycasts = false; },
       {-100, 0},
       "-"},
      {"... unless a group below ignores its parents",
       [](Raycast& t) {
         // Only Back's group is told to let rays through. Child's own group keeps its default
         // blocksRaycasts, so cutting it off from its parents is enough to make it hittable again.
         t.back_->AddComponent<engine::CanvasGroup>().blocksRaycasts = false;
         t.child_->AddComponent<engine::CanvasGroup>().ignoreParentGroups = true;
       },
       {-100, 0},
       "Child"},
      {"a disabled group counts as absent",
       [](Raycast& t) {
         auto& g = t.front_->AddComponent<engine::CanvasGroup>();
         g.blocksRaycasts = false;
         g.set_enabled(false);
       },
       {100, 0},
       "Front"},
      {"a mask hides the children outside it",
       [](Raycast& t) {
         // Child spans -150..-50, so the mask leaves only -100..-50 of it. The point -130 lies
         // inside Child's rectangle but outside the mask.
         Rt(*t.back_).set_sizeDelta({200, 400});  // -100..100: the children stick out by half
         t.back_->AddComponent<engine::RectMask2D>();
         t.front_->SetActive(false);
       },
       {-130, 0},
       "-"},
      {"... and keeps those inside",
       [](Raycast& t) {
         // Same mask as above, but -70 lies within both the mask and Child.
         Rt(*t.back_).set_sizeDelta({200, 400});
         t.back_->AddComponent<engine::RectMask2D>();
         t.front_->SetActive(false);
       },
       {-70, 0},
       "Child"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case alters the scene, so it is torn down and rebuilt to keep changes from leaking into
    // the next one.
    ResetAll();
    SetUp();
    // Calling an empty std::function would throw.
    if (c.setup) c.setup(*this);
    EXPECT_EQ(HitAt(c.point), c.hit);
  }
}

TEST_F(Raycast, CanvasesBySortingOrderThenCreation) {
  // Both canvases start with the same sortingOrder, so the later one wins until its order drops to
  // -1.
  GameObject& second = engine::UI::CreateCanvas("Second");
  GameObject& cover = Element("Cover", second.transform(), {0, 0}, {1000, 1000});
  AddImage(cover);
  EXPECT_EQ(HitAt({100, 0}), "Cover");
  second.GetComponent<engine::Canvas>()->sortingOrder = -1;
  EXPECT_EQ(HitAt({100, 0}), "Front");
  // All hits, front-most first.
  std::vector<std::string> names;
  // The same point as {100, 0} in canvas units; Child is missing from the list because it ends at
  // x = -50.
  for (const auto& r : EventSystem::RaycastAll({270 + 75, 480}))
    names.push_back(r.gameObject->name());
  EXPECT_EQ(names, (Lines{"Front", "Inner", "Back", "Cover"}));
}

TEST_F(Raycast, PointerOverGameObject) {
  EXPECT_FALSE(EventSystem::IsPointerOverGameObject());
  Down(270 - 75, 480);  // Child
  EXPECT_TRUE(EventSystem::IsPointerOverGameObject());
  EXPECT_TRUE(EventSystem::IsPointerOverGameObject(0));
  EXPECT_FALSE(EventSystem::IsPointerOverGameObject(1));
  // About (-347, -627) in canvas units. The answer follows the pointer's position, not the object
  // it pressed.
  Move(10, 10);  // off every element, still pressed
  EXPECT_FALSE(EventSystem::IsPointerOverGameObject());
  Move(270, 480);
  EXPECT_TRUE(EventSystem::IsPointerOverGameObject());
  Up(270, 480);
  // The mouse stays where it was released.
  EXPECT_TRUE(EventSystem::IsPointerOverGameObject());

  // A finger leaves with its release.
  engine::Input::InjectPointer(1, engine::PointerAction::Down, 270, 480, true);
  Frame();
  // Asked by id, since the mouse still rests over the same point.
  EXPECT_TRUE(EventSystem::IsPointerOverGameObject(1));
  engine::Input::InjectPointer(1, engine::PointerAction::Up, 270, 480, true);
  Frame();
  EXPECT_FALSE(EventSystem::IsPointerOverGameObject(1));
}

}  // namespace
}  // namespace uitest
