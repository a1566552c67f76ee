// LeadPanel: the tutorial panel — a level's tutorial steps one at a time (a portrait, a text and an
// optional picture), tapped through with m_Button. A level has two lists: GameStart, shown when play
// begins, and GameOver, shown after a win.
//
//   UIMgr::Instance().OpenLeadPanel(LevelMgr::Instance().GetLeadData(), true);
//
// A list of n steps takes n taps: the tap on the last step closes the panel, and for the opening list
// fires LeadOverEvent (the pointing hand of HandsLead waits for it). An empty opening list closes the
// panel and fires the event as soon as it opens. A screen switch that closes the panel fires nothing.
#pragma once

#include <vector>

#include "core/LeadData.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "ui/CommonButton.h"
#include "ui/UIPanelBase.h"

class LeadPanel : public UIPanelBase {
  TIPTOE_CLASS(LeadPanel)
 public:
  explicit LeadPanel(engine::Transform* root) : UIPanelBase(root) {}

  engine::Ref<engine::Image> m_HumanImage;
  engine::Ref<engine::Text> m_Text;
  engine::Ref<engine::Image> m_Image;
  engine::Ref<CommonButton> m_Button;
  // The tutorial being shown.
  engine::Ref<LeadData> data;
  // The shown step's place in its list, from 0.
  int index = 0;
  // The opening list (true) or the end-of-level list.
  bool isGameStart = false;

  void OnInit() override;
  using UIPanelBase::OnOpen;
  // Opens the panel; with data, shows the first step of the chosen list.
  void OnOpen(LeadData* leadData, bool isGameStart);
  // Next step.
  void OnBtnClick();
  // Shows the step at index, or ends the tutorial when the list has run out.
  void Init();
  void OnClose() override;
};
