#include "app/DesktopAdOverlay.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"
#include "engine/time/TimeFixture.h"
#include "engine/ui/Button.h"

namespace {

using tiptoe::DesktopAdOverlay;

class DesktopAdOverlayTest : public engine::testing::TimeTest {
 protected:
  engine::GameObject* Find(const char* path) { return engine::World::Get().FindPath(path); }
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
  Step(static_cast<int>(DesktopAdOverlay::kVideoSeconds * 60) + 1);
  engine::Time::SetTimeScale(1);
  EXPECT_TRUE(Find("AdOverlay/RewardedVideo/Card/Claim")->activeSelf());
  EXPECT_FALSE(Find("AdOverlay/RewardedVideo/Card/Close")->activeSelf());
  Press("AdOverlay/RewardedVideo/Card/Claim");
  EXPECT_EQ(codes, (std::vector<int>{3, 1}));
}

TEST_F(DesktopAdOverlayTest, AnotherVideoClosesTheOneStillShowing) {
  DesktopAdOverlay overlay;
  std::vector<int> first, second;
  overlay.ShowRewardedVideo([&](int code) { first.push_back(code); });
  overlay.ShowRewardedVideo([&](int code) { second.push_back(code); });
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

}  // namespace
