#include "race/RaceHelpPause.h"

#include "engine/audio/AudioListener.h"
#include "engine/core/Engine.h"
#include "race/Vexa_GameplayManager.h"
#include "vehicle/PlayerInput.h"

void RaceHelpPause::onUpdate() {
  veh::PlayerInput* input = veh::PlayerInput::instance();
  const Vexa_GameplayManager* race = Vexa_GameplayManager::Instance();
  bool shown = input && input->helpShown();
  bool running = race && race->raceStarted && !race->raceFinished() && !eng::AudioListener::isPaused();
  if (shown && !holding_ && running) hold();
  if (!shown && holding_) release();
}

// After every update, so that the race manager's own Escape (which leaves the race alone while
// the page is up) has seen the page this frame.
void RaceHelpPause::onLateUpdate() {
  veh::PlayerInput* input = veh::PlayerInput::instance();
  if (!holding_ || !input || !input->helpShown() || !scene().engine().input().keyDown("Escape")) return;
  input->setHelpShown(false);
  release();
}

void RaceHelpPause::onDisabled() {
  if (holding_) release();
}

void RaceHelpPause::hold() {
  holding_ = true;
  scene().engine().time().setTimeScale(0.0f);
  eng::AudioListener::pause();
}

void RaceHelpPause::release() {
  holding_ = false;
  // Only what this page paused is resumed: a pause panel opened meanwhile keeps its pause.
  if (!eng::AudioListener::isPaused()) return;
  scene().engine().time().setTimeScale(1.0f);
  eng::AudioListener::unPause();
}
