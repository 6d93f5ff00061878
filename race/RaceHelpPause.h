#pragma once
// The driving-help page (F1, a pad's Back) pauses a running race while it is shown: a player
// reading the controls is not driving. The race is held still and silent without the pause
// panel (the help page is what the player asked to see) and runs on when the page is closed;
// Escape closes the page, as it closes the pause panel. A race the player had already paused
// stays as it was.
#include "engine/core/Component.h"

class RaceHelpPause : public eng::Component {
 public:
  bool holdsRace() const { return holding_; }

  void onUpdate() override;
  void onLateUpdate() override;
  void onDisabled() override;

 private:
  void hold();
  void release();

  bool holding_ = false;
};
