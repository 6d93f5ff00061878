/*
 * Passes a control's call on to the race manager the scene has at that moment, keeping no pointer
 * to it between calls. The plain operations share one helper, while resetting the car and
 * finishing first check the state of the race.
 */
#include "race/RaceControls.h"

#include "engine/audio/AudioListener.h"
#include "engine/core/Log.h"
#include "race/Vexa_GameplayManager.h"
#include "race/Vexa_PlayerManager.h"
#include "vehicle/TrackReset.h"
#include "vehicle/VehicleController.h"

namespace {
// Takes the operation as a member function pointer; the name serves only the warning.
template <class Operation>
void onRace(const char* what, Operation operation) {
  if (Vexa_GameplayManager* race = Vexa_GameplayManager::Instance())
    (race->*operation)();
  else
    eng::log::warningf("{}: this scene has no Vexa_GameplayManager", what);
}
}  // namespace

void RaceControls::Pause() { onRace("Pause", &Vexa_GameplayManager::Pause); }
void RaceControls::Restart() { onRace("Restart", &Vexa_GameplayManager::Restart); }
void RaceControls::Replay() { onRace("Replay", &Vexa_GameplayManager::Replay); }
void RaceControls::Quit() { onRace("Quit", &Vexa_GameplayManager::Quit); }

void RaceControls::ResetCar() {
  Vexa_GameplayManager* race = Vexa_GameplayManager::Instance();
  veh::VehicleController* car = race ? race->currentPlayerCar.get() : nullptr;
  // Ignored without a warning before the start and while the player has no control.
  if (!car || !race->raceStarted || !car->canControl) return;
  veh::TrackReset::putBackOnTrack(*car);
}

void RaceControls::onEnabled() {
  // The scorer is looked up on the car that was reset, so a car without one is passed over.
  carReset_ = eng::Subscription(veh::TrackReset::OnCarReset, [](veh::VehicleController* car) {
    auto* scorer = car ? car->gameObject().getComponent<Vexa_PlayerManager>() : nullptr;
    if (scorer) scorer->throwDriftAway(DriftEnd::CarReset);
  });
}

void RaceControls::onDisabled() { carReset_.reset(); }
void RaceControls::Finish() {
  Vexa_GameplayManager* race = Vexa_GameplayManager::Instance();
  if (!race) {
    eng::log::warning("Finish: this scene has no Vexa_GameplayManager");
    return;
  }
  // Keeps a second press from finishing the race twice.
  if (race->raceFinished()) return;
  if (eng::AudioListener::isPaused()) race->Pause();  // Pause toggles: this resumes
  race->FinishRace();
}
