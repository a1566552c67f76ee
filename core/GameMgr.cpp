/*
 * Runs the play of one level as a set of states, where a requested state carries out its steps at
 * once through the panel, sound and level managers. Start and ReStart both destroy the old level,
 * instantiate the current one and rebuild the lists of handles and props from it. Start clears the
 * whole attempt, while ReStart keeps the loss count and the name of the prop to hide and goes
 * straight into play. A win arrives through the event bus. Result panels wait on timers, so
 * cancelling timers is part of both resets.
 */
#include "core/GameMgr.h"

#include "common/TransformHelper.h"
#include "core/AudioMgr.h"
#include "core/EventMgr.h"
#include "core/LevelMgr.h"
#include "core/OnEndTirggerEvent.h"
#include "core/SettingMgr.h"
#include "engine/base/Log.h"
#include "engine/platform/Input.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/platform/Vibration.h"
#include "engine/reflect/Class.h"
#include "engine/render/Camera.h"
#include "engine/render/StaticBatch.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"
#include "engine/time/Timers.h"
#include "play/Drag.h"
#include "play/PropBase.h"
#include "sdk/ViRazi.h"
#include "ui/UIMgr.h"

TIPTOE_REFLECT(GameMgr, engine::Behaviour) {
  Common::ReflectSingleton(t);
  t.static_field("developerFlag", &GameMgr::developerFlag);
  t.field("isOpenSetting", &GameMgr::isOpenSetting);
  t.field("dragObj", &GameMgr::dragObj);
  t.field("drags", &GameMgr::drags);
  t.field("Props", &GameMgr::Props);
  t.field("dragDis", &GameMgr::dragDis);
  t.field("isSharking", &GameMgr::isSharking);
  t.field("isCanShark", &GameMgr::isCanShark);
  t.field("sharkTime", &GameMgr::sharkTime);
  t.field("LevelPrefab", &GameMgr::LevelPrefab);
  t.field("hideName", &GameMgr::hideName);
  t.field("IsGameOver", &GameMgr::IsGameOver);
  t.field("LoseTime", &GameMgr::LoseTime);
  t.field("victoryEffect", &GameMgr::victoryEffect);
  t.method("ChangeGameState", &GameMgr::ChangeGameState);
  t.method("SetDragsActive", &GameMgr::SetDragsActive);
  t.method("SetHideName", &GameMgr::SetHideName);
  t.method("Shark", &GameMgr::Shark);
  t.method("OnReset", &GameMgr::OnReset);
}

namespace {

const char* const kProgressRestoredNotice = "存档损坏，已恢复到上次的进度";
const char* const kProgressLostNotice = "存档损坏，无法恢复，进度已重置";

// The current level number as the publishing services take it.
std::string CurrentLevelText() {
  // Without a settings asset the text is "0", which no level has because levels count from 1.
  const engine::Ref<SettingData>& data = SettingMgr::Instance().Data;
  return std::to_string(data ? data->Level : 0);
}

}  // namespace

GameMgr::GameMgr() = default;
GameMgr::~GameMgr() = default;

void GameMgr::Init() {
  // This only ever switches the setting on; with the flag off, the authored value stays.
  if (developerFlag) isOpenSetting = true;
  EventMgr::Instance().AddListener(OnEndTirggerEvent::EventId,
                                   EventMgr::EventDelegate::Bind(this, &GameMgr::OnEndTirgger));
}

void GameMgr::Start() {
  ChangeGameState(GameState::Loading);
  // A progress store found damaged is the one failure the player is told of, once, over the title panel.
  const engine::PrefsDamage damage = engine::PlayerPrefs::TakeDamageNotice();
  if (damage != engine::PrefsDamage::kNone) {
    UIMgr::Instance().OpenWindow(
        [] { UIMgr::Instance().CloseWindow(); },
        damage == engine::PrefsDamage::kRestored ? kProgressRestoredNotice : kProgressLostNotice, false);
  }
}

void GameMgr::Update() {
  // Releases the latch set by Shark once half a second of frame time has added up. At 0.2 s a
  // frame the sum reaches 0.6 on the third frame, and a new vibration can start.
  if (isSharking) {
    sharkTime += engine::Time::deltaTime();
    if (sharkTime >= 0.5f) {
      sharkTime = 0;
      isSharking = false;
    }
  }
  // Developer shortcut: back to level 1 (the level on screen stays).
  if (engine::Input::GetKeyDown("u")) {
    LevelMgr::Instance().OnReset();
    if (SettingData* data = SettingMgr::Instance().Data.get()) data->Level = 1;
  }
}

