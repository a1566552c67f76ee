/*
 * Exercises the desktop ad overlay through the scene objects it puts under "AdOverlay". Each test
 * shows an ad, finds its panel by path, and checks which parts are active; the video tests also
 * check the code handed to the callback, 3 when the video is closed early and 1 when the reward is
 * claimed. Button presses answer at once, with no frame in between; frames are run only where the
 * countdown or the key input needs them.
 */
#include "app/DesktopAdOverlay.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/platform/Input.h"
#include "engine/platform/Window.h"
#include "engine/runtime/Loop.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"
#include "engine/time/TimeFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectLayout.h"

namespace {

using tiptoe::DesktopAdOverlay;

class DesktopAdOverlayTest : public engine::time_test::TimeTest {
 protected:
  engine::GameObject* Find(const char* path) { return engine::World::Get().FindPath(path); }
  // The path must name an existing object with a Button, since neither lookup is checked.
  void Press(const char* path) { Find(path)->GetComponent<engine::Button>()->Press(); }
};

TEST_F(DesktopAdOverlayTest, RewardedVideoAnswersClosedBeforeTheEndAndRewardedAfterIt) {
  DesktopAdOverlay overlay;
  std::vector<int> codes;
  overlay.ShowRewardedVideo([&](int code) { codes.push_back(code); });
  ASSERT_NE(Find("AdOverlay/RewardedVideo"), nullptr);
  EXPECT_TRUE(Find("AdOverlay/RewardedVideo")->activeSelf());
  EXPECT_FALSE(Find("AdOverlay/RewardedVideo/Card/Claim")->activeSelf()) << "no reward before the end";
  Press("AdOverlay/RewardedVideo/Card/Close");
  EXPECT_EQ(codes, std::vector<int>{3});
  EXPECT_FALSE(Find("AdOverlay/RewardedVideo")->activeSelf());

  overlay.ShowRewardedVideo([&](int code) { codes.push_back(code); });
  engine::Time::SetTimeScale(0);  // the countdown runs on real time, even with the game paused
  // At 60 frames a second this is the video's whole length plus one frame to pass its end: 301
  // frames for a video of 5 seconds.
  Step(static_cast<int>(DesktopAdOverlay::kVideoSeconds * 60) + 1);
  engine::Time::SetTimeScale(1);
  EXPECT_TRUE(Find("AdOverlay/RewardedVideo/Card/Claim")->activeSelf());
  EXPECT_FALSE(Find("AdOverlay/RewardedVideo/Card/Close")->activeSelf());
  Press("AdOverlay/RewardedVideo/Card/Claim");
  // The 3 from the first showing is still in the list, so this also proves one answer per showing.
  EXPECT_EQ(codes, (std::vector<int>{3, 1}));
}

TEST_F(DesktopAdOverlayTest, AnotherVideoClosesTheOneStillShowing) {
  DesktopAdOverlay overlay;
  std::vector<int> first, second;
  overlay.ShowRewardedVideo([&](int code) { first.push_back(code); });
  overlay.ShowRewardedVideo([&](int code) { second.push_back(code); });
  // The first callback gets its 3 from the second ShowRewardedVideo itself, before a button is
  // pressed.
  EXPECT_EQ(first, std::vector<int>{3});
  Press("AdOverlay/RewardedVideo/Card/Close");
  EXPECT_EQ(second, std::vector<int>{3});
  EXPECT_EQ(first.size(), 1u);
}

TEST_F(DesktopAdOverlayTest, BannerAndInterstitialShowAndHide) {
  DesktopAdOverlay overlay;
  overlay.ShowBanner();
  EXPECT_TRUE(Find("AdOverlay/Banner")->activeSelf());
  overlay.HideBanner();
  EXPECT_FALSE(Find("AdOverlay/Banner")->activeSelf());
  overlay.ShowInterstitial();
  EXPECT_TRUE(Find("AdOverlay/Interstitial")->activeSelf());
  Press("AdOverlay/Interstitial/Card/Close");
  EXPECT_FALSE(Find("AdOverlay/Interstitial")->activeSelf());
}

// An interstitial or a video is modal: the back key closes it, and the screens beneath never see the press.
TEST_F(DesktopAdOverlayTest, BackKeyClosesTheAdAndIsTakenFromTheGame) {
  const int input = engine::Loop::AddHook(engine::Loop::Stage::Input, [] { engine::Input::Update(); });
  DesktopAdOverlay overlay;  // its hook runs after the frame's input is read
  // Queues press and release together, and reads the key after the first frame, while the press
  // would still show. The result is true when the press got past the overlay to the game.
  const auto press_back = [] {
    engine::Input::InjectKey("escape", true);
    engine::Input::InjectKey("escape", false);
    engine::Loop::RunFrame(engine::Time::kFixedFrameDelta);
    const bool seen = engine::Input::GetKeyDown("escape");
    engine::Loop::RunFrame(engine::Time::kFixedFrameDelta);  // the release
    return seen;
  };
  overlay.ShowInterstitial();
  EXPECT_FALSE(press_back());
  EXPECT_FALSE(Find("AdOverlay/Interstitial")->activeSelf());

  std::vector<int> codes;
  overlay.ShowRewardedVideo([&](int code) { codes.push_back(code); });
  EXPECT_FALSE(press_back());
  EXPECT_EQ(codes, std::vector<int>{3});
  EXPECT_FALSE(Find("AdOverlay/RewardedVideo")->activeSelf());

  overlay.ShowBanner();  // not modal: the game gets the key
  EXPECT_TRUE(press_back());
  // The hook sits in the global loop and would keep running in later tests.
  engine::Loop::RemoveHook(input);
  engine::Input::Reset();
}

// The banner is 320×50 dp on a phone 360 dp wide, at the bottom centre, on every screen shape.
TEST_F(DesktopAdOverlayTest, BannerIsTheStandardSizeScaledToTheScreen) {
  DesktopAdOverlay overlay;
  overlay.ShowBanner();
  // Only the width sets the size: 540 wide gives 480×75 at either height, 1080 wide gives 960×150.
  for (const auto& [w, h] : {std::pair{540, 960}, std::pair{540, 1260}, std::pair{1080, 2340}}) {
    engine::Screen::SetVirtualSize(w, h);
    const engine::Rect r = engine::RectLayout::ScreenRect(
        static_cast<engine::RectTransform&>(Find("AdOverlay/Banner")->transform()));
    EXPECT_NEAR(r.width, w * 320.0f / 360.0f, 0.5f) << w << "x" << h;
    EXPECT_NEAR(r.height, w * 50.0f / 360.0f, 0.5f) << w << "x" << h;
    EXPECT_NEAR(r.x + r.width / 2, w / 2.0f, 0.5f);
    EXPECT_NEAR(r.y, 0, 0.5f);
  }
  // The screen size is global, so it is put back for later tests.
  engine::Screen::SetVirtualSize(540, 960);
}

}  // namespace
