#pragma once
// A mission's start panel: it shows the level's briefing over a paused game until the player
// presses its start button (or Return), which hides it and lets time run. When the autopilot
// drives there is nobody to read it: the level starts at once.
#include "engine/core/Component.h"

class MissionBriefing : public eng::Component {
 public:
  void onStart() override;
  void onUpdate() override;

  void Begin();

 private:
  bool begun_ = false;
};
