#pragma once
// The mission countdown, counted in physics steps of game time (so it stands still while the
// game is paused). At zero the game-over panel shows, the HUD and the level's triggers go and
// the car is released. There is no stopped state: it runs while its object is active, so a
// scene that keeps it under the HUD stops it by hiding the HUD on a win.
#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Ref.h"

#include <string>

namespace eng {
class Label;
}

class Timer : public eng::Component {
 public:
  float time = 0;  // seconds at the start
  eng::Ref<eng::Label> timerText;
  eng::Ref<eng::GameObject> GameOverPanel;
  eng::Ref<eng::GameObject> HUDPanel;
  eng::Ref<eng::GameObject> Triggers;

  static void describeFields(eng::FieldList<Timer>& f);

  float TimeLeft() const { return timeLeft_; }
  void setTimeLeft(float seconds) { timeLeft_ = seconds; }

  // "mm : ss" with minutes and seconds rounded down, each at least two digits.
  static std::string format(float secondsLeft);

  void onStart() override;
  void onPhysicsStep() override;

 private:
  void updateText();
  void runOut();

  float timeLeft_ = 0;
  bool ranOut_ = false;  // for the log only
};
