#pragma once
// The race manager's operations for controls that cannot name its object: a control's call
// reaches only objects of its own file, and the HUD is a template shared by every track. Each
// operation hands over to the scene's race manager, or does nothing in a scene without one.
#include "engine/core/Component.h"

class RaceControls : public eng::Component {
 public:
  void Pause();
  void Restart();
  void Replay();
  void Quit();
};
