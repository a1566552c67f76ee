/*
 * Builds the overlay's canvas by code on the first Show call that needs it and afterwards only
 * toggles its three panels, so nothing is created for a session that shows no advert. The panels
 * share one canvas, but only the rewarded video has a running state: the callback, the timer and
 * the seconds left. Its buttons and the back key both end in FinishVideo, which stops the
 * countdown and reports a code. The interstitial simply hides and reports nothing.
 */
#include "app/DesktopAdOverlay.h"

#include <cmath>
#include <string>

#include "engine/platform/Input.h"
#include "engine/runtime/Loop.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/World.h"
#include "engine/time/Timers.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UI.h"
#include "sdk/MiniGameBase.h"
#include "sdk/MiniGameManager.h"

namespace tiptoe {

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vector2;

// An element placed by anchors (fractions of the parent) with an offset and a size in canvas units.
GameObject& Element(const std::string& name, GameObject& parent, Vector2 anchor_min, Vector2 anchor_max,
                    Vector2 position = {0, 0}, Vector2 size = {0, 0}) {
  // The cast relies on CreateElement giving the object a RectTransform. Anchors from {0,0} to
  // {1,1} with the default zero size stretch the element over its parent, as the labels and the
  // dimmed backdrops do.
  GameObject& go = engine::UI::CreateElement(name, parent.transform());
  auto& rect = static_cast<engine::RectTransform&>(go.transform());
  rect.set_anchorMin(anchor_min);
  rect.set_anchorMax(anchor_max);
  rect.set_anchoredPosition(position);
  rect.set_sizeDelta(size);
  return go;
}

engine::Image& Fill(GameObject& go, Color color) {
  auto& image = go.AddComponent<engine::Image>();
  image.color = color;
  return image;
}

// The text spans its whole parent, so it must not be a raycast target: it would otherwise take the
// presses meant for the button it lies on.
engine::Text& Label(GameObject& parent, const std::string& text, int size, Color color = {1, 1, 1, 1}) {
  GameObject& go = Element("Text", parent, {0, 0}, {1, 1});
  auto& label = go.AddComponent<engine::Text>();
  label.text = text;
  label.fontSize = size;
  label.color = color;
  label.alignment = engine::TextAlign::MiddleCenter;
  label.raycastTarget = false;
  return label;
}

engine::Button& MakeButton(GameObject& parent, const std::string& name, const std::string& text,
                           Vector2 position) {
  GameObject& go = Element(name, parent, {0.5f, 0.5f}, {0.5f, 0.5f}, position, {260, 90});
  auto& image = Fill(go, {0.95f, 0.55f, 0.2f, 1});
  auto& button = go.AddComponent<engine::Button>();
  button.targetGraphic = &image;
  Label(go, text, 36);
  return button;
}

}  // namespace

// The hook captures this, so the overlay has to stay at one address (copying is deleted) and must
// remove the hook before it goes.
DesktopAdOverlay::DesktopAdOverlay()
    : back_hook_(engine::Loop::AddHook(engine::Loop::Stage::Input, [this] { OnBackKey(); })) {}

DesktopAdOverlay::~DesktopAdOverlay() {
  engine::Loop::RemoveHook(back_hook_);
}

// Visibility is tested before the key is taken, so with no modal advert open the press stays
// available to the game. If both are open the video goes first, and a second press closes the
// interstitial. Whether the claim button is showing tells if the video has ended, and so picks the
// code.
void DesktopAdOverlay::OnBackKey() {
  const bool inter = interstitial_ && interstitial_->activeSelf();
  const bool video = video_ && video_->activeSelf();
  if ((!inter && !video) || !engine::Input::TakeKeyDown("escape")) return;
  if (video) {
    FinishVideo(claim_ && claim_->gameObject().activeSelf() ? 1 : 3);
  } else {
    interstitial_->SetActive(false);
  }
}

// Timer and panel are dealt with before the callback runs, and the callback is moved to a local
// first. The callback may thus start another video at once without having its timer cancelled or
// its panel hidden here.
void DesktopAdOverlay::FinishVideo(int code) {
  engine::Timers::Cancel(timer_);
  if (video_) video_->SetActive(false);
  if (auto done = std::move(video_done_)) done(code);
}

GameObject& DesktopAdOverlay::Canvas() {
  if (!canvas_) Build();
  return *canvas_;
}

