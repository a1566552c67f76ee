// ToggleGroup: radio buttons. Of the toggles whose `group` names it, at most one is on: turning one on
// turns the others off (their listeners run first, then the listeners of the one turned on). Without
// allowSwitchOff (the default) a click on the toggle that is on leaves it on, so a choice always stays.
//
//   // content: {"type": "Toggle", "group": {"ref": "Window", "component": "ToggleGroup"}, …}
//   pageToggle.group = &pages;
//
// The group finds its toggles when one turns on (a toggle names its group; the group keeps no list), so
// toggles may join and leave at any time. Code may still switch the chosen toggle off; only a click is
// refused. Registered: "allowSwitchOff"; operation "AnyTogglesOn".
#pragma once

#include "engine/reflect/Declare.h"
#include "engine/scene/Component.h"

namespace engine {

class Toggle;

class ToggleGroup : public Behaviour {
  TIPTOE_CLASS(ToggleGroup)
 public:
  bool allowSwitchOff = false;

  bool AnyTogglesOn() const;

 private:
  friend class Toggle;
  // Turns every other toggle of the group off, notifying as `notify` says.
  void TurnOthersOff(const Toggle& on, bool notify);
};

}  // namespace engine
