// LevelPanel: the level select screen — every level of the game in a scrolling grid of numbered tiles
// (a LoopList of LevelLoopItem tiles), and a return button to the title screen.
//
//   UIMgr::Instance().OpenLevelPanel();     // state Level: the grid shows LevelMgr's levels
//
// Keys of its reference collector: "LevelView" (the scroll view), "Item" (the tile template, see
// LevelLoopItem.h), "Return" (a CommonButton). The grid is vertical, 4 tiles a row, tiles 134 × 147 with
// 10 units between them; its renderers are made once, when the panel is built, from the scroll view's size
// then (942 high: 28 renderers). Each opening hands LevelMgr's level list to the grid again without
// resetting it, so the grid stays where it was scrolled and the tiles show the current locks.
//
// A panel root without the scroll view or the template is logged and gets no grid (the rest works).
// Registered: "m_LevelView", "m_Item", "m_Return", "levelLoopList", operations "InitLoopList" and
// "RefreshLoopList".
#pragma once

#include <memory>

#include "engine/ui/ScrollRect.h"
#include "ui/CommonButton.h"
#include "ui/LoopList.h"
#include "ui/UIPanelBase.h"

class LevelPanel : public UIPanelBase {
  TIPTOE_CLASS(LevelPanel)
 public:
  explicit LevelPanel(engine::Transform* root);
  ~LevelPanel() override;

  void OnInit() override;
  void OnOpen() override;
  void InitLoopList();
  void RefreshLoopList();

  engine::Ref<engine::ScrollRect> m_LevelView;
  engine::Ref<engine::GameObject> m_Item;
  engine::Ref<CommonButton> m_Return;
  std::unique_ptr<LoopList> levelLoopList;
};
