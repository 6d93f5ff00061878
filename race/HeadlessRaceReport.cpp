/*
 * Prints a race to standard output from two sources: the per-frame update, which reads the race
 * manager and the scorer on the player's car, and two events, a banked drift and the finish. The
 * update gathers the figures that the event handlers print. Those of the drift under way are
 * printed and cleared when it is banked, while the race's sliding grows until the result. Each
 * report is flushed once it is printed, so a reader on a pipe sees it while the run goes on.
 */
#include "race/HeadlessRaceReport.h"

#include "engine/core/Engine.h"
#include "race/DriftBreakdown.h"
#include "race/DriftRounding.h"
#include "race/Vexa_GameplayManager.h"
#include "race/Vexa_PlayerManager.h"
#include "vehicle/VehicleController.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

// The two static switches are not listed, since they hold for the whole program and not for one
// component.
void HeadlessRaceReport::describeFields(eng::FieldList<HeadlessRaceReport>& f) {
  f.add("quitDelay", &HeadlessRaceReport::quitDelay).add("freeRideSeconds", &HeadlessRaceReport::freeRideSeconds);
}

// Tested from the highest target down, so the first match is the most stars, and reaching a target
// exactly earns it. With targets 100, 200 and 300, a score of 200 fails the first test, passes the
// second and returns 2.
int HeadlessRaceReport::starsFor(float score, float target1, float target2, float target3) {
  if (target3 <= score) return 3;
  if (target2 <= score) return 2;
  if (target1 <= score) return 1;
  return 0;
}

void HeadlessRaceReport::onEnabled() {
  if (!scene().engine().headless()) return;
  finished_ = eng::Subscription(Vexa_GameplayManager::OnRaceFinished,
                                [this](float score, float coins, float t1, float t2, float t3, float b1, float b2, float b3) {
                                  printResult(score, coins, t1, t2, t3, b1, b2, b3);
                                });
  banked_ = eng::Subscription(Vexa_PlayerManager::OnDriftScoreAchieved, [this](Vexa_PlayerManager* scorer) {
    if (scorer) printDrift(*scorer);
  });
}

// Both callbacks hold a pointer to this component, so they must end when it is disabled.
void HeadlessRaceReport::onDisabled() {
  finished_.reset();
  banked_.reset();
}

void HeadlessRaceReport::Sliding::add(float kmh, float dt) {
  // The first sample is taken as it is, because the initial 0 would win every comparison. This has
  // to run before seconds grows, which is how the first sample is told apart.
  slowest = seconds > 0 ? std::min(slowest, kmh) : kmh;
  seconds += dt;
  // Weighting by frame time keeps the mean independent of the frame rate: 0.1 s at 100 km/h and
  // 0.3 s at 60 km/h give 28 / 0.4 = 70 km/h.
  kmhSeconds += double(kmh) * dt;
}

// The race's sliding counts every frame the car drifts; a drift's only those the scorer counts
// (at or above the race's minimum speed).
void HeadlessRaceReport::measureSliding(const Vexa_GameplayManager& race) {
  veh::VehicleController* car = race.currentPlayerCar.get();
  Vexa_PlayerManager* scorer = car ? car->gameObject().getComponent<Vexa_PlayerManager>() : nullptr;
  // Frames in which the player does not control the car are not measured at all.
  if (!scorer || !car->canControl) return;
  // A drift thrown away by a knock starts the next one afresh.
  if (scorer->currentDriftPoints <= 0 && scorer->driftingTime <= 0) {
    drift_ = {};
    bestMultiplier_ = 1;
  }
  // The peak is remembered here because the multiplier may have changed by the time the drift is
  // printed.
  bestMultiplier_ = std::max(bestMultiplier_, scorer->currentMP);
  const float kmh = car->speed();
  const float dt = scene().engine().time().deltaTime();
  if (!car->isDrifting()) return;
  race_.add(kmh, dt);
  if (kmh >= race.speedLimit) drift_.add(kmh, dt);
}

void HeadlessRaceReport::timeLaunch(const Vexa_GameplayManager& race) {
  const double now = scene().engine().time().time();
  // A negative value means not yet set. onUpdate calls this only once the race has started, so the
  // first call marks the start.
  if (startedAt_ < 0) startedAt_ = now;
  veh::VehicleController* car = race.currentPlayerCar.get();
  // Speed is looked at once a frame, so the time told is that of the first frame seen at 100 km/h
  // or more, up to one frame late.
  if (launchTold_ || !car || car->speed() < 100.0f) return;
  launchTold_ = true;
  std::printf("%s\n", fmt::format("launch: 0-100 km/h in {:.2f} s", now - startedAt_).c_str());
  std::fflush(stdout);
}

// The drift's points are the growth of the scorer's total since the last banked drift: a total
// going from 1200 to 1500 prints 300. This needs the scorer to add the drift to its total before
// it raises the event. The multiplier is compared once more with the current one, in case it rose
// after the last update.
void HeadlessRaceReport::printDrift(const Vexa_PlayerManager& scorer) {
  std::printf("%s\n", fmt::format("drift: {:.0f} points | x{} | slid {:.1f} s | mean {:.0f} km/h | slowest {:.0f} km/h",
                                  scorer.totalDriftPoints - bankedBefore_,
                                  std::max(bestMultiplier_, scorer.currentMP), drift_.seconds, drift_.meanKmh(),
                                  drift_.slowest)
                          .c_str());
  std::fflush(stdout);
  // Moved up only after printing, which still needs the old total.
  bankedBefore_ = scorer.totalDriftPoints;
  drift_ = {};
  bestMultiplier_ = 1;
}

