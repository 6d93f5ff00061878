/*
 * Wins the level when an object tagged "Player" enters the trigger: one call swaps the panels,
 * hides the cones, schedules the bay's removal and unlocks progress.
 */
#include "missions/ParkingZone.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "missions/LevelProgress.h"
#include "missions/MissionPanels.h"

void ParkingZone::describeFields(eng::FieldList<ParkingZone>& f) {
  f.add("WinPanel", &ParkingZone::WinPanel).add("HUD_Panel", &ParkingZone::HUD_Panel).add("Konus", &ParkingZone::Konus);
}

void ParkingZone::onTriggerEnter(eng::Collider& other) {
  if (!missions::isTagged(other.gameObject(), "Player")) return;
  eng::log::info("Mission won: parked in the bay");
  missions::setActive(WinPanel, true);
  missions::setActive(HUD_Panel, false);
  missions::setActive(Konus, false);
  // The one-second delay means the bay still exists when UnLockLevel runs on the next line.
  scene().destroy(gameObject(), 1.0f);
  UnLockLevel();
}

void ParkingZone::UnLockLevel() { levels::unlockAfterWin(); }
