#pragma once
// Makes the toggles that name it behave as one choice: switching one on switches the others
// off (quality Low / Medium / High, the controller type).
#include "engine/core/Component.h"
#include "engine/core/Fields.h"

#include <vector>

namespace eng {

class Toggle;

class ToggleGroup : public Component {
 public:
  bool allowSwitchOff = false;

  static void describeFields(FieldList<ToggleGroup>& f);

  void registerToggle(Toggle& toggle);
  void unregisterToggle(Toggle& toggle);
  // Switches every other member off, notifying their listeners.
  void notifyToggleOn(Toggle& toggle);
  bool anyTogglesOn() const;

 private:
  std::vector<Toggle*> toggles_;
};

}  // namespace eng
