/*
 * Moves two face weights towards what the state fields ask for: an event sets the target state,
 * and Update steps eyesvalue and facevalue and hands both to the renderer. Awake has to run first,
 * since it finds the renderer and picks the one event this face listens to; OnDestroy takes that
 * listener off again. The blink timer runs at the end of Update and writes eyeState, so a blink
 * starts to show in the following frame.
 */
#include "play/HumanFace.h"

#include "core/EventMgr.h"
#include "core/GameStartEvent.h"
#include "core/WakeUpEvent.h"
#include "engine/reflect/Class.h"
#include "engine/time/Time.h"

TIPTOE_REFLECT(HumanFace, engine::Behaviour) {
  t.field("eyeState", &HumanFace::eyeState);
  t.field("faceState", &HumanFace::faceState);
  t.field("IsPlayer", &HumanFace::IsPlayer);
  t.field("skinned", &HumanFace::skinned);
  t.field("eyesvalue", &HumanFace::eyesvalue);
  t.field("facevalue", &HumanFace::facevalue);
  t.field("timer", &HumanFace::timer);
  t.field("IsBlink", &HumanFace::IsBlink);
  t.method("OnGameStartEvent", [](HumanFace& f) {
    GameStartEvent e;
    f.OnGameStartEvent(e);
  });
  t.method("OnWakeUpEvent", [](HumanFace& f) {
    WakeUpEvent e;
    f.OnWakeUpEvent(e);
  });
}

namespace {
constexpr float kStep = 5;
constexpr float kBlinkShut = 5.0f;
constexpr float kBlinkOpen = 5.2f;
}  // namespace

void HumanFace::Awake() {
  skinned = gameObject().GetComponent<engine::SkinnedMeshRenderer>();
  if (IsPlayer) {
    listened_ = GameStartEvent::EventId;
    EventMgr::Instance().AddListener(listened_,
                                     EventMgr::EventDelegate::Bind(this, &HumanFace::OnGameStartEvent));
  } else {
    listened_ = WakeUpEvent::EventId;
    EventMgr::Instance().AddListener(listened_,
                                     EventMgr::EventDelegate::Bind(this, &HumanFace::OnWakeUpEvent));
  }
}

void HumanFace::OnGameStartEvent(CommonEventArgs&) {
  IsBlink = true;
  eyeState = EyeState::Open;
  faceState = FaceState::Jing;
}

void HumanFace::OnWakeUpEvent(CommonEventArgs&) {
  eyeState = EyeState::Open;
  faceState = FaceState::Jing;
}

void HumanFace::Update() {
  // The bound is tested before the step, so weights that start at 0 and move by 5 land exactly on
  // 0 or 100; a weight of 3 would end at -2.
  if (eyeState == EyeState::Open && eyesvalue > 0) {
    eyesvalue -= kStep;
  } else if (eyeState == EyeState::Close && eyesvalue < 100) {
    eyesvalue += kStep;
  }
  if (skinned) skinned->SetBlendShapeWeight(0, eyesvalue);

  if (faceState == FaceState::Jing && facevalue < 100) {
    facevalue += kStep;
  } else if (faceState == FaceState::No && facevalue > 0) {
    facevalue -= kStep;
  }
  if (skinned) skinned->SetBlendShapeWeight(1, facevalue);

  if (IsBlink) {
    timer += engine::Time::deltaTime();
    // The later threshold is tested first, because a timer past 5.2 is also past 5.0 and would
    // otherwise never reset. At 60 frames a second the 0.2 s between them allows about 12 steps, a
    // weight near 60.
    if (timer >= kBlinkOpen) {
      eyeState = EyeState::Open;
      timer = 0;
    } else if (timer >= kBlinkShut) {
      eyeState = EyeState::Close;
    }
  }
}

void HumanFace::OnDestroy() {
  if (!listened_ || !EventMgr::HasInstance()) return;
  // Chosen by the stored id, not by IsPlayer, so the handler removed is the one Awake bound even
  // if IsPlayer has changed since.
  if (listened_ == GameStartEvent::EventId) {
    EventMgr::Instance().RemoveListener(listened_,
                                        EventMgr::EventDelegate::Bind(this, &HumanFace::OnGameStartEvent));
  } else {
    EventMgr::Instance().RemoveListener(listened_,
                                        EventMgr::EventDelegate::Bind(this, &HumanFace::OnWakeUpEvent));
  }
  listened_ = 0;
}
