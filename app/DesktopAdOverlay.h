// DesktopAdOverlay: the simulated adverts of the desktop host, drawn on their own top canvas so every paid
// path of the game can be played with the mouse: a banner strip at the bottom, an interstitial with a
// close button, and a rewarded video with a countdown — "关闭" before the end answers 3 (closed), "领取奖励"
// after it answers 1 (rewarded). Only the windowed desktop game uses it; under automation no overlay waits
// for a person.
//
// The banner has the standard 320×50 dp size on a phone 360 dp wide: kBannerSize canvas units at the
// bottom centre of the 720-unit-wide canvas, so the screens keep that strip free of their controls. An
// interstitial or a video is modal, as an SDK's own activity is: the back key closes it (a video before
// its end as closed, after it as rewarded) and the game beneath never sees that press.
#pragma once

#include <functional>
#include <string>

#include "engine/base/Math.h"
#include "engine/base/Object.h"
#include "engine/platform/DesktopHost.h"
#include "engine/time/Timers.h"

namespace engine {
class GameObject;
class Text;
class Button;
}  // namespace engine

namespace tiptoe {

class DesktopAdOverlay : public engine::AdOverlay {
 public:
  // The countdown of the simulated rewarded video, in seconds of real time.
  static constexpr float kVideoSeconds = 5;
  // The banner in canvas units (the canvas is 720 units wide on every screen).
  static constexpr engine::Vector2 kBannerSize{640, 100};

  DesktopAdOverlay();
  ~DesktopAdOverlay() override;
  DesktopAdOverlay(const DesktopAdOverlay&) = delete;
  DesktopAdOverlay& operator=(const DesktopAdOverlay&) = delete;

  void ShowBanner() override;
  void HideBanner() override;
  void ShowInterstitial() override;
  void ShowRewardedVideo(std::function<void(int code)> done) override;
  void ShowPrivacy(const std::string& type) override;

 private:
  // The overlay's canvas, made on first use in the persistent scene above every other canvas.
  engine::GameObject& Canvas();
  void Build();
  // The back key, read right after the frame's input (step 2), before any screen's Update.
  void OnBackKey();
  void FinishVideo(int code);

  engine::Ref<engine::GameObject> canvas_;
  engine::Ref<engine::GameObject> banner_;
  engine::Ref<engine::GameObject> interstitial_;
  engine::Ref<engine::GameObject> video_;
  engine::Ref<engine::Text> countdown_;
  engine::Ref<engine::Button> close_video_;
  engine::Ref<engine::Button> claim_;
  std::function<void(int)> video_done_;
  engine::TimerId timer_;
  float remaining_ = 0;
  int back_hook_ = 0;
};

}  // namespace tiptoe
