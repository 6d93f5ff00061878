/*
 * Keeps the enabled toggles of a group as plain pointers it does not own, so each must unregister
 * before it goes away.
 */
#include "engine/ui/ToggleGroup.h"

#include "engine/ui/Toggle.h"

#include <algorithm>

namespace eng {

void ToggleGroup::describeFields(FieldList<ToggleGroup>& f) { f.add("allowSwitchOff", &ToggleGroup::allowSwitchOff); }

void ToggleGroup::registerToggle(Toggle& toggle) {
  // A toggle registered twice is kept once, so a single erase removes it.
  if (std::find(toggles_.begin(), toggles_.end(), &toggle) == toggles_.end()) toggles_.push_back(&toggle);
}

void ToggleGroup::unregisterToggle(Toggle& toggle) { std::erase(toggles_, &toggle); }

// Cannot loop back here, because a toggle calls this only when it goes on.
void ToggleGroup::notifyToggleOn(Toggle& toggle) {
  auto others = toggles_;  // switching one off may unregister it
  for (Toggle* other : others)
    if (other != &toggle && other->isOn()) other->setIsOn(false);
}

bool ToggleGroup::anyTogglesOn() const {
  return std::any_of(toggles_.begin(), toggles_.end(), [](const Toggle* t) { return t->isOn(); });
}

}  // namespace eng
