#pragma once
// Records the player's race once per physics step, from the start to the finish: where the car
// is, how fast it goes, how its rear tyres slip, what the driver asks of it and what the scorer
// makes of it. The results page's details graph reads it; `--telemetry` writes it as CSV and
// `--telemetry-plot` draws the graph into a PNG once the run is over.
//
// A row is taken after each world step (a routine waiting for the step), so it shows what that
// step produced, at the step's game time counted from the race start. The scorer's figures are
// those of the last frame: it scores per frame, not per step.
//
// The trace of the last race outlives its scene (the run may end in another one), until the
// next race starts or the run state is reset.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "race/DriftLog.h"

#include <glm/glm.hpp>

#include <array>
#include <memory>
#include <string>
#include <vector>

class Vexa_GameplayManager;
class Vexa_PlayerManager;

struct TelemetryRow {
  float time = 0;  // race seconds
  glm::vec3 position{0.0f};
  float speed = 0;            // km/h
  float slipRearLeft = 0;     // degrees, signed: positive when the contact slides to the wheel's right
  float slipRearRight = 0;
  bool drifting = false;      // the car's own drifting flag
  float steer = 0, throttle = 0, brake = 0, handbrake = 0;  // what the driver asks
  float pendingPoints = 0;
  int multiplier = 1;
  float bankedPoints = 0;
};

struct RaceTrace {
  std::vector<TelemetryRow> rows;
  std::vector<DriftRecord> drifts;        // as the scorer's log held them when last looked at
  std::array<float, 3> targets{0, 0, 0};  // the three star targets, lowest first
};

class RaceTelemetry : public eng::Component {
 public:
  // The trace of the race now running or last run; null before any race.
  static std::shared_ptr<const RaceTrace> latest() { return latest_; }
  static void forgetLatest() { latest_.reset(); }

  static const char* csvHeader();
  // One line, without the line break.
  static std::string csvLine(const TelemetryRow& row);
  static void appendCsvLine(std::string& out, const TelemetryRow& row);
  // The value with this many decimals (0 to 3), the same characters as printf's %.Nf and
  // to_chars' fixed form give: ties of the exact value to even, "-0.00" for a small negative.
  static void appendFixed(std::string& out, float value, int decimals);
  // False with the reason when the file cannot be written whole.
  static bool writeCsv(const RaceTrace& trace, const std::string& path, std::string& error);

  const RaceTrace* trace() const { return trace_.get(); }

  void onEnabled() override;
  void onDisabled() override;

 private:
  eng::Routine recordSteps();
  void recordStep(const Vexa_GameplayManager& race);
  void takeDrifts();

  std::shared_ptr<RaceTrace> trace_;
  eng::Ref<Vexa_PlayerManager> scorer_;
  eng::Subscription finished_;
  static inline std::shared_ptr<RaceTrace> latest_;
};
