/*
 * Connects the next button to the Start state; the handler chooses no level itself, so Start runs
 * with whichever level is current at the tap.
 */
#include "ui/GameVictoryPanel.h"

#include "core/GameMgr.h"
#include "engine/reflect/Class.h"

TIPTOE_REFLECT(GameVictoryPanel, UIPanelBase) {
  t.readonly("m_NextBtn", [](const GameVictoryPanel& p) { return p.m_NextBtn; });
}

void GameVictoryPanel::OnInit() {
  UIPanelBase::OnInit();
  m_NextBtn = Get<CommonButton>("NextBtn");
  // The win has already made the next level current.
  if (CommonButton* next = m_NextBtn.get()) {
    next->onClick.AddListener([] { GameMgr::Instance().ChangeGameState(GameState::Start); });
  }
}

void GameVictoryPanel::OnOpen() {
  UIPanelBase::OnOpen();
}
