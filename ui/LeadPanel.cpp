/*
 * Steps through one of a level's two tutorial lists. OnOpen stores the data, the list choice and
 * index 0, and OnBtnClick raises the index; both then call Init, which either draws the step or
 * ends the tutorial.
 */
#include "ui/LeadPanel.h"

#include "core/EventMgr.h"
#include "core/LeadOverEvent.h"
#include "engine/reflect/Class.h"
#include "engine/scene/GameObject.h"

TIPTOE_REFLECT(LeadPanel, UIPanelBase) {
  t.field("m_HumanImage", &LeadPanel::m_HumanImage);
  t.field("m_Text", &LeadPanel::m_Text);
  t.field("m_Image", &LeadPanel::m_Image);
  t.field("m_Button", &LeadPanel::m_Button);
  t.field("data", &LeadPanel::data);
  t.field("index", &LeadPanel::index);
  t.field("isGameStart", &LeadPanel::isGameStart);
  t.method("OnBtnClick", &LeadPanel::OnBtnClick);
  t.method("Init", &LeadPanel::Init);
}

void LeadPanel::OnInit() {
  UIPanelBase::OnInit();
  m_HumanImage = Get<engine::Image>("HumanImage");
  m_Text = Get<engine::Text>("Text");
  m_Image = Get<engine::Image>("Image");
  m_Button = Get<CommonButton>("Button");
  OnClick(m_Button.get(), this, &LeadPanel::OnBtnClick);
}

void LeadPanel::OnOpen(LeadData* leadData, bool gameStart) {
  UIPanelBase::OnOpen();
  // The panel is already open here; null leaves the previous data, index and contents in place.
  if (!leadData) return;
  data = leadData;
  isGameStart = gameStart;
  index = 0;
  Init();
}

void LeadPanel::OnBtnClick() {
  // The index may run one past the end, which Init takes as the finish: with three steps the taps
  // give 1, 2 and then 3, which closes.
  index += 1;
  Init();
}

void LeadPanel::Init() {
  const LeadData* lead = data.get();
  // Without data (none given yet, or the asset is gone) there is nothing to show and no tutorial to end.
  if (!lead) {
    OnClose();
    return;
  }
  const std::vector<LeadDataBase>& list = isGameStart ? lead->GameStart : lead->GameOver;
  if (index < 0 || static_cast<size_t>(index) >= list.size()) {
    // The panel closes before the event fires, so listeners run with it already closed.
    OnClose();
    if (isGameStart) EventMgr::Instance().Fire(LeadOverEvent::EventId, LeadOverEvent());
    return;
  }
  const LeadDataBase& step = list[static_cast<size_t>(index)];
  if (m_HumanImage) m_HumanImage->sprite = step.Human;
  if (m_Text) m_Text->text = step.Text;
  if (engine::Image* picture = m_Image.get()) {
    if (step.image) {
      // An earlier step without a picture may have switched this object off, so it is switched on
      // again.
      picture->gameObject().SetActive(true);
      picture->sprite = step.image;
    } else {
      picture->gameObject().SetActive(false);
    }
  }
}

void LeadPanel::OnClose() {
  UIPanelBase::OnClose();
}
