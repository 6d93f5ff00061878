/*
 * Switches the HUD, pause card and results card between their free-ride and timed-race parts, and
 * keeps the ride time and coin hint current. onEnabled sets the visibility and captions and forces
 * a first write of the figures; onUpdate then refreshes the figures alone. The game type, clock
 * and scorer are read from Vexa_GameplayManager on each call, and only the last shown figures are
 * kept here.
 */
#include "race/FreeRideDisplay.h"

#include "engine/ui/Label.h"
#include "race/Vexa_GameplayManager.h"
#include "race/Vexa_PlayerManager.h"
#include "vehicle/VehicleController.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

void FreeRideDisplay::describeFields(eng::FieldList<FreeRideDisplay>& f) {
  f.add("caption", &FreeRideDisplay::caption)
      .add("rideCaption", &FreeRideDisplay::rideCaption)
      .add("rideTime", &FreeRideDisplay::rideTime)
      .add("finishButton", &FreeRideDisplay::finishButton)
      .add("finishHint", &FreeRideDisplay::finishHint)
      .add("timedRaceOnly", &FreeRideDisplay::timedRaceOnly)
      .add("title", &FreeRideDisplay::title)
      .add("rideTitle", &FreeRideDisplay::rideTitle);
}

// Negative times show as 00:00, and minutes run on past an hour: 3700 seconds gives 61 and 40, so
// "61:40".
std::string FreeRideDisplay::rideTimeText(float seconds) {
  int whole = int(std::floor(std::max(seconds, 0.0f)));
  return fmt::format("{:02}:{:02}", whole / 60, whole % 60);
}

std::string FreeRideDisplay::finishHintText(int coins) {
  return fmt::format("FINISH RIDE keeps your {} coins.", coins);
}

// Without a gameplay manager this is false, so the free-ride parts are hidden.
bool FreeRideDisplay::isFreeRide() const {
  const Vexa_GameplayManager* race = Vexa_GameplayManager::Instance();
  return race && race->gameType == Vexa_GameplayManager::GameType::FreeRide;
}

void FreeRideDisplay::onEnabled() {
  bool freeRide = isFreeRide();
  showFreeRideParts(freeRide);
  if (freeRide && caption) caption->setText(rideCaption);
  if (freeRide && title) title->setText(rideTitle);
  // The seconds are never below 0, so -1 cannot match and the time label is written again after
  // every enabling.
  shownSeconds_ = shownCoins_ = -1;
  if (freeRide) showFigures();
}

void FreeRideDisplay::onUpdate() {
  if (isFreeRide()) showFigures();
}

void FreeRideDisplay::showFreeRideParts(bool freeRide) {
  // Skips parts that are not set and objects already in the wanted state, so setActive runs only
  // on a real change.
  auto show = [](eng::GameObject* object, bool shown) {
    if (object && object->activeSelf() != shown) object->setActive(shown);
  };
  show(rideTime ? &rideTime->gameObject() : nullptr, freeRide);
  show(finishButton.get(), freeRide);
  show(finishHint ? &finishHint->gameObject() : nullptr, freeRide);
  show(timedRaceOnly.get(), !freeRide);
}

// Both figures change seldom (once a second, once a banked drift), so labels are written
// only on a change.
void FreeRideDisplay::showFigures() {
  const Vexa_GameplayManager* race = Vexa_GameplayManager::Instance();
  if (!race) return;
  // Once the race has finished the label is left alone and keeps the final ride time.
  if (rideTime && !race->raceFinished()) {
    // secondsToStart is below zero once the ride is under way: -65.4 becomes 65 and shows as
    // "01:05". Before the start the figure stays at 0.
    int seconds = int(std::floor(std::max(-race->secondsToStart(), 0.0f)));
    if (seconds != shownSeconds_) rideTime->setText(rideTimeText(float(seconds)));
    shownSeconds_ = seconds;
  }
  const Vexa_PlayerManager* scorer =
      race->currentPlayerCar ? race->currentPlayerCar->gameObject().getComponent<Vexa_PlayerManager>() : nullptr;
  if (finishHint && scorer) {
    // Counts the points still pending as well as the banked coins, using the manager's own sum for
    // a finish.
    int coins = int(Vexa_GameplayManager::coinsForFinish(scorer->currentCoins, scorer->currentDriftPoints));
    if (coins != shownCoins_) finishHint->setText(finishHintText(coins));
    shownCoins_ = coins;
  }
}