void HeadlessRaceReport::onUpdate() {
  if (!scene().engine().headless()) return;
  Vexa_GameplayManager* race = Vexa_GameplayManager::Instance();
  if (!race || !race->raceStarted) return;
  leaveFreeRideWhenDue(*race);
  measureSliding(*race);
  timeLaunch(*race);
  // At most one line for each whole second, and none before second 1. A long frame that jumps from
  // 4.9 to 7.1 prints a single line, and the seconds between are not made up.
  auto second = static_cast<long long>(std::floor(scene().engine().time().time()));
  if (second <= lastReportedSecond_) return;
  lastReportedSecond_ = second;
  std::printf("%s\n", figuresLine(*race).c_str());
  std::fflush(stdout);
}

std::string HeadlessRaceReport::figuresLine(const Vexa_GameplayManager& race) const {
  veh::VehicleController* car = race.currentPlayerCar.get();
  Vexa_PlayerManager* scorer = car ? car->gameObject().getComponent<Vexa_PlayerManager>() : nullptr;
  // A timer below zero marks a race without a clock.
  std::string timeLeft = race.currentTimer < 0 ? std::string("free") : fmt::format("{:.1f}", race.currentTimer);
  if (!scorer) return fmt::format("race: time left {} | no scorer on the car", timeLeft);
  // A scorer can only have come from the car, so car is set from here on.
  return fmt::format("race: time left {} | speed {:.0f} km/h | drifting {} | pending {:.0f} x{} | total {:.0f} | coins {}",
                     timeLeft, car->speed(), car->isDrifting() ? "yes" : "no", scorer->currentDriftPoints,
                     scorer->currentMP, scorer->totalDriftPoints, scorer->currentCoins);
}

void HeadlessRaceReport::printResult(float score, float coins, float t1, float t2, float t3, float b1, float b2, float b3) {
  // The score in full, so that what was booked can be checked against it. A result that could
  // not be stored announces no coins: none were paid.
  const Vexa_GameplayManager* race = Vexa_GameplayManager::Instance();
  // Without a race manager there is no failure to report, so the coins are printed. The test for a
  // missing manager comes first because the other branch reads the failure from it.
  std::string booked = !race || race->resultSaved()
                           ? fmt::format("coins {}", drift::roundTowardZero(coins))
                           : fmt::format("NOT SAVED, {}: no coins paid, nothing booked", race->saveFailure());
  std::printf("%s\n", fmt::format("result: score {} | {} | stars {} of 3 (targets {}, {}, {}) | best scores {}, {}, {}",
                                   score, booked, starsFor(score, t1, t2, t3), t1, t2, t3, b1, b2, b3)
                           .c_str());
  std::printf("%s\n", fmt::format("sliding: {:.1f} s in all | mean {:.1f} km/h", race_.seconds, race_.meanKmh()).c_str());
  printBreakdown();
  if (Vexa_GameplayManager* race = Vexa_GameplayManager::Instance()) {
    veh::VehicleController* car = race->currentPlayerCar.get();
    if (car && car->isStabilityBroken()) std::printf("ended early: the car lost a wheel in a crash\n");
  }
  std::fflush(stdout);
  if (endRunAfterFinish) startRoutine(quitAfterDelay());
}

// The table the results page's details panel shows, for a run nobody watches.
void HeadlessRaceReport::printBreakdown() {
  const Vexa_GameplayManager* race = Vexa_GameplayManager::Instance();
  veh::VehicleController* car = race ? race->currentPlayerCar.get() : nullptr;
  Vexa_PlayerManager* scorer = car ? car->gameObject().getComponent<Vexa_PlayerManager>() : nullptr;
  if (!scorer) return;
  // Nothing is added after the table, so its text must bring its own last line break for the total
  // to start on a new line.
  std::printf("drifts, best first:\n%s", DriftBreakdown::text(scorer->driftLog).c_str());
  std::printf("drifts total: %s\n", DriftBreakdown::totalLine(scorer->driftLog).c_str());
}

// The time runs from the first frame this sees the free ride started, so waiting before the start
// does not count.
void HeadlessRaceReport::leaveFreeRideWhenDue(const Vexa_GameplayManager& race) {
  if (race.gameType != Vexa_GameplayManager::GameType::FreeRide || !endFreeRide || leftFreeRide_) return;
  const double now = scene().engine().time().time();
  if (freeRideStartedAt_ < 0) freeRideStartedAt_ = now;
  if (now - freeRideStartedAt_ < double(freeRideSeconds)) return;
  // Set before the quit is requested, so any further frames neither print the line nor ask again.
  leftFreeRide_ = true;
  std::printf("%s\n", fmt::format("free ride: left after {:.0f} s of driving; a free ride books nothing (--seconds sets "
                                   "how long a headless run lasts)",
                                   now - freeRideStartedAt_)
                           .c_str());
  std::fflush(stdout);
  scene().engine().requestQuit();
}

// A routine, so the game keeps running frames between the result and the quit.
eng::Routine HeadlessRaceReport::quitAfterDelay() {
  co_await eng::WaitSeconds{quitDelay};
  scene().engine().requestQuit();
}
