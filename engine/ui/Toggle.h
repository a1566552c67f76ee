// Toggle: an on/off switch — a click flips isOn and raises onValueChanged with the new state; its
// graphic (a checkmark) shows while it is on.
//
//   toggle.onValueChanged.AddListener([](bool on) { SettingMgr::Instance().isCanShark = !on; });
//   toggle.SetIsOnWithoutNotify(true);      // shows the state without running the listeners
//
// Setting isOn raises onValueChanged only when the state changes. The graphic is shown and hidden by
// its tint's alpha (1 or 0), so its authored colour stays as it is. A toggle with a `group` is one of a
// set of radio buttons (ToggleGroup.h). Registered: "isOn", "graphic", "group", "onValueChanged"
// (read-only: has listeners), the Selectable fields; operation "SetIsOnWithoutNotify".
#pragma once

#include "engine/ui/Selectable.h"
#include "engine/ui/ToggleGroup.h"
#include "engine/ui/UIEvent.h"

namespace engine {

class Toggle : public Selectable, public IPointerClickHandler {
  TIPTOE_CLASS(Toggle)
 public:
  Ref<Graphic> graphic;
  Ref<ToggleGroup> group;
  UIEvent<bool> onValueChanged;

  bool isOn() const { return is_on_; }
  void set_isOn(bool on);
  void SetIsOnWithoutNotify(bool on);

  void OnPointerClick(PointerEventData& eventData) override;
  void OnEnable() override;
  void LateUpdate() override;

 private:
  void Set(bool on, bool notify);
  void ShowGraphic();

  bool is_on_ = true;
};

}  // namespace engine
