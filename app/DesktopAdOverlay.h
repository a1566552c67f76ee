// DesktopAdOverlay: the simulated adverts of the desktop host, drawn on their own top canvas so every paid
// path of the game can be played with the mouse: a banner strip at the bottom, an interstitial with a
// close button, and a rewarded video with a countdown — "关闭" before the end answers 3 (closed), "领取奖励"
// after it answers 1 (rewarded). Only the windowed desktop game uses it; under automation no overlay waits
// for a person.
#pragma once

#include <functional>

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

  void ShowBanner() override;
  void HideBanner() override;
  void ShowInterstitial() override;
  void ShowRewardedVideo(std::function<void(int code)> done) override;

 private:
  // The overlay's canvas, made on first use in the persistent scene above every other canvas.
  engine::GameObject& Canvas();
  void Build();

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
};

}  // namespace tiptoe
