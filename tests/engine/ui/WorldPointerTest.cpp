// 3D pointer events: a press that hits no UI goes to the object the world raycaster finds under the
// pointer; hold and release go to that same object wherever the pointer moves.
#include "engine/render/Camera.h"
#include "tests/engine/ui/UiTestSupport.h"

namespace uitest {
namespace {

using engine::EventSystem;

// Expected lines come from Recorder::log, where an ending #id marks a pointer other than 0 and
// WorldUpOver marks a release over the pressed object.
class WorldPointer : public UITest {
 protected:
  // Runs once from gtest and again before each table case, so left_ and right_ are set afresh to
  // objects of the current world.
  void SetUp() override {
    UITest::SetUp();
    GameObject& cam = GameObject::Create("Main Camera");
    cam.set_tag("MainCamera");
    cam.AddComponent<engine::Camera>();
    left_ = &GameObject::Create("Left");
    left_->AddComponent<Recorder>();
    right_ = &GameObject::Create("Right");
    right_->AddComponent<Recorder>();
    // The left half of the screen hits Left's "collider" (a component), the right half Right itself; the
    // bottom 100 px hit nothing.
    EventSystem::SetWorldRaycaster([this](const engine::Ray& ray) -> engine::Object* {
      if (ray.direction.y < -0.45f) return nullptr;
      // Returns a component where the right half returns a GameObject; the expected lines show
      // that both forms reach the Recorder on the hit object.
      if (ray.direction.x < 0) return left_->GetComponent<Recorder>();
      return right_;
    });
  }

 public:
  GameObject* left_ = nullptr;
  GameObject* right_ = nullptr;
};

TEST_F(WorldPointer, PressHoldReleaseGoToThePressedObject) {
  struct Case {
    const char* name;
    std::function<void(WorldPointer&)> act;
    Lines expected;
  };
  const Case cases[] = {
      {"hold every frame while down, release to the same object after moving away",
       [](WorldPointer&) {
         // One frame per call: the press frame logs WorldDown without a hold, each Move logs one
         // hold, and the release frame logs only the up event. x 400 is in Right's half, hence
         // WorldUp and not WorldUpOver.
         Down(100, 480);
         Move(200, 480);
         Move(400, 480);
         Up(400, 480);
       },
       {"Left.WorldDown", "Left.WorldHold", "Left.WorldHold", "Left.WorldUp"}},
      {"released over it", [](WorldPointer&) { Tap(400, 480); }, {"Right.WorldDown", "Right.WorldUpOver"}},
      {"a press on nothing: no events, not even when it moves onto something",
       [](WorldPointer&) {
         Down(100, 20);
         Move(100, 480);
         Up(100, 480);
       },
       {}},
      {"two pointers, two objects",
       [](WorldPointer&) {
         // Both presses are queued before a frame runs, so they arrive in the same one; Frame(2)
         // then gives one frame of downs and one of holds. Pointer 1 is released at x 100, over
         // Left, so Right gets a plain WorldUp#1.
         engine::Input::InjectPointer(0, engine::PointerAction::Down, 100, 480);
         engine::Input::InjectPointer(1, engine::PointerAction::Down, 400, 480);
         Frame(2);
         engine::Input::InjectPointer(0, engine::PointerAction::Up, 100, 480);
         engine::Input::InjectPointer(1, engine::PointerAction::Up, 100, 480);
         Frame();
       },
       {"Left.WorldDown", "Right.WorldDown#1", "Left.WorldHold", "Right.WorldHold#1", "Left.WorldUpOver",
        "Right.WorldUp#1"}},
      {"a press over a UI element stays with the UI",
       [](WorldPointer& t) {
         AddImage(Element("Panel", t.root(), {0, 0}, {720, 200}));
         Tap(100, 480);
       },
       {}},
      {"... unless the UI is set not to block",
       [](WorldPointer& t) {
         // Same panel and tap as the case before, so the blocking setting alone makes the
         // difference.
         AddImage(Element("Panel", t.root(), {0, 0}, {720, 200}));
         EventSystem::SetWorldEventsBlockedByUI(false);
         Tap(100, 480);
       },
       {"Left.WorldDown", "Left.WorldUpOver"}},
      {"a disabled handler hears nothing",
       [](WorldPointer& t) {
         t.left_->GetComponent<Recorder>()->set_enabled(false);
         Tap(100, 480);
       },
       {}},
      {"no main camera, no 3D events",
       [](WorldPointer&) {
         engine::World::Get().Find("Main Camera")->SetActive(false);
         Tap(100, 480);
       },
       {}},
      {"a pointer that vanishes without a release (input reset) still releases its object",
       [](WorldPointer&) {
         Down(100, 480);
         // Drops the pointer without an Up; the next frame sends the release, as not over the
         // target.
         engine::Input::Reset();
         Frame();
       },
       {"Left.WorldDown", "Left.WorldUp"}},
      {"the pressed object destroyed while held: nothing more, nothing breaks",
       [](WorldPointer& t) {
         Down(100, 480);
         engine::World::DestroyImmediate(t.left_);
         Move(120, 480);
         Up(120, 480);
       },
       {"Left.WorldDown"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ResetAll();
    SetUp();
    c.act(*this);
    EXPECT_EQ(TakeLog(), c.expected);
    // Only pointer 0 is asked; it must hold no target after each case, also when its object was
    // destroyed or its press hit nothing.
    EXPECT_EQ(EventSystem::WorldPressTarget(0), nullptr);
  }
}

}  // namespace
}  // namespace uitest
