#include "missions/Timer.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/ui/Label.h"
#include "missions/MissionPanels.h"
#include "vehicle/VehicleManager.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {
// At least two digits, zero-filled, the sign in front: -1 reads "-01".
std::string twoDigits(double value) {
  // A time no clock could show (not a number, or beyond any mission) reads as its nearest bound.
  if (!std::isfinite(value)) value = 0;
  long long n = static_cast<long long>(std::clamp(value, -1e15, 1e15));
  std::string digits = std::to_string(std::llabs(n));
  if (digits.size() < 2) digits.insert(0, 2 - digits.size(), '0');
  return (n < 0 ? "-" : "") + digits;
}
}  // namespace

void Timer::describeFields(eng::FieldList<Timer>& f) {
  f.add("time", &Timer::time)
      .add("timerText", &Timer::timerText)
      .add("GameOverPanel", &Timer::GameOverPanel)
      .add("HUDPanel", &Timer::HUDPanel)
      .add("Triggers", &Timer::Triggers);
}

std::string Timer::format(float secondsLeft) {
  double left = secondsLeft;
  // The remainder keeps the sign of the time left, so a negative time reads as negative parts.
  double minutes = std::floor(left / 60.0);
  double seconds = std::floor(std::fmod(left, 60.0));
  return twoDigits(minutes) + " : " + twoDigits(seconds);
}

void Timer::onStart() { timeLeft_ = time; }

void Timer::onPhysicsStep() {
  timeLeft_ -= eng::Time::kFixedDeltaTime;
  updateText();
}

void Timer::updateText() {
  if (eng::Label* text = timerText.get()) text->setText(format(timeLeft_));
  if (timeLeft_ < 0) runOut();
}

void Timer::runOut() {
  timeLeft_ = 0;
  if (eng::Label* text = timerText.get()) text->setText("00:00");
  // Every later step runs out again; only the first one is news.
  if (!ranOut_) eng::log::info("Mission lost: the time is up");
  ranOut_ = true;
  missions::setActive(GameOverPanel, true);
  missions::setActive(Triggers, false);
  missions::setActive(HUDPanel, false);
  veh::VehicleManager::releasePlayerVehicle();
}
