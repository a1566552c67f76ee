/*
 * Replays the wake-up animation on each game start event, subscribing in Awake and unsubscribing
 * in OnDestroy with the same object and method bound.
 */
#include "play/BeiZi.h"

#include "core/EventMgr.h"
#include "core/GameStartEvent.h"
#include "engine/reflect/Class.h"

TIPTOE_REFLECT(BeiZi, PropBase) {}

void BeiZi::Awake() {
  PropBase::Awake();
  EventMgr::Instance().AddListener(GameStartEvent::EventId,
                                   EventMgr::EventDelegate::Bind(this, &BeiZi::OnGameStart));
  listening_start_ = true;
}

void BeiZi::OnGameStart(CommonEventArgs&) {
  PlayAwakeAnimation();
}

void BeiZi::OnDestroy() {
  PropBase::OnDestroy();
  // Skipped if Awake never subscribed or the event manager is already gone.
  if (listening_start_ && EventMgr::HasInstance()) {
    EventMgr::Instance().RemoveListener(GameStartEvent::EventId,
                                        EventMgr::EventDelegate::Bind(this, &BeiZi::OnGameStart));
  }
  listening_start_ = false;
}
