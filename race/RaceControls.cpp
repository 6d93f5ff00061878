#include "race/RaceControls.h"

#include "engine/core/Log.h"
#include "race/Vexa_GameplayManager.h"

namespace {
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
