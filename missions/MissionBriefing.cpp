/*
 * Holds the level at time scale 0 from start until Begin() releases it, whether called by the
 * button, by Return or by the automatic start.
 */
#include "missions/MissionBriefing.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "vehicle/Autopilot.h"

void MissionBriefing::onStart() {
  if (veh::Autopilot::globalEnabled() || startByItself) {
    eng::log::info("Briefing skipped: nobody to press START");
    Begin();
    return;
  }
  scene().engine().time().setTimeScale(0.0f);
}

void MissionBriefing::onUpdate() {
  if (!begun_ && scene().engine().input().keyDown("Return")) Begin();
}

void MissionBriefing::Begin() {
  // Begin() can be reached more than once; a repeat must not set the time scale back to 1 during a
  // later pause.
  if (begun_) return;
  begun_ = true;
  scene().engine().time().setTimeScale(1.0f);
  gameObject().setActive(false);
  eng::log::info("Mission started");
}
