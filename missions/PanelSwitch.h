#pragma once
// Shows and hides its own object for a control of the same scene (the pause panel's Pause and
// Resume buttons, a reward's claim button).
#include "engine/core/Component.h"

class PanelSwitch : public eng::Component {
 public:
  void Show();
  void Hide();
  void Toggle();
};
