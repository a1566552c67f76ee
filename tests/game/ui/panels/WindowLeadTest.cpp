// The confirmation window (plain and video confirmations, cancel, the marker), the tutorial panel's steps
// and its end, and the pointing hand's reactions to the end of the tutorial and the first drag.
#include "PanelsTestSupport.h"
#include "core/DragStartEvent.h"
#include "core/LeadOverEvent.h"
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "ui/HandsLead.h"

namespace {

using engine::GameObject;
using panels_test::PanelsTest;

// Counts the events it hears.
struct Listener {
  int heard = 0;
  // Ignores which event came, so a test learns the kind from the id it registered under.
  void On(CommonEventArgs&) { ++heard; }
};

class WindowLeadTest : public PanelsTest {
 protected:
  void SetUp() override {
    PanelsTest::SetUp();
    Launch();
  }
  WindowPanel& window() { return *ui().WindowPanel; }
  LeadPanel& lead() { return *ui().LeadPanel; }
};

TEST_F(WindowLeadTest, APlainConfirmRunsTheActionAndLeavesClosingToIt) {
  int runs = 0;
  ui().OpenWindow([&runs] { ++runs; }, "确定？", false);
  EXPECT_EQ(window().m_Info->text, "确定？");
  window().m_Confirm->Press();
  window().m_Confirm->Press();
  // Two presses give two runs, so a confirm neither closes the window nor drops the action by
  // itself.
  EXPECT_EQ(runs, 2);
  EXPECT_TRUE(window().isOpen);

  ui().OpenWindow(nullptr, "没有动作", false);
  window().m_Confirm->Press();
  EXPECT_TRUE(window().isOpen) << "no action: nothing happens";

  // The usual action closes the window, which forgets the action while it runs.
  int after_close = 0;
  ui().OpenWindow(
      [&after_close] {
        UIMgr::Instance().CloseWindow();
        // Written through the capture after the close has cleared the window's action. The count
        // reaches 1 only if the running callable outlives that clearing, so the window must not
        // run it straight from the member it resets.
        ++after_close;
      },
      "关闭", false);
  window().m_Confirm->Press();
  EXPECT_EQ(after_close, 1);
  EXPECT_FALSE(window().isOpen);
  EXPECT_TRUE(VideoTags().empty());
}

TEST_F(WindowLeadTest, CancelAndTheCornerButtonCloseWithoutConfirming) {
  for (bool corner : {false, true}) {
    SCOPED_TRACE(corner ? "X" : "Cancel");
    int runs = 0;
    ui().OpenWindow([&runs] { ++runs; }, "?", false);
    (corner ? window().m_X : window().m_Cancel)->Press();
    EXPECT_FALSE(window().isOpen);
    EXPECT_FALSE(window().confirmCallback);
    // Called directly, as a confirm that arrives after the close would be. With no action held it
    // must do nothing.
    window().OnConfirm();
    EXPECT_EQ(runs, 0);
  }
}

TEST_F(WindowLeadTest, AVideoConfirmationRunsTheActionOnlyForARewardedVideoWhileItIsHeld) {
  int runs = 0;
  ui().OpenWindow([&runs] { ++runs; }, info_->VideoInfo, true);
  EXPECT_TRUE(window().m_Video->activeSelf());
  window().m_Confirm->Press();
  EXPECT_EQ(VideoTags(), std::vector<std::string>{"unlockLv"});
  EXPECT_EQ(runs, 0);
  // Video gives the host's answer to the request made by the press; until then the confirm has
  // only asked.
  Video(false);
  EXPECT_EQ(runs, 0);
  EXPECT_TRUE(window().isOpen) << "a failed video leaves the window as it was";

  window().m_Confirm->Press();
  Video(true);
  // This action does not close the window, so the window is still open and still holds it. The
  // next confirm below depends on that.
  EXPECT_EQ(runs, 1);

  // Closed before the reward arrives: the action is gone and nothing runs.
  window().m_Confirm->Press();
  window().m_Cancel->Press();
  // The reward arrives with the window already closed. The action has to be looked up when the
  // answer comes, not captured at the press, or runs would become 2.
  Video(true);
  EXPECT_EQ(runs, 1);

  ui().OpenWindow([] {}, "?", false);
  EXPECT_FALSE(window().m_Video->activeSelf()) << "plain mode hides the marker again";
}

TEST_F(WindowLeadTest, ATutorialTakesOneTapPerStepAndOnlyTheOpeningOneAnnouncesItsEnd) {
  Listener over;
  // One registration serves both passes, so the count is set back to zero at the start of each.
  EventMgr::Instance().AddListener(LeadOverEvent::EventId,
                                   EventMgr::EventDelegate::Bind(&over, &Listener::On));
  LeadData& data = *leads_[0];
  for (bool opening : {true, false}) {
    SCOPED_TRACE(opening ? "GameStart" : "GameOver");
    over.heard = 0;
    const std::vector<LeadDataBase>& steps = opening ? data.GameStart : data.GameOver;
    ui().OpenLeadPanel(&data, opening);
    for (size_t i = 0; i < steps.size(); ++i) {
      SCOPED_TRACE(i);
      ASSERT_TRUE(lead().isOpen);
      EXPECT_EQ(lead().index, static_cast<int>(i));
      EXPECT_EQ(lead().m_Text->text, steps[i].Text);
      EXPECT_EQ(lead().m_HumanImage->sprite.get(), steps[i].Human.get());
      // The second opening step has no picture, so the image object must be hidden there and shown
      // again for the third.
      EXPECT_EQ(lead().m_Image->gameObject().activeSelf(), static_cast<bool>(steps[i].image));
      if (steps[i].image) {
        EXPECT_EQ(lead().m_Image->sprite.get(), steps[i].image.get());
      }
      // Checked before each tap, the last step's included, so showing the final step does not yet
      // count as the end.
      EXPECT_EQ(over.heard, 0);
      lead().m_Button->Press();
    }
    EXPECT_FALSE(lead().isOpen);
    // Both lists close the panel after their third tap, but the closing list leaves the count at
    // 0.
    EXPECT_EQ(over.heard, opening ? 1 : 0);
  }
}

TEST_F(WindowLeadTest, AnEmptyOpeningListClosesAndAnnouncesTheEndAtOnce) {
  Listener over;
  EventMgr::Instance().AddListener(LeadOverEvent::EventId,
                                   EventMgr::EventDelegate::Bind(&over, &Listener::On));
  // The second tutorial asset has no steps, so there is no button press to wait for.
  ui().OpenLeadPanel(leads_[1].get(), true);
  EXPECT_FALSE(lead().isOpen);
  EXPECT_EQ(over.heard, 1);

  // Without data the panel opens and shows nothing; no tutorial ended.
  lead().OnOpen(nullptr, true);
  EXPECT_TRUE(lead().isOpen);
  // Still the one event from the empty list above.
  EXPECT_EQ(over.heard, 1);
}

class HandsLeadTest : public PanelsTest {
 protected:
  void SetUp() override {
    PanelsTest::SetUp();
    Launch();
    GameObject& camera = GameObject::Create("Main Camera");
    // Camera::main finds the camera by this tag, and the expected positions in the tests go
    // through it.
    camera.set_tag("MainCamera");
    camera.AddComponent<engine::Camera>();
    camera.transform().set_position({0, 1, -10});
    target_ = &GameObject::Create("Hips");
    target_->transform().set_position({1, 0, 0});
    hand_ = &engine::UI::CreateElement("Hand", canvas_->transform());
    // The picture is a child of the hand. The hand object is switched on and off as a whole, while
    // the picture is the part that gets moved over the target.
    GameObject& picture = engine::UI::CreateElement("HandImage", hand_->transform());
    hands_ = &hand_->AddComponent<HandsLead>();
    hands_->LockObj = target_;
    hands_->Lockimage = &picture.transform();
    // Launch ran its Start pass before this hand existed, so it takes a second one to start it,
    // with its target and picture already set.
    engine::World::Get().RunStart();
  }
  // The named parameter is an lvalue, so a temporary event can be passed on by reference and lives
  // until Fire returns. The tests read the outcome right after, which relies on listeners running
  // inside the call.
  static void Fire(CommonEventArgs&& eve) { EventMgr::Instance().Fire(eve.Id(), eve); }
  bool shown() const { return hand_->activeSelf(); }

