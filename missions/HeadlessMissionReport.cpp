/*
 * Follows a headless mission from frame to frame and prints what a player would have seen. Each
 * update first looks for a shown result panel, then for the time limit, and only then prints the
 * once-a-second figures. Printing an outcome sets reported_, which silences all later updates, and
 * may start the delayed quit.
 */
#include "missions/HeadlessMissionReport.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/PrefsStore.h"
#include "missions/LevelProgress.h"
#include "profile/Vexa_API.h"
#include "race/HeadlessRaceReport.h"
#include "vehicle/VehicleController.h"
#include "vehicle/VehicleManager.h"

#include <fmt/format.h>

#include <cmath>
#include <cstdio>

namespace {
// Unset entries are skipped, and a panel under a switched-off parent does not count as shown.
bool anyShown(const std::vector<eng::Ref<eng::GameObject>>& panels) {
  for (const auto& panel : panels)
    if (panel && panel->activeInHierarchy()) return true;
  return false;
}
}  // namespace

void HeadlessMissionReport::describeFields(eng::FieldList<HeadlessMissionReport>& f) {
  f.add("winPanels", &HeadlessMissionReport::winPanels)
      .add("losePanels", &HeadlessMissionReport::losePanels)
      .add("quitDelay", &HeadlessMissionReport::quitDelay)
      .add("giveUpSeconds", &HeadlessMissionReport::giveUpSeconds);
}

std::string HeadlessMissionReport::outcome() const {
  // A loss shown over a win (the clock running out after the finish) still reads as the loss.
  if (anyShown(losePanels)) return "lost";
  if (anyShown(winPanels)) return "won";
  return "";
}

void HeadlessMissionReport::onUpdate() {
  if (!scene().engine().headless() || reported_) return;
  const double now = scene().engine().time().time();
  // Checked before the time limit, so a win in the very frame the limit is reached is still
  // reported as won.
  if (std::string result = outcome(); !result.empty()) {
    printOutcome(result, now);
    return;
  }
  if (now >= double(giveUpSeconds)) {
    printOutcome("undecided", now);
    return;
  }
  auto second = static_cast<long long>(std::floor(now));
  // At most one line per whole second: frames at 3.1 and 3.9 share second 3, and a jump from 3.9
  // to 6.2 prints once, for 6. Second 0 gets no line, as the last reported second starts at 0.
  if (second <= lastReportedSecond_) return;
  lastReportedSecond_ = second;
  printFigures(now);
}

void HeadlessMissionReport::printFigures(double now) {
  // Looked up for each line, since there may be no active player car.
  veh::VehicleController* car = veh::VehicleManager::activePlayerVehicle();
  std::string speed = car ? fmt::format("{:.0f} km/h", car->speed()) : std::string("no car");
  std::printf("mission: time %.0f s | speed %s\n", now, speed.c_str());
  // Flushed at once so that a reader on a pipe sees the line while the mission still runs.
  std::fflush(stdout);
}

void HeadlessMissionReport::printOutcome(const std::string& result, double now) {
  reported_ = true;
  std::printf("%s\n", fmt::format("mission: {} \"{}\" after {:.1f} s | levels {} | coins {} | diamonds {}", result,
                                   scene().name(), now, eng::activePrefs().getInt(levels::kKey, 0),
                                   Vexa_API::GetCurrency(), Vexa_API::GetDiamond())
                           .c_str());
  std::fflush(stdout);
  // With the flag off the outcome is still printed, but ending the run is left to others.
  if (HeadlessRaceReport::endRunAfterFinish) startRoutine(quitAfterDelay());
}

eng::Routine HeadlessMissionReport::quitAfterDelay() {
  co_await eng::WaitSeconds{quitDelay};
  scene().engine().requestQuit();
}
