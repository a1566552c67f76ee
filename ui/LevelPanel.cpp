/*
 * Builds the level select grid when the panel is initialised and fills it with LevelMgr's levels
 * on opening. OnInit resolves the parts the grid needs before it calls InitLoopList, and OnOpen
 * goes through RefreshLoopList, which does nothing if no grid could be made. The return button
 * just requests a game state change.
 */
#include "ui/LevelPanel.h"

#include "core/GameMgr.h"
#include "core/LevelMgr.h"
#include "engine/base/Log.h"
#include "engine/reflect/Class.h"
#include "ui/LevelLoopItem.h"

TIPTOE_REFLECT(LevelPanel, UIPanelBase) {
  t.field("m_LevelView", &LevelPanel::m_LevelView);
  t.field("m_Item", &LevelPanel::m_Item);
  t.field("m_Return", &LevelPanel::m_Return);
  t.field("levelLoopList", &LevelPanel::levelLoopList);
  t.method("InitLoopList", &LevelPanel::InitLoopList);
  t.method("RefreshLoopList", &LevelPanel::RefreshLoopList);
}

LevelPanel::LevelPanel(engine::Transform* root) : UIPanelBase(root) {}

LevelPanel::~LevelPanel() = default;

void LevelPanel::OnInit() {
  UIPanelBase::OnInit();
  m_LevelView = Get<engine::ScrollRect>("LevelView");
  m_Item = Get("Item");
  m_Return = Get<CommonButton>("Return");
  if (CommonButton* back = m_Return.get()) {
    back->onClick.AddListener([] { GameMgr::Instance().ChangeGameState(GameState::Loading); });
  }
  InitLoopList();
}

void LevelPanel::InitLoopList() {
  // Once: the grid and its renderers live as long as the panel.
  if (levelLoopList) return;
  engine::ScrollRect* view = m_LevelView.get();
  engine::GameObject* item = m_Item.get();
  // The content is checked here because the LoopList constructor throws without it; logging
  // instead leaves the rest of the panel usable.
  if (!view || !item || !view->content) {
    if (transform) {
      engine::Debug::LogError(
          "LevelPanel: no level grid without a \"LevelView\" scroll view with content and an "
          "\"Item\" tile template");
    }
    return;
  }
  levelLoopList = std::make_unique<LoopList>(*view, *item, LoopList::ItemOf<LevelLoopItem>(), false);
  // These fields are set before InitRendererList, which derives the cells and the renderer count
  // from them: blocks of 134 + 10 = 144 by 147 + 10 = 157.
  levelLoopList->direction = Direction::vertical;
  levelLoopList->cellSize = {134, 147};
  levelLoopList->padding = {10, 10};
  levelLoopList->count = 4;
  levelLoopList->InitRendererList(nullptr, nullptr);
}

void LevelPanel::OnOpen() {
  UIPanelBase::OnOpen();
  RefreshLoopList();
}

void LevelPanel::RefreshLoopList() {
  if (!levelLoopList) return;
  levelLoopList->SetDataProvider(LevelMgr::Instance().levelDatas, false);
  levelLoopList->UpDateRender(false);
}