  GameObject* target_ = nullptr;
  GameObject* hand_ = nullptr;
  HandsLead* hands_ = nullptr;
};

TEST_F(HandsLeadTest, TheHandShowsOverItsObjectAtTheEndOfTheTutorialAndHidesAtTheFirstDrag) {
  EXPECT_FALSE(shown()) << "hidden from its first frame";
  Fire(LeadOverEvent());
  EXPECT_TRUE(shown());
  const engine::Vector3 expected =
      engine::Camera::main()->WorldToScreenPoint(target_->transform().position());
  const engine::Vector3 placed = hands_->Lockimage->position();
  EXPECT_NEAR(placed.x, expected.x, 1e-3f);
  EXPECT_NEAR(placed.y, expected.y, 1e-3f);
  EXPECT_NEAR(placed.z, expected.z, 1e-3f);

  Fire(DragStartEvent());
  EXPECT_FALSE(shown());
  // The first end of the tutorial used up that reaction, so a second one does not bring the hand
  // back.
  Fire(LeadOverEvent());
  EXPECT_FALSE(shown()) << "each reaction happens once";
}

// A resize moves the camera's picture: the shown hand follows its object at the next frame.
TEST_F(HandsLeadTest, TheShownHandFollowsItsObjectWhenTheScreenChangesSize) {
  Fire(LeadOverEvent());
  const engine::Vector3 before = hands_->Lockimage->position();
  const int width = engine::Screen::width(), height = engine::Screen::height();
  engine::Screen::SetVirtualSize(width * 2, height * 2);
  // The following is done in the late update, with no event fired after the resize.
  engine::World::Get().RunLateUpdate();
  const engine::Vector3 expected =
      engine::Camera::main()->WorldToScreenPoint(target_->transform().position());
  const engine::Vector3 placed = hands_->Lockimage->position();
  // Guards the checks below: had the point not moved, a hand that stayed where it was would pass
  // them too.
  ASSERT_GT(glm::distance(expected, before), 1.0f) << "the object's screen point moved";
  EXPECT_NEAR(placed.x, expected.x, 1e-3f);
  EXPECT_NEAR(placed.y, expected.y, 1e-3f);
  // The size is static state and not part of this test's scene, so it is put back for whatever
  // runs next.
  engine::Screen::SetVirtualSize(width, height);
}

TEST_F(HandsLeadTest, ADragBeforeTheEndOfTheTutorialLeavesTheHandToShowAndStay) {
  // The hand is already hidden, so this drag changes nothing on screen but still uses up the
  // hand's one reaction to drags.
  Fire(DragStartEvent());
  EXPECT_FALSE(shown());
  Fire(LeadOverEvent());
  EXPECT_TRUE(shown());
  Fire(DragStartEvent());
  EXPECT_TRUE(shown()) << "it no longer listens for drags";
}

TEST_F(HandsLeadTest, ADestroyedHandLeavesTheOtherListenersOfTheEventAlone) {
  Listener other;
  EventMgr::Instance().AddListener(LeadOverEvent::EventId,
                                   EventMgr::EventDelegate::Bind(&other, &Listener::On));
  // Takes effect at once, so the hand's listeners must be gone before the event fires. From here
  // on hand_ and hands_ point at destroyed objects, and shown() must not be called.
  engine::World::DestroyImmediate(hand_);
  Fire(LeadOverEvent());
  EXPECT_EQ(other.heard, 1);
  // The one entry left is the test's own listener, so the hand took out its own registration and
  // no other.
  EXPECT_EQ(EventMgr::Instance().eventListeners.at(LeadOverEvent::EventId).size(), 1u);
}

}  // namespace
