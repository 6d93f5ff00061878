/*
 * Decides a level by what enters the trigger: the player loses it, and enough enemies win it. Both
 * endings swap the HUD for a result panel and destroy the zone, so one zone gives one result; a
 * win also stores the level progress.
 */
#include "missions/DeadZone.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "missions/LevelProgress.h"
#include "missions/MissionPanels.h"

void DeadZone::describeFields(eng::FieldList<DeadZone>& f) {
  f.add("WinPanel", &DeadZone::WinPanel)
      .add("LosePanel", &DeadZone::LosePanel)
      .add("HUD_Panel", &DeadZone::HUD_Panel)
      .add("CounterEnemyDeath", &DeadZone::CounterEnemyDeath);
}

void DeadZone::onTriggerEnter(eng::Collider& other) {
  const eng::GameObject& entering = other.gameObject();
  if (missions::isTagged(entering, "Player")) {
    eng::log::info("Mission lost: the player fell into the dead zone");
    missions::setActive(LosePanel, true);
    missions::setActive(HUD_Panel, false);
    scene().destroy(gameObject());
    return;
  }
  // Untagged scenery falling in must not lower the count.
  if (!missions::isTagged(entering, "Enemy")) return;
  --CounterEnemyDeath;
  // With a count of 2, the first enemy leaves 1 and play goes on; the second leaves 0 and wins.
  // Entries are counted, not distinct enemies.
  if (CounterEnemyDeath > 0) return;
  eng::log::info("Mission won: every enemy is in the dead zone");
  missions::setActive(WinPanel, true);
  missions::setActive(HUD_Panel, false);
  UnLockLevel();
  scene().destroy(gameObject());
}

void DeadZone::UnLockLevel() { levels::unlockAfterWin(); }
