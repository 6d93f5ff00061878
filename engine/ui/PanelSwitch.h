#pragma once
// Shows and hides its own object: what a panel's open and back buttons call. Controls may call
// it while the panel is hidden, since a call reaches a component whatever its object's state.
#include "engine/core/Component.h"

namespace eng {

class PanelSwitch : public Component {
 public:
  void Show();
  void Hide();
  void Toggle();
};

}  // namespace eng
