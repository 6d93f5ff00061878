#pragma once
// A mission's start panel: it shows the level's briefing over a paused game until the player
// presses its start button (or Return), which hides it and lets time run. When nobody can
// press it (the autopilot drives, or a headless run plays no script) the level starts at once.
#include "engine/core/Component.h"

class MissionBriefing : public eng::Component {
 public:
  // Set by the executable for a headless run without a script.
  static inline bool startByItself = false;

  void onStart() override;
  void onUpdate() override;

  void Begin();

 private:
  bool begun_ = false;
};
