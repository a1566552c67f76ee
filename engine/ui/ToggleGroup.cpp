/*
 * Keeps a radio group exclusive by searching the world for toggles that name it, on each query or
 * change, instead of storing a list. Toggle::Set calls TurnOthersOff, which switches the others
 * through their own setters.
 */
#include "engine/ui/ToggleGroup.h"

#include <vector>

#include "engine/reflect/Class.h"
#include "engine/scene/World.h"
#include "engine/ui/Toggle.h"

namespace engine {

TIPTOE_REFLECT(ToggleGroup, Behaviour) {
  t.field("allowSwitchOff", &ToggleGroup::allowSwitchOff);
  t.method("AnyTogglesOn", &ToggleGroup::AnyTogglesOn);
}

namespace {

// The toggles naming `group`, inactive ones included (a hidden page's toggle still belongs to it).
std::vector<Toggle*> Members(const ToggleGroup& group) {
  std::vector<Toggle*> out;
  for (Component* c : World::Get().FindObjectsOfType(Toggle::StaticType(), true)) {
    auto* toggle = static_cast<Toggle*>(c);
    if (toggle->group.get() == &group) out.push_back(toggle);
  }
  return out;
}

}  // namespace

bool ToggleGroup::AnyTogglesOn() const {
  for (const Toggle* toggle : Members(*this)) {
    if (toggle->isOn()) return true;
  }
  return false;
}

void ToggleGroup::TurnOthersOff(const Toggle& on, bool notify) {
  for (Toggle* toggle : Members(*this)) {
    // Toggles already off are skipped. Switching one off does not come back here, because Set
    // calls the group only when turning on.
    if (toggle == &on || !toggle->isOn()) continue;
    if (notify) {
      toggle->set_isOn(false);
    } else {
      toggle->SetIsOnWithoutNotify(false);
    }
  }
}

}  // namespace engine
