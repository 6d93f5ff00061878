#include "race/RaceTelemetry.h"

#include "engine/core/Engine.h"
#include "race/Vexa_GameplayManager.h"
#include "race/Vexa_PlayerManager.h"
#include "vehicle/VehicleController.h"
#include "vehicle/WheelCollider.h"

#include <fmt/format.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

constexpr float kDegreesPerRadian = 57.2957795f;

float slipDegrees(const eng::Ref<veh::WheelCollider>& wheel) {
  return wheel ? wheel->sidewaysSlip() * kDegreesPerRadian : 0.0f;
}

}  // namespace

void RaceTelemetry::onEnabled() {
  trace_ = std::make_shared<RaceTrace>();
  finished_ = eng::Subscription(Vexa_GameplayManager::OnRaceFinished,
                                [this](float, float, float, float, float, float, float, float) { takeDrifts(); });
  startRoutine(recordSteps());
}

void RaceTelemetry::onDisabled() {
  takeDrifts();
  finished_.reset();
}

eng::Routine RaceTelemetry::recordSteps() {
  for (;;) {
    co_await eng::WaitPhysicsStep{};
    const Vexa_GameplayManager* race = Vexa_GameplayManager::Instance();
    if (race && race->raceStarted) recordStep(*race);
  }
}

void RaceTelemetry::recordStep(const Vexa_GameplayManager& race) {
  veh::VehicleController* car = race.currentPlayerCar.get();
  if (!car) return;
  if (trace_->rows.empty()) {
    trace_->targets = {race.targetScore1, race.targetScore2, race.targetScore3};
    latest_ = trace_;
  }
  const eng::Time& time = scene().engine().time();
  TelemetryRow& row = trace_->rows.emplace_back();
  // The step's own clock: secondsToStart is measured against the frame's.
  row.time = float(time.fixedTime() - (time.time() + double(race.secondsToStart())));
  row.position = car->gameObject().position();
  row.speed = car->speed();
  row.slipRearLeft = slipDegrees(car->rearLeftWheel);
  row.slipRearRight = slipDegrees(car->rearRightWheel);
  row.drifting = car->isDrifting();
  row.steer = car->input.steer;
  row.throttle = car->input.throttle;
  row.brake = car->input.brake;
  row.handbrake = car->input.handbrake;
  if (const auto* scorer = car->gameObject().getComponent<Vexa_PlayerManager>()) {
    row.pendingPoints = scorer->currentDriftPoints;
    row.multiplier = scorer->currentMP;
    row.bankedPoints = scorer->totalDriftPoints;
  }
}

void RaceTelemetry::takeDrifts() {
  const Vexa_GameplayManager* race = Vexa_GameplayManager::Instance();
  veh::VehicleController* car = race ? race->currentPlayerCar.get() : nullptr;
  const auto* scorer = car ? car->gameObject().getComponent<Vexa_PlayerManager>() : nullptr;
  if (trace_ && scorer) trace_->drifts = scorer->driftLog.records();
}

const char* RaceTelemetry::csvHeader() {
  return "time_s,x_m,y_m,z_m,speed_kmh,slip_rear_left_deg,slip_rear_right_deg,drifting,steer,throttle,brake,handbrake,"
         "pending_points,multiplier,banked_points";
}

std::string RaceTelemetry::csvLine(const TelemetryRow& r) {
  return fmt::format("{:.2f},{:.3f},{:.3f},{:.3f},{:.2f},{:.2f},{:.2f},{},{:.3f},{:.3f},{:.3f},{:.3f},{:.2f},{},{:.2f}", r.time,
                     r.position.x, r.position.y, r.position.z, r.speed, r.slipRearLeft, r.slipRearRight,
                     r.drifting ? 1 : 0, r.steer, r.throttle, r.brake, r.handbrake, r.pendingPoints, r.multiplier,
                     r.bankedPoints);
}

bool RaceTelemetry::writeCsv(const RaceTrace& trace, const std::string& path, std::string& error) {
  std::string text = csvHeader();
  text += '\n';
  text.reserve(trace.rows.size() * 96 + text.size());
  for (const TelemetryRow& row : trace.rows) {
    text += csvLine(row);
    text += '\n';
  }
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) {
    error = fmt::format("cannot create {}: {}", path, std::strerror(errno));
    return false;
  }
  bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
  int writeErrno = errno;
  if (std::fclose(file) != 0 && written) {
    written = false;
    writeErrno = errno;
  }
  if (!written) error = fmt::format("cannot write {}: {}", path, std::strerror(writeErrno));
  return written;
}