void GameMgr::ChangeGameState(GameState state) {
  // Set before any step runs, so play is already stopped while a level is swapped or a result
  // waits for its panel. Only RunGaming clears it again.
  IsGameOver = true;
  switch (state) {
    case GameState::Start:
      OnReset();
      LoadLevelPrefab();
      UIMgr::Instance().OpenGameStartPanel();
      AudioMgr::Instance().SetBGMAudio(1);
      break;
    case GameState::Gaming:
      RunGaming();
      break;
    case GameState::Lose:
      ViRazi::Instance().GameEventLevelEnd(CurrentLevelText(), false);
      // Counts losses across revives: lose, ReStart, lose gives 2, because ResetAll leaves the
      // count alone and OnReset zeroes it.
      ++LoseTime;
      engine::Timers::Once(1.0f, [] {
        UIMgr::Instance().GameOver();
        AudioMgr::Instance().SetEntityAudio(4);
      });
      break;
    case GameState::Win:
      // The order inside the timer matters: GetLeadData reads the current level number and
      // SetLevelIsOver then moves it on. The other way round, winning level 3 would show the
      // tutorial of level 4.
      engine::Timers::Once(1.0f, [] {
        UIMgr::Instance().GameVictory();
        AudioMgr::Instance().SetEntityAudio(3);
        UIMgr::Instance().OpenLeadPanel(LevelMgr::Instance().GetLeadData(), false);
        LevelMgr::Instance().SetLevelIsOver();
      });
      // Sent now rather than from the timer, while the number is still that of the level just won.
      ViRazi::Instance().GameEventLevelEnd(CurrentLevelText(), true);
      if (engine::GameObject* effect = victoryEffect.get()) {
        // Off first, so an effect still showing from an earlier win starts again.
        if (effect->activeSelf()) effect->SetActive(false);
        effect->SetActive(true);
      } else {
        engine::Debug::Log("空了");
      }
      break;
    case GameState::ReStart:
      // ResetAll and not OnReset, because HideObj still needs hideName. HideObj in turn has to
      // follow the load, since it searches the new instance.
      ResetAll();
      LoadLevelPrefab();
      HideObj();
      RunGaming();
      break;
    case GameState::Level:
      UIMgr::Instance().OpenLevelPanel();
      AudioMgr::Instance().SetBGMAudio(0);
      break;
    case GameState::Loading:
      UIMgr::Instance().OpenLoadingPanel();
      AudioMgr::Instance().SetBGMAudio(0);
      break;
    default:
      break;
  }
}

void GameMgr::RunGaming() {
  UIMgr::Instance().OpenGamePanel();
  IsGameOver = false;
}

void GameMgr::SetDragsActive(bool isactive) {
  for (const engine::Ref<Drag>& drag : drags) {
    // Skips empty references as well as the held handle; with nothing held, the whole list is
    // switched.
    if (drag && drag != dragObj) drag->gameObject().SetActive(isactive);
  }
}

void GameMgr::SetHideName(const std::string& name) {
  // Read by HideObj during ReStart, so it has to be set before that state is requested.
  hideName = name;
}

void GameMgr::Shark() {
  // Calls made while the latch is set are dropped, not queued. ResetAll arms isCanShark on every
  // Start and ReStart.
  if (isSharking || !isCanShark) return;
  isSharking = true;
  engine::Vibration::Vibrate();
}

void GameMgr::OnReset() {
  ResetAll();
  hideName.clear();
  LoseTime = 0;
  engine::Timers::CancelAll();
}

void GameMgr::OnEndTirgger(CommonEventArgs&) {
  ChangeGameState(GameState::Win);
}

// Clears what must not pass from one level instance to the next. Cancelling the timers keeps a
// pending result panel from opening over the reloaded level.
void GameMgr::ResetAll() {
  dragObj = nullptr;
  IsGameOver = true;
  isSharking = false;
  isCanShark = true;
  dragDis = 0;
  sharkTime = 0;
  UIMgr::Instance().ResetSlider();
  engine::Timers::CancelAll();
}

void GameMgr::LoadLevelPrefab() {
  // At once rather than at the end of the frame: the old level's props and handles must have left the
  // event bus before the new level's register.
  if (engine::GameObject* old = LevelPrefab.get()) engine::World::DestroyImmediate(old);
  // This is null when the level number is off the list or the level has no template; the two list
  // builders below then leave their lists empty.
  LevelPrefab = LevelMgr::Instance().GetLevelPrefab();
  // The room, its furniture and the door never move: a few merged draws rather than one each.
  if (LevelPrefab) engine::StaticBatch::Combine(*LevelPrefab);

  // Looked up afresh on each load. Without a main camera or a node of that name it stays null, and
  // the Win state only logs a line.
  victoryEffect = nullptr;
  if (engine::Camera* camera = engine::Camera::main()) {
    if (engine::Transform* effect = TransformHelper::FindChildByName(camera->transform(), "FX_shengli1")) {
      victoryEffect = &effect->gameObject();
    }
  }
  Adddrags();
  InitProps();
}

void GameMgr::Adddrags() {
  // Cleared before the check, so no handle of the destroyed level stays listed when there is no
  // new one.
  drags.clear();
  if (!LevelPrefab) return;
  for (Drag* drag : TransformHelper::GetAllChildCompontent<Drag>(LevelPrefab->transform()))
    drags.emplace_back(drag);
}

void GameMgr::InitProps() {
  Props.clear();
  if (!LevelPrefab) return;
  // The false argument leaves out inactive props. HideObj runs later, so a prop hidden on a revive
  // still has its entry in Props.
  for (PropBase* prop : LevelPrefab->GetComponentsInChildren<PropBase>(false)) {
    if (prop->Value > 0) Props.emplace_back(prop);
  }
}

void GameMgr::HideObj() {
  // An empty name means there is nothing to hide, and a name not found in the new instance changes
  // nothing.
  if (hideName.empty() || !LevelPrefab) return;
  if (engine::Transform* target = TransformHelper::FindChildByName(LevelPrefab->transform(), hideName)) {
    target->gameObject().SetActive(false);
  }
}
