/*
 * Connects two pairs of slider and label to the SpeedData held by the settings manager. OnInit
 * finds the widgets by name, fills them and then subscribes; later slider changes reach
 * OnDampChanged or OnSpeedChanged, which write the data first and then the label from it. A
 * missing widget or missing data skips only the steps that need it.
 */
#include "ui/SettingPanel.h"

#include <charconv>

#include "core/SettingMgr.h"
#include "engine/reflect/Class.h"

TIPTOE_REFLECT(SettingPanel, UIPanelBase) {
  t.field("m_damp", &SettingPanel::m_damp);
  t.field("m_Dampvalue", &SettingPanel::m_Dampvalue);
  t.field("m_speed", &SettingPanel::m_speed);
  t.field("m_Speedvalue", &SettingPanel::m_Speedvalue);
}

namespace {

// Looked up on each call and not cached, so the handlers use whatever data the manager holds at
// that moment. May be null.
SpeedData* Tuning() {
  return SettingMgr::Instance().speedData.get();
}

}  // namespace

std::string SettingPanel::DecimalText(float value) {
  char buffer[32];
  // to_chars adds no terminating zero, so the string is built from the returned end.
  const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
  if (error != std::errc()) return "0";
  return std::string(buffer, end);
}

void SettingPanel::OnInit() {
  m_damp = Get<engine::Slider>("damp");
  m_Dampvalue = Get<engine::Text>("Dampvalue");
  m_speed = Get<engine::Slider>("speed");
  m_Speedvalue = Get<engine::Text>("Speedvalue");

  const SpeedData* tuning = Tuning();
  // The listeners hold a Ref and test it, so a slider that outlives the panel calls nothing.
  const engine::Ref<SettingPanel> self(this);
  if (tuning && m_damp) m_damp->set_value(tuning->damp);
  if (tuning && m_Dampvalue) m_Dampvalue->text = DecimalText(tuning->damp);
  if (m_damp)
    m_damp->onValueChanged.AddListener([self](float v) {
      if (self) self->OnDampChanged(v);
    });
  if (tuning && m_speed) m_speed->set_value(tuning->speed);
  if (tuning && m_Speedvalue) m_Speedvalue->text = DecimalText(tuning->speed);
  if (m_speed)
    m_speed->onValueChanged.AddListener([self](float v) {
      if (self) self->OnSpeedChanged(v);
    });
}

void SettingPanel::OnOpen() {
  UIPanelBase::OnOpen();
}

void SettingPanel::OnDampChanged(float value) {
  SpeedData* tuning = Tuning();
  if (!tuning) return;
  tuning->damp = value;
  if (m_Dampvalue) m_Dampvalue->text = DecimalText(tuning->damp);
}

void SettingPanel::OnSpeedChanged(float value) {
  SpeedData* tuning = Tuning();
  if (!tuning) return;
  tuning->speed = value;
  if (m_Speedvalue) m_Speedvalue->text = DecimalText(tuning->speed);
}
