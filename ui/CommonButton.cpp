/*
 * Turns pointer events and a per-frame check into clicks, double clicks, repeating long presses,
 * hover scaling and sounds. A press records its start time, Update polls it through
 * CheckIsLongPress, and crossing the threshold starts a repeating timer that the release cancels.
 * The long-press mark outlives the release, so the click handler can still see it; the next press
 * clears it.
 */
#include "ui/CommonButton.h"

#include <memory>

#include "core/AudioMgr.h"
#include "engine/reflect/Class.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"
#include "engine/time/Tween.h"
#include "engine/ui/PointerEventData.h"

TIPTOE_REFLECT(CommonButton, engine::Button) {
  t.field("IsClickPlayScale", &CommonButton::IsClickPlayScale);
  t.field("ClickAudioIndex", &CommonButton::ClickAudioIndex);
  t.field("PointEnterIndex", &CommonButton::PointEnterIndex);
  t.field("IsOpenDoubleClick", &CommonButton::IsOpenDoubleClick);
  t.readonly("scale", [](const CommonButton& b) { return b.scale; });
  t.readonly("NomalScale", [](const CommonButton& b) { return b.NomalScale; });
  // Listener lists read as whether they have listeners (the toolkit's events hold no authored ones).
  t.readonly("OnLongPress", [](const CommonButton& b) { return b.my_onLongPress.listenerCount() > 0; });
  t.readonly("OnDoubleClick", [](const CommonButton& b) { return b.my_onDoubleClick.listenerCount() > 0; });
  t.readonly("my_isStartPress", [](const CommonButton& b) { return b.my_isStartPress; });
  t.readonly("my_curPointDownTime", [](const CommonButton& b) { return b.my_curPointDownTime; });
  t.readonly("my_longPressTime", [](const CommonButton& b) { return b.my_longPressTime; });
  t.readonly("my_longPressTrigger", [](const CommonButton& b) { return b.my_longPressTrigger; });
  // Reads as whether the repeat is still pending, not as the timer's id.
  t.readonly("timer", [](const CommonButton& b) { return engine::Timers::IsPending(b.timer); });
  t.method("PlayScale", &CommonButton::PlayScale);
  t.method("CheckIsLongPress", &CommonButton::CheckIsLongPress);
}

void CommonButton::Awake() {
  engine::Button::Awake();
  // The rest scale is taken once, here. PlayScale multiplies this value and not the current scale,
  // so repeated enters do not compound the growth.
  NomalScale = transform().localScale();
}

void CommonButton::Update() {
  CheckIsLongPress();
}

void CommonButton::OnPointerDown(engine::PointerEventData& eventData) {
  engine::Button::OnPointerDown(eventData);
  my_curPointDownTime = engine::Time::time();
  my_isStartPress = true;
  my_longPressTrigger = false;
}

void CommonButton::OnPointerUp(engine::PointerEventData& eventData) {
  engine::Button::OnPointerUp(eventData);
  my_isStartPress = false;
  // Set only once a press has become long; emptied after the cancel so that a later short press
  // finds nothing to cancel.
  if (timer) {
    engine::Timers::Cancel(timer);
    timer = {};
  }
}

void CommonButton::OnPointerEnter(engine::PointerEventData&) {
  PlayScale(true);
  AudioMgr::Instance().SetUIAudio(PointEnterIndex);
}

void CommonButton::OnPointerExit(engine::PointerEventData& eventData) {
  PlayScale(false);
  engine::Button::OnPointerExit(eventData);
  // Coming back with the pointer still held does not resume the count, since only OnPointerDown
  // sets this flag.
  my_isStartPress = false;
}

void CommonButton::OnPointerClick(engine::PointerEventData& eventData) {
  AudioMgr::Instance().SetUIAudio(ClickAudioIndex);
  if (my_longPressTrigger) return;
  if (IsOpenDoubleClick) {
    // A double click raises both events in turn: onClick at count 1, then the double-click event
    // at count 2.
    if (eventData.clickCount == 1) {
      onClick.Invoke();
    } else if (eventData.clickCount == 2) {
      my_onDoubleClick.Invoke();
    }
    return;
  }
  onClick.Invoke();
}

void CommonButton::PlayScale(bool isReset) {
  if (!IsClickPlayScale) return;
  // Despite its name, isReset true selects the enlarged size: a rest scale of 1 with scale 1.2
  // tweens to 1.2.
  const engine::Vector3 target = isReset ? NomalScale * scale : NomalScale;
  engine::Tween::Scale(transform(), target, 0.2f);
}

void CommonButton::CheckIsLongPress() {
  if (!my_isStartPress || my_longPressTrigger) return;
  if (!(engine::Time::time() > my_curPointDownTime + my_longPressTime)) return;
  my_longPressTrigger = true;
  my_isStartPress = false;
  // The timer has no owner: hiding the button does not stop it, only the release or a cancel-all does.
  // A button destroyed while it runs must not be called, though, so the timer ends itself then.
  engine::Ref<CommonButton> self(this);
  // The callback needs its own id to cancel itself, but Every returns that id only after the
  // lambda is built; the shared slot is filled afterwards and read when the timer fires.
  std::shared_ptr<engine::TimerId> id = std::make_shared<engine::TimerId>();
  *id = engine::Timers::Every(0.1f, [self, id] {
    if (CommonButton* button = self.get()) {
      button->my_onLongPress.Invoke();
    } else {
      engine::Timers::Cancel(*id);
    }
  });
  timer = *id;
}
