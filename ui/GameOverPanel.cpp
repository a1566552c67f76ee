/*
 * Offers restart, revive and skip after a loss. OnInit attaches the three actions: restart acts at
 * once, while revive and skip are handed to AdMgr as reward callbacks and change the game state
 * only when it runs them. OnOpen settles anew whether the skip button shows.
 */
#include "ui/GameOverPanel.h"

#include "core/AdMgr.h"
#include "core/GameMgr.h"
#include "core/LevelMgr.h"
#include "engine/reflect/Class.h"

TIPTOE_REFLECT(GameOverPanel, UIPanelBase) {
  t.readonly("m_ReStartBtn", [](const GameOverPanel& p) { return p.m_ReStartBtn; });
  t.readonly("m_ResurgenBtn", [](const GameOverPanel& p) { return p.m_ResurgenBtn; });
  t.readonly("m_TrunBtn", [](const GameOverPanel& p) { return p.m_TrunBtn; });
}

void GameOverPanel::OnInit() {
  UIPanelBase::OnInit();
  m_ReStartBtn = Get<CommonButton>("ReStartBtn");
  m_ResurgenBtn = Get<CommonButton>("ResurgenBtn");
  m_TrunBtn = Get<CommonButton>("TrunBtn");
  if (CommonButton* restart = m_ReStartBtn.get()) {
    restart->onClick.AddListener([] { GameMgr::Instance().ChangeGameState(GameState::Start); });
  }
  if (CommonButton* revive = m_ResurgenBtn.get()) {
    // Revive enters ReStart, whereas the restart button enters Start; the two states are not
    // interchangeable here.
    revive->onClick.AddListener([] {
      AdMgr::Instance().SetRewardVideo([] { GameMgr::Instance().ChangeGameState(GameState::ReStart); }, [] {},
                                       "relive");
    });
  }
  if (CommonButton* skip = m_TrunBtn.get()) {
    skip->onClick.AddListener([] {
      AdMgr::Instance().SetRewardVideo(
          [] {
            // The level is marked over before the game enters Start; in the other order Start
            // would run with the lost level still unmarked.
            LevelMgr::Instance().SetLevelIsOver();
            GameMgr::Instance().ChangeGameState(GameState::Start);
          },
          [] {}, "jumpLvOnGameOver");
    });
  }
}

void GameOverPanel::OnOpen() {
  UIPanelBase::OnOpen();
  // The skip is offered from the second loss of an attempt on.
  if (CommonButton* skip = m_TrunBtn.get()) skip->gameObject().SetActive(GameMgr::Instance().LoseTime > 1);
}