void DesktopAdOverlay::Build() {
  GameObject& canvas = engine::UI::CreateCanvas("AdOverlay");
  canvas.GetComponent<engine::Canvas>()->sortingOrder = 1000;
  engine::World::Get().DontDestroyOnLoad(canvas);
  canvas_ = &canvas;

  // Raised by half its height: 100 units high and centred at 50, the strip covers 0 to 100 from
  // the canvas's bottom edge.
  GameObject& banner = Element("Banner", canvas, {0.5f, 0}, {0.5f, 0}, {0, kBannerSize.y / 2}, kBannerSize);
  Fill(banner, {0.15f, 0.15f, 0.2f, 0.92f});
  Label(banner, "广告 · 横幅（模拟）", 32, {0.9f, 0.9f, 0.9f, 1});
  banner.SetActive(false);
  banner_ = &banner;

  GameObject& inter = Element("Interstitial", canvas, {0, 0}, {1, 1});
  Fill(inter, {0, 0, 0, 0.75f});
  GameObject& inter_card = Element("Card", inter, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {560, 720});
  Fill(inter_card, {0.25f, 0.35f, 0.55f, 1});
  Label(inter_card, "插屏广告（模拟）", 44);
  engine::Button& close_inter = MakeButton(inter_card, "Close", "关闭", {0, -280});
  close_inter.onClick.AddListener([this] {
    if (interstitial_) interstitial_->SetActive(false);
  });
  inter.SetActive(false);
  interstitial_ = &inter;

  GameObject& video = Element("RewardedVideo", canvas, {0, 0}, {1, 1});
  Fill(video, {0, 0, 0, 0.85f});
  GameObject& video_card = Element("Card", video, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {600, 800});
  Fill(video_card, {0.3f, 0.2f, 0.45f, 1});
  countdown_ = &Label(video_card, "", 40);
  // Both buttons occupy the same spot, so exactly one may be active at a time; ShowRewardedVideo
  // and its timer keep to that.
  close_video_ = &MakeButton(video_card, "Close", "关闭", {0, -300});
  claim_ = &MakeButton(video_card, "Claim", "领取奖励", {0, -300});
  close_video_->onClick.AddListener([this] { FinishVideo(3); });
  claim_->onClick.AddListener([this] { FinishVideo(1); });
  video.SetActive(false);
  video_ = &video;
}

void DesktopAdOverlay::ShowBanner() {
  // Canvas() is called for its effect: banner_ is null until Build has run.
  Canvas(), banner_->SetActive(true);
}

void DesktopAdOverlay::HideBanner() {
  // Hiding does not build the canvas: a banner never shown needs no work.
  if (banner_) banner_->SetActive(false);
}

void DesktopAdOverlay::ShowInterstitial() {
  Canvas(), interstitial_->SetActive(true);
}

void DesktopAdOverlay::ShowRewardedVideo(std::function<void(int code)> done) {
  Canvas();
  // A video still showing is closed first: its caller hears that it was closed.
  if (auto earlier = std::move(video_done_)) earlier(3);
  // An earlier countdown left running would also subtract from remaining_ and make the new video
  // end too soon.
  engine::Timers::Cancel(timer_);
  video_done_ = std::move(done);
  remaining_ = kVideoSeconds;
  video_->SetActive(true);
  // The widgets are reused, so the buttons are put back from the state the last finished video
  // left them in.
  claim_->gameObject().SetActive(false);
  close_video_->gameObject().SetActive(true);
  auto show = [this] {
    countdown_->text = remaining_ > 0 ? "激励视频（模拟）\n剩余 " +
                                            std::to_string(static_cast<int>(std::ceil(remaining_))) + " 秒"
                                      : "激励视频（模拟）\n播放完毕";
  };
  show();
  timer_ = engine::Timers::Every(
      1.0f,
      [this, show] {
        // From 5 seconds the text reads 5, 4, 3, 2, 1; the fifth tick reaches 0, shows the end
        // text and swaps the buttons. The callback is not called here but waits for the claim
        // button or the back key.
        remaining_ -= 1.0f;
        show();
        if (remaining_ > 0) return;
        engine::Timers::Cancel(timer_);
        close_video_->gameObject().SetActive(false);
        claim_->gameObject().SetActive(true);
      },
      canvas_.get(), /*real_time=*/true);
}

// The qualified call runs MiniGameBase's own version, whatever the class of gameEnter overrides,
// and needs gameEnter to be set.
void DesktopAdOverlay::ShowPrivacy(const std::string& type) {
  // A phone's host shows its own page; the desktop shows the game's viewer with the consent dialogs' texts.
  MiniGameManager::Instance().gameEnter->MiniGameBase::ShowPrivacy(type);
}

}  // namespace tiptoe
