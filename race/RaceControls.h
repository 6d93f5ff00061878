#pragma once
// The race manager's operations for controls that cannot name its object: a control's call
// reaches only objects of its own file, and the HUD is a template shared by every track. Each
// operation hands over to the scene's race manager, or does nothing in a scene without one.
//
// It also answers a car put back on the track (the reset key or the HUD's button): the drift
// under way is thrown away, as a knock throws it away.
#include "engine/core/Component.h"
#include "engine/core/Event.h"

class RaceControls : public eng::Component {
 public:
  void Pause();
  void Restart();
  void Replay();
  void Quit();
  // Puts the race's player car back on the track while the race runs.
  void ResetCar();

  // Books the race as its finish does, from the pause panel too: the game is unpaused first,
  // so that the results page plays as after any finish. A free ride's way to keep its coins.
  void Finish();

  void onEnabled() override;
  void onDisabled() override;

 private:
  eng::Subscription carReset_;
};
