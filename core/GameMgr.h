// GameMgr: the game state machine — the manager that owns the play of one level: the level's instance in
// the scene, whether play runs (IsGameOver), the level's drag handles and the one held, the props that
// can be cleared, the prop to hide on a revive, the losses of the attempt, the vibration latch and the
// victory effect.
//
//   GameMgr::Instance().ChangeGameState(GameState::Start);   // runs the state's steps at once
//   if (!GameMgr::Instance().IsGameOver) { ...play may act... }
//
// Every state may be requested at any time and simply runs its steps; IsGameOver is false only after
// Gaming and ReStart. The delayed result panels of Lose and Win are one-second timers of the timer
// service; every Start and ReStart cancels all timers, so a Start within a second of a result cancels
// its panel (and, for a win, the unlock of the next level).
//
// Developer mode: isOpenSetting is authored off; GameMgr::developerFlag, set by the application before
// the game scene loads, turns it on for every GameMgr of the run.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "common/MonoSingleton.h"
#include "core/GameState.h"

class CommonEventArgs;
class Drag;
class PropBase;

class GameMgr : public Common::MonoSingleton<GameMgr> {
  TIPTOE_CLASS(GameMgr)
 public:
  GameMgr();
  ~GameMgr() override;

  // The application's --developer: read by Init.
  static inline bool developerFlag = false;

  bool isOpenSetting = false;
  engine::Ref<Drag> dragObj;
  std::vector<engine::Ref<Drag>> drags;
  // The level instance's props with a noise value above 0, active at load, in hierarchy order.
  std::vector<engine::Ref<PropBase>> Props;
  float dragDis = 0;
  bool isSharking = false;
  bool isCanShark = false;
  float sharkTime = 0;
  engine::Ref<engine::GameObject> LevelPrefab;
  std::string hideName;
  bool IsGameOver = false;
  std::int32_t LoseTime = 0;
  engine::Ref<engine::GameObject> victoryEffect;

  void ChangeGameState(GameState state);
  // Every handle of the level but the held one.
  void SetDragsActive(bool isactive);
  void SetHideName(const std::string& name);
  // One vibration, unless one runs or the latch is not armed.
  void Shark();
  // ResetAll, and the attempt's counters: hideName, LoseTime; all timers cancelled.
  void OnReset() override;
  void OnEndTirgger(CommonEventArgs& eve);

  void Start() override;
  void Update() override;

 protected:
  void Init() override;

 private:
  void ResetAll();
  void LoadLevelPrefab();
  void Adddrags();
  void InitProps();
  void HideObj();
  void RunGaming();
};
