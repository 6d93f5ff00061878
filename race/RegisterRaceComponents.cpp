/*
 * Sets up the race's part of the run state and adds the race components to the registry. The
 * resets deal with static data, which belongs to no scene and would otherwise carry over from one
 * run to the next. The components follow, with the actions their buttons call.
 */
#include "race/RegisterRaceComponents.h"

#include "engine/core/RunState.h"
#include "profile/Vexa_API.h"
#include "race/GhostSwitch.h"
#include "race/HeadlessRaceReport.h"
#include "race/RaceTelemetry.h"
#include "race/RaceGhost.h"
#include "race/Vexa_CheckOutOfBounds.h"
#include "race/Vexa_GameplayManager.h"
#include "race/Vexa_NoDriftZone.h"
#include "race/Vexa_PlayerManager.h"

void registerRaceComponents(eng::ComponentRegistry& registry) {
  // These events are static, so handlers left from an earlier run would still be called. Clearing
  // drops every subscriber, so anything that needs them must subscribe after the reset.
  eng::addRunStateReset("race events", [] {
    Vexa_GameplayManager::OnPlayerSpawned.clear();
    Vexa_GameplayManager::OnRaceStarted.clear();
    Vexa_GameplayManager::OnRaceFinished.clear();
    Vexa_GameplayManager::OnRacePaused.clear();
    Vexa_PlayerManager::OnDriftScoreAchieved.clear();
    Vexa_API::OnPlayerCoinsChanged.clear();
  });
  // Puts both switches back to true, whatever the last run set them to.
  eng::addRunStateReset("headless race report", [] {
    HeadlessRaceReport::endRunAfterFinish = true;
    HeadlessRaceReport::endFreeRide = true;
  });
  // Only the shared pointer is dropped; a component or reader that still holds the trace keeps it
  // alive.
  eng::addRunStateReset("race telemetry", [] { RaceTelemetry::forgetLatest(); });
  // An empty folder turns ghosts off, so a run that wants them must set the folder after the
  // reset.
  eng::addRunStateReset("race ghost", [] { RaceGhost::profileFolder.clear(); });
  registry.add<Vexa_GameplayManager>("Vexa_GameplayManager");
  // The pause, results and replay screens' buttons.
  registry.addAction<Vexa_GameplayManager>("Vexa_GameplayManager", "Pause", &Vexa_GameplayManager::Pause);
  registry.addAction<Vexa_GameplayManager>("Vexa_GameplayManager", "Restart", &Vexa_GameplayManager::Restart);
  registry.addAction<Vexa_GameplayManager>("Vexa_GameplayManager", "Replay", &Vexa_GameplayManager::Replay);
  registry.addAction<Vexa_GameplayManager>("Vexa_GameplayManager", "Quit", &Vexa_GameplayManager::Quit);
  registry.addAction<Vexa_GameplayManager>("Vexa_GameplayManager", "FinishRace", &Vexa_GameplayManager::FinishRace);
  registry.add<Vexa_PlayerManager>("Vexa_PlayerManager");
  registry.add<Vexa_NoDriftZone>("Vexa_NoDriftZone");
  registry.add<Vexa_CheckOutOfBounds>("Vexa_CheckOutOfBounds");
  registry.add<HeadlessRaceReport>("HeadlessRaceReport");
  registry.add<RaceTelemetry>("RaceTelemetry");
  registry.add<RaceGhost>("RaceGhost");
  registry.add<GhostSwitch>("GhostSwitch");
  registry.addAction<GhostSwitch>("GhostSwitch", "OnClick", &GhostSwitch::OnClick);
}
