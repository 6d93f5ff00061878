/*
 * Makes the mission components known to the engine's registry under text names, so that scene data
 * can create them and bind events such as button clicks to their methods. A call to add names a
 * type, and the addAction calls after it name the methods of that type a scene may call. The
 * strings are the link to the scenes: renaming one still compiles but leaves the scenes that use
 * the old name without a match.
 */
#include "missions/RegisterMissionComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/RunState.h"
#include "missions/DeadZone.h"
#include "missions/DestroyObject.h"
#include "missions/FinishTrigger.h"
#include "missions/HeadlessMissionReport.h"
#include "missions/HideCursor.h"
#include "missions/LevelsManagers.h"
#include "missions/LoadLevel.h"
#include "missions/LockBadge.h"
#include "missions/MissionBriefing.h"
#include "missions/NextLevelChoice.h"
#include "missions/ObjectCollision.h"
#include "missions/PanelSwitch.h"
#include "missions/PauseKey.h"
#include "missions/ParkingZone.h"
#include "missions/PlayerCarSpawner.h"
#include "missions/RepairCar.h"
#include "missions/RespawnZone.h"
#include "missions/RewardMoney.h"
#include "missions/RoadTrigger.h"
#include "missions/ShowEvent.h"
#include "missions/Timer.h"

namespace {

// What menu and HUD controls need: loading and restarting levels, the level list with its lock
// badges, and the pause key.
void registerSceneButtons(eng::ComponentRegistry& registry) {
  registry.add<LoadLevel>("LoadLevel");
  registry.addAction<LoadLevel>("LoadLevel", "LoadLevelNumber", &LoadLevel::LoadLevelNumber);
  registry.addAction<LoadLevel>("LoadLevel", "PauseGame", &LoadLevel::PauseGame);
  registry.addAction<LoadLevel>("LoadLevel", "AudioRemove", &LoadLevel::AudioRemove);
  registry.addAction<LoadLevel>("LoadLevel", "Restart", &LoadLevel::Restart);
  registry.addAction<LoadLevel>("LoadLevel", "MainMenu", &LoadLevel::MainMenu);
  registry.addAction<LoadLevel>("LoadLevel", "NextLevel", &LoadLevel::NextLevel);

  registry.add<LevelsManagers>("LevelsManagers");
  registry.addAction<LevelsManagers>("LevelsManagers", "UIUpdate", &LevelsManagers::UIUpdate);
  registry.addAction<LevelsManagers>("LevelsManagers", "loadLevel", &LevelsManagers::loadLevel);
  registry.addAction<LevelsManagers>("LevelsManagers", "UnLockLevel", &LevelsManagers::UnLockLevel);
  registry.add<LockBadge>("LockBadge");
  // Has no action because it polls for Escape in onUpdate; it has to sit on the pause button
  // itself.
  registry.add<PauseKey>("PauseKey");
  registry.add<NextLevelChoice>("NextLevelChoice");
}

// Zones such as ParkingZone, RespawnZone and RoadTrigger act when the engine calls onTriggerEnter,
// so a scene binds nothing for that. UnLockLevel is named as well so that an event can call it
// directly.
void registerTriggers(eng::ComponentRegistry& registry) {
  registry.add<DeadZone>("DeadZone");
  registry.addAction<DeadZone>("DeadZone", "UnLockLevel", &DeadZone::UnLockLevel);
  registry.add<FinishTrigger>("FinishTrigger");
  registry.addAction<FinishTrigger>("FinishTrigger", "UnLockLevel", &FinishTrigger::UnLockLevel);
  registry.add<ParkingZone>("ParkingZone");
  registry.addAction<ParkingZone>("ParkingZone", "UnLockLevel", &ParkingZone::UnLockLevel);
  registry.add<RoadTrigger>("RoadTrigger");
  registry.addAction<RoadTrigger>("RoadTrigger", "UnLockLevel", &RoadTrigger::UnLockLevel);
  // Writes the lap text and counts nothing, despite its name: counter 1 of total 3 reads "1/3",
  // and a gate without CircleCountMod leaves the text alone.
  registry.addAction<RoadTrigger>("RoadTrigger", "CircleCount", &RoadTrigger::CircleCount);
  registry.add<ObjectCollision>("ObjectCollision");
  registry.add<Timer>("Timer");
  registry.add<RespawnZone>("RespawnZone");
}

void registerHelpers(eng::ComponentRegistry& registry) {
  registry.add<RepairCar>("RepairCar");
  registry.addAction<RepairCar>("RepairCar", "RepairCars", &RepairCar::RepairCars);
  registry.add<RewardMoney>("RewardMoney");
  registry.addAction<RewardMoney>("RewardMoney", "Reward", &RewardMoney::Reward);
  registry.add<DestroyObject>("DestroyObject");
  registry.add<HideCursor>("HideCursor");
  registry.add<PlayerCarSpawner>("PlayerCarSpawner");
  registry.add<MissionBriefing>("MissionBriefing");
  registry.addAction<MissionBriefing>("MissionBriefing", "Begin", &MissionBriefing::Begin);
  registry.add<PanelSwitch>("PanelSwitch");
  // These act on the object that carries the component, so a button that closes one panel and
  // opens another binds two PanelSwitch components.
  registry.addAction<PanelSwitch>("PanelSwitch", "Show", &PanelSwitch::Show);
  registry.addAction<PanelSwitch>("PanelSwitch", "Hide", &PanelSwitch::Hide);
  registry.addAction<PanelSwitch>("PanelSwitch", "Toggle", &PanelSwitch::Toggle);
  // The calling side of the actions: its onShow calls run when its object becomes active, for
  // instance RewardMoney's Reward on a win panel.
  registry.add<ShowEvent>("ShowEvent");
  registry.add<HeadlessMissionReport>("HeadlessMissionReport");
}

}  // namespace

// Has to run before a scene that uses these names is loaded.
void registerMissionComponents(eng::ComponentRegistry& registry) {
  // Set for a headless run without a script; a later run in the process waits for START again.
  eng::addRunStateReset("mission briefing", [] { MissionBriefing::startByItself = false; });
  registerSceneButtons(registry);
  registerTriggers(registry);
  registerHelpers(registry);
}
