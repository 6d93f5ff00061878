#include "race/RaceTelemetry.h"

#include "engine/core/Engine.h"
#include "race/Vexa_GameplayManager.h"
#include "race/Vexa_PlayerManager.h"
#include "vehicle/VehicleController.h"
#include "vehicle/WheelCollider.h"

#include <fmt/format.h>

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <charconv>
#include <cstdio>
#include <cstring>

namespace {

constexpr float kDegreesPerRadian = 57.2957795f;

// A car without this wheel records 0. A slip of 0.1 radians becomes about 5.73 degrees.
float slipDegrees(const eng::Ref<veh::WheelCollider>& wheel) {
  return wheel ? wheel->sidewaysSlip() * kDegreesPerRadian : 0.0f;
}

}  // namespace

// Each enabling starts a fresh trace, but readers keep seeing the previous one until the first row
// of the new race is recorded.
void RaceTelemetry::onEnabled() {
  trace_ = std::make_shared<RaceTrace>();
  finished_ = eng::Subscription(Vexa_GameplayManager::OnRaceFinished,
                                [this](float, float, float, float, float, float, float, float) { takeDrifts(); });
  startRoutine(recordSteps());
}

// Takes the drifts once more for a race that ends without a finish event, then drops the
// subscription, whose handler uses this object.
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
  // The first row is also the moment to copy the targets and publish the trace. A countdown race
  // has a known length, so its rows are reserved up front, with a few to spare.
  if (trace_->rows.empty()) {
    trace_->targets = {race.targetScore1, race.targetScore2, race.targetScore3};
    if (race.gameType == Vexa_GameplayManager::GameType::CountDown)
      trace_->rows.reserve(std::size_t(race.targetTime / eng::Time::kFixedDeltaTime) + 8);
    latest_ = trace_;
  }
  const eng::Time& time = scene().engine().time();
  // The frame time plus secondsToStart is the moment of the start. At frame time 12.00 with
  // secondsToStart at -2.00 the race began at 10.00, so a step at 11.98 is stamped 1.98.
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
  // Looked up once per car: a step's row must cost next to nothing against the step.
  if (!scorer_ || &scorer_->gameObject() != &car->gameObject())
    scorer_.reset(car->gameObject().getComponent<Vexa_PlayerManager>());
  if (const Vexa_PlayerManager* scorer = scorer_.get()) {
    row.pendingPoints = scorer->currentDriftPoints;
    row.multiplier = scorer->currentMP;
    row.bankedPoints = scorer->totalDriftPoints;
    // Kept current as drifts end, for a run that stops before the finish.
    if (scorer->driftLog.records().size() != trace_->drifts.size()) trace_->drifts = scorer->driftLog.records();
  }
}

// Copies the log whatever its length. Without a manager, car or scorer the drifts already in the
// trace stay, which matters when the scene is being torn down.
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

std::string RaceTelemetry::csvLine(const TelemetryRow& row) {
  std::string line;
  appendCsvLine(line, row);
  return line;
}

// Scaled to whole units of the last decimal and written as an integer: a race has tens of
// thousands of figures, and even to_chars' fixed form costs several times as much. The scaling
// is exact (a float's 24 bits times at most 10 bits fit a double), so the rounding sees the
// value itself, as printf's does.
void RaceTelemetry::appendFixed(std::string& out, float value, int decimals) {
  static constexpr std::uint64_t kPowers[] = {1, 10, 100, 1000};
  char buffer[48];
  double magnitude = std::fabs(double(value)) * double(kPowers[decimals]);
  if (!(magnitude < 1e15)) {  // NaN, infinities and figures no race has
    auto written = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
    out.append(buffer, written.ptr);
    return;
  }
  double whole = std::floor(magnitude);
  double fraction = magnitude - whole;
  std::uint64_t units = std::uint64_t(whole);
  if (fraction > 0.5 || (fraction == 0.5 && (units & 1) != 0)) ++units;
  // Composed in the buffer and appended once: a string's append is dearer than the digits.
  char* end = buffer;
  if (std::signbit(value)) *end++ = '-';
  std::uint64_t power = kPowers[decimals];
  end = std::to_chars(end, buffer + sizeof buffer, units / power).ptr;
  if (decimals > 0) {
    *end++ = '.';
    std::uint64_t decimalsPart = units % power;
    for (int i = decimals - 1; i >= 0; --i) {
      end[i] = char('0' + decimalsPart % 10);
      decimalsPart /= 10;
    }
    end += decimals;
  }
  out.append(buffer, end);
}

void RaceTelemetry::appendCsvLine(std::string& out, const TelemetryRow& r) {
  auto put = [&](float value, int decimals, bool last = false) {
    appendFixed(out, value, decimals);
    if (!last) out += ',';
  };
  auto putInt = [&](int value) {
    char buffer[16];
    auto written = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, written.ptr);
    out += ',';
  };
  put(r.time, 2);
  put(r.position.x, 3);
  put(r.position.y, 3);
  put(r.position.z, 3);
  put(r.speed, 2);
  put(r.slipRearLeft, 2);
  put(r.slipRearRight, 2);
  putInt(r.drifting ? 1 : 0);
  put(r.steer, 3);
  put(r.throttle, 3);
  put(r.brake, 3);
  put(r.handbrake, 3);
  put(r.pendingPoints, 2);
  putInt(r.multiplier);
  put(r.bankedPoints, 2, true);
}

bool RaceTelemetry::writeCsv(const RaceTrace& trace, const std::string& path, std::string& error) {
  std::string text = csvHeader();
  text += '\n';
  text.reserve(trace.rows.size() * 96 + text.size());
  for (const TelemetryRow& row : trace.rows) {
    appendCsvLine(text, row);
    text += '\n';
  }
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) {
    error = fmt::format("cannot create {}: {}", path, std::strerror(errno));
    return false;
  }
  // The error number is saved before fclose, which may change it. Closing can fail as well, since
  // buffered data may only reach the disk then, so a failed close also counts as a failed write.
  bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
  int writeErrno = errno;
  if (std::fclose(file) != 0 && written) {
    written = false;
    writeErrno = errno;
  }
  if (!written) error = fmt::format("cannot write {}: {}", path, std::strerror(writeErrno));
  return written;
}
