// CommonButton: the one button of the game's panels — the toolkit's push button with an enter sound and a
// click sound, a grow-and-shrink scale as the pointer enters and leaves, a repeating long-press event and
// an optional double-click event. Panels add listeners to the ordinary click event (onClick) only.
//
// Long press: a press held past my_longPressTime (0.5 s of game time) marks the press as long and starts
// a 0.1 s repeating timer that raises OnLongPress, so the event fires 0.6 s after the press and every
// 0.1 s after that until the release cancels the timer. The click that ends a long press plays its sound
// and raises nothing. Leaving the button before 0.5 s drops the pending long press.
//
// Double click (IsOpenDoubleClick): the event system's click count decides — 1 raises onClick, 2 raises
// OnDoubleClick, more raise nothing. Without it every click raises onClick.
//
// The click does not consult the interactable switch (Button::Press, for tools, still does). The hover
// highlight of the toolkit button is not used: the growth is the hover feedback.
#pragma once

#include <utility>

#include "engine/base/Math.h"
#include "engine/time/Timers.h"
#include "engine/ui/Button.h"
#include "engine/ui/UIEvent.h"

class CommonButton : public engine::Button {
  TIPTOE_CLASS(CommonButton)
 public:
  bool IsClickPlayScale = true;
  int ClickAudioIndex = 0;
  int PointEnterIndex = 0;
  bool IsOpenDoubleClick = false;
  float scale = 1.2f;
  engine::Vector3 NomalScale{1, 1, 1};

  engine::UIEvent<>& OnLongPress() { return my_onLongPress; }
  void set_OnLongPress(engine::UIEvent<> event) { my_onLongPress = std::move(event); }
  engine::UIEvent<>& OnDoubleClick() { return my_onDoubleClick; }

  // Scales to NomalScale × scale (true) or back to NomalScale (false) over 0.2 s; nothing when
  // IsClickPlayScale is off.
  void PlayScale(bool isReset);
  // Every frame: turns a press held long enough into a long press.
  void CheckIsLongPress();

  void Awake() override;
  void Update() override;
  void OnPointerDown(engine::PointerEventData& eventData) override;
  void OnPointerUp(engine::PointerEventData& eventData) override;
  void OnPointerEnter(engine::PointerEventData& eventData) override;
  void OnPointerExit(engine::PointerEventData& eventData) override;
  void OnPointerClick(engine::PointerEventData& eventData) override;

  engine::UIEvent<> my_onLongPress;
  engine::UIEvent<> my_onDoubleClick;
  bool my_isStartPress = false;
  float my_curPointDownTime = 0;
  float my_longPressTime = 0.5f;
  bool my_longPressTrigger = false;
  engine::TimerId timer;
};
