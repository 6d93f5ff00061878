/*
 * Puts the HUD's components into the registry under string names and gives four of them named
 * actions as well. An action joins a name to a member function of its component type, which is how
 * a scene's controls reach the code without knowing the class. One call of registerHudComponents
 * does the whole job and keeps no state of its own.
 */
#include "race/RegisterHudComponents.h"

#include "race/FreeRideDisplay.h"
#include "race/RaceControls.h"
#include "race/RaceCountdown.h"
#include "race/RaceDetailsPanel.h"
#include "race/RaceGraph.h"
#include "race/RaceEndReason.h"
#include "race/RaceHelpPause.h"
#include "race/RaceResultScore.h"
#include "race/SpeedZoneStatus.h"
#include "race/Vexa_InfoDisplayer.h"
#include "race/Vexa_UICanvasManager.h"
#include "race/Vexa_UISpeedLimitDisplayer.h"

// The strings are what the outside refers to: a C++ class can be renamed freely, but changing a
// string breaks whatever still uses the old one.
void registerHudComponents(eng::ComponentRegistry& registry) {
  registry.add<Vexa_UICanvasManager>("Vexa_UICanvasManager");
  registry.add<Vexa_UISpeedLimitDisplayer>("Vexa_UISpeedLimitDisplayer");
  // The component name is given again here and has to be the one passed to add above.
  registry.addAction<Vexa_UISpeedLimitDisplayer>("Vexa_UISpeedLimitDisplayer", "CloseInfo",
                                                 &Vexa_UISpeedLimitDisplayer::CloseInfo);
  registry.add<Vexa_InfoDisplayer>("Vexa_InfoDisplayer");
  registry.addAction<Vexa_InfoDisplayer>("Vexa_InfoDisplayer", "CloseInfo", &Vexa_InfoDisplayer::CloseInfo);
  registry.add<RaceCountdown>("RaceCountdown");
  registry.add<RaceHelpPause>("RaceHelpPause");
  registry.add<RaceResultScore>("RaceResultScore");
  registry.add<RaceEndReason>("RaceEndReason");
  registry.add<SpeedZoneStatus>("SpeedZoneStatus");
  registry.add<RaceControls>("RaceControls");
  // A further operation for the controls needs its own line here; the public method alone gives it
  // no name.
  registry.addAction<RaceControls>("RaceControls", "Pause", &RaceControls::Pause);
  registry.addAction<RaceControls>("RaceControls", "Restart", &RaceControls::Restart);
  registry.addAction<RaceControls>("RaceControls", "Replay", &RaceControls::Replay);
  registry.addAction<RaceControls>("RaceControls", "Quit", &RaceControls::Quit);
  registry.addAction<RaceControls>("RaceControls", "ResetCar", &RaceControls::ResetCar);
  registry.addAction<RaceControls>("RaceControls", "Finish", &RaceControls::Finish);
  registry.add<FreeRideDisplay>("FreeRideDisplay");
  registry.add<RaceDetailsPanel>("RaceDetailsPanel");
  registry.addAction<RaceDetailsPanel>("RaceDetailsPanel", "Open", &RaceDetailsPanel::Open);
  registry.addAction<RaceDetailsPanel>("RaceDetailsPanel", "Close", &RaceDetailsPanel::Close);
  registry.addAction<RaceDetailsPanel>("RaceDetailsPanel", "ScrollUp", &RaceDetailsPanel::ScrollUp);
  registry.addAction<RaceDetailsPanel>("RaceDetailsPanel", "ScrollDown", &RaceDetailsPanel::ScrollDown);
  registry.add<RaceGraph>("RaceGraph");
}
