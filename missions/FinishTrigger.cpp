/*
 * Turns the player's entry into a win: the result panel replaces the HUD, the line is scheduled
 * for removal and the progress is stored. Other objects pass without effect.
 */
#include "missions/FinishTrigger.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "missions/LevelProgress.h"
#include "missions/MissionPanels.h"

void FinishTrigger::describeFields(eng::FieldList<FinishTrigger>& f) {
  f.add("WinPanel", &FinishTrigger::WinPanel).add("HUD_Panel", &FinishTrigger::HUD_Panel);
}

void FinishTrigger::onTriggerEnter(eng::Collider& other) {
  if (!missions::isTagged(other.gameObject(), "Player")) return;
  eng::log::info("Mission won: the finish is reached");
  missions::setActive(WinPanel, true);
  missions::setActive(HUD_Panel, false);
  // The removal is delayed, so the line can be entered again within that second; the unlock then
  // finds its value already stored and changes nothing.
  scene().destroy(gameObject(), 1.0f);
  UnLockLevel();
}

void FinishTrigger::UnLockLevel() { levels::unlockAfterWin(); }
