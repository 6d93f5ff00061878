/*
 * Runs one gate of a lap course from the moment the player enters it. Each entry hides the gate,
 * then either counts the pass and shows the other gate, or finishes the level. The lap counter
 * drives both that choice and the displayed text, which is rewritten whenever the counter changes.
 */
#include "missions/RoadTrigger.h"

#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/ui/Label.h"
#include "missions/LevelProgress.h"
#include "missions/MissionPanels.h"
#include "profile/Vexa_API.h"
#include "vehicle/VehicleManager.h"

#include <string>

void RoadTrigger::describeFields(eng::FieldList<RoadTrigger>& f) {
  f.add("otherTrigger", &RoadTrigger::otherTrigger)
      .add("TriggerOwner", &RoadTrigger::TriggerOwner)
      .add("CircleCountMod", &RoadTrigger::CircleCountMod)
      .add("CircleCounter", &RoadTrigger::CircleCounter)
      .add("CircleCountText", &RoadTrigger::CircleCountText)
      .add("CircleCounterAll", &RoadTrigger::CircleCounterAll)
      .add("FinishPanel", &RoadTrigger::FinishPanel)
      .add("HUD", &RoadTrigger::HUD)
      .add("Finish", &RoadTrigger::Finish)
      .add("MoneyRewardMod", &RoadTrigger::MoneyRewardMod)
      .add("MoneyReward", &RoadTrigger::MoneyReward)
      .add("UnlockLevelMod", &RoadTrigger::UnlockLevelMod);
}

// Shows the scene's starting count before any gate is passed.
void RoadTrigger::onStart() { CircleCount(); }

void RoadTrigger::CircleCount() {
  if (!CircleCountMod) return;
  if (eng::Label* text = CircleCountText.get())
    text->setText(std::to_string(CircleCounter) + "/" + std::to_string(CircleCounterAll));
}

void RoadTrigger::onTriggerEnter(eng::Collider& other) {
  if (!missions::isTagged(other.gameObject(), "Player")) return;
  // The decision uses the count as it stood on entry, before this pass is added.
  const int counted = CircleCounter;
  const int total = CircleCounterAll;
  gameObject().setActive(false);
  // With a counter of 0 and a total of 2, the first two passes raise it to 1 and 2 and the third
  // finishes. A counter that starts at 1 finishes on the second pass.
  if (counted < total) {
    missions::setActive(otherTrigger, true);
    ++CircleCounter;
    CircleCount();
    return;
  }
  finishLaps();
}

void RoadTrigger::finishLaps() {
  eng::log::info("Mission won: the last lap is done");
  missions::setActive(FinishPanel, true);
  missions::setActive(HUD, false);
  missions::setActive(Finish, false);
  veh::VehicleManager::releasePlayerVehicle();
  if (UnlockLevelMod) UnLockLevel();
  if (MoneyRewardMod) Vexa_API::AddCurrency(MoneyReward);
}

void RoadTrigger::UnLockLevel() { levels::unlockAfterWin(); }
