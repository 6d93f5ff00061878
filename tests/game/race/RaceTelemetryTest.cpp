// The shipped day race driven by the autopilot, start to finish: its telemetry comes at the
// physics rate with every figure in bounds, it writes back as CSV, and its drift records add up
// to what the race booked.
#include "TestFiles.h"
#include "game/GameFixture.h"

#include "profile/Vexa_API.h"
#include "race/HeadlessRaceReport.h"
#include "race/RaceTelemetry.h"
#include "race/Vexa_GameplayManager.h"
#include "race/Vexa_PlayerManager.h"
#include "vehicle/Autopilot.h"
#include "vehicle/VehicleController.h"

#include <cmath>
#include <charconv>
#include <cstdio>
#include <fstream>
#include <limits>
#include <set>
#include <sstream>

using namespace gametest;

namespace {

// Shared setup for the three race tests: each calls runWholeRace first, then checks what the
// finished race left behind. The helpers read live state rather than copies. scorer() goes through
// race() and its current car without a null check, so call it only once a race exists.
class AutopilotDayRace : public GameTest {
 protected:
  void runWholeRace() {
    veh::Autopilot::setGlobalEnabled(true);
    // Read before the scene loads, so a later balance minus this one covers the whole race.
    walletBefore = Vexa_API::GetCurrency();
    loadScene("DayTrack");
    for (auto* report : engine().scene().findAllActive<HeadlessRaceReport>()) report->setEnabled(false);
    // Stops at the finish or after 12,000 frames, so a race that never ends fails the assertion
    // below instead of hanging the run.
    for (int i = 0; i < 60 * 200 && !(race() && race()->raceFinished()); ++i) frames(1);
    ASSERT_TRUE(race() && race()->raceFinished());
  }
  Vexa_GameplayManager* race() { return Vexa_GameplayManager::Instance(); }
  Vexa_PlayerManager* scorer() {
    return race()->currentPlayerCar->gameObject().getComponent<Vexa_PlayerManager>();
  }
  int walletBefore = 0;
};

TEST_F(AutopilotDayRace, TelemetryHasARowEachPhysicsStepWithEveryFigureInBounds) {
  runWholeRace();
  auto trace = RaceTelemetry::latest();
  ASSERT_NE(trace, nullptr);
  const auto& rows = trace->rows;
  // The race's 100 seconds at 50 steps a second, give or take the step the race starts and ends in.
  ASSERT_NEAR(double(rows.size()), race()->targetTime / 0.02, 2.0);
  // The first row may come up to one 0.02 s step after the start; the extra 0.001 absorbs float
  // rounding.
  EXPECT_NEAR(rows.front().time, 0.0f, 0.021f);
  const float maxSpeed = race()->currentPlayerCar->maxSpeed;
  const std::set<int> multipliers{1, 2, 3, 4, 5, 10};
  float banked = 0;
  int drifting = 0;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const TelemetryRow& r = rows[i];
    SCOPED_TRACE(testing::Message() << "row " << i << " at " << r.time << " s");
    // Row 0 has no predecessor to measure a step from.
    if (i > 0) {
      ASSERT_NEAR(r.time - rows[i - 1].time, 0.02f, 1e-3f);
    }
    ASSERT_TRUE(std::isfinite(r.position.x) && std::isfinite(r.position.y) && std::isfinite(r.position.z));
    ASSERT_GE(r.speed, 0.0f);
    ASSERT_LE(r.speed, maxSpeed + 1.0f);
    ASSERT_LE(std::abs(r.slipRearLeft), 90.0f);
    ASSERT_LE(std::abs(r.slipRearRight), 90.0f);
    ASSERT_GE(r.steer, -1.0f);
    ASSERT_LE(r.steer, 1.0f);
    for (float pedal : {r.throttle, r.brake, r.handbrake}) {
      ASSERT_GE(pedal, 0.0f);
      ASSERT_LE(pedal, 1.0f);
    }
    ASSERT_GE(r.pendingPoints, 0.0f);
    ASSERT_TRUE(multipliers.count(r.multiplier));
    // Compared with the previous row's total, so this has to run before banked is updated.
    ASSERT_GE(r.bankedPoints, banked) << "banked points never go back";
    banked = r.bankedPoints;
    drifting += r.drifting;
  }
  // Counted over the whole race, not in one stretch: 500 rows of 0.02 s are 10 s of sliding.
  EXPECT_GT(drifting, 500) << "the autopilot slides for seconds on end";
  // Exact equality: the last row must already include the points of the last drift booked.
  EXPECT_EQ(rows.back().bankedPoints, scorer()->totalDriftPoints);
  EXPECT_EQ(trace->targets[2], race()->targetScore3);
}

TEST_F(AutopilotDayRace, TheDriftRecordsAddUpToTheBookedScoreAndCoinsExactly) {
  runWholeRace();
  const DriftLog& log = scorer()->driftLog;
  // Without this floor an empty log could match a score of zero and no coins, and the sums would
  // prove nothing.
  ASSERT_GE(log.records().size(), 5u);
  EXPECT_EQ(log.totalPoints(), race()->bookedScore());
  EXPECT_EQ(log.totalCoins(), Vexa_API::GetCurrency() - walletBefore);
  for (const DriftRecord& r : log.records()) {
    EXPECT_LE(r.startTime, r.endTime);
    // One physics step of slack: a drift from 10.0 to 12.0 s may count up to 2.02 slid seconds.
    EXPECT_LE(r.slidSeconds, r.endTime - r.startTime + 0.02f);
    EXPECT_LE(r.meanSpeed, r.peakSpeed);
    EXPECT_GT(r.meanSlipAngle, 0.0f);
  }
  // What the graph shades is what the scorer kept.
  EXPECT_EQ(RaceTelemetry::latest()->drifts.size(), log.records().size());
}

TEST_F(AutopilotDayRace, TheCsvHasAHeaderAndOneLinePerRowAndAnUnwritablePathSaysSo) {
  runWholeRace();
  auto trace = RaceTelemetry::latest();
  auto folder = testfiles::freshTestFolder("telemetry");
  std::string path = (folder / "race.csv").string(), error;
  ASSERT_TRUE(RaceTelemetry::writeCsv(*trace, path, error)) << error;
  std::ifstream in(path);
  std::string line;
  std::getline(in, line);
  EXPECT_EQ(line, RaceTelemetry::csvHeader());
  // Counted here because the loop below reuses line. It holds the header's commas, one fewer than
  // its columns.
  std::size_t lines = 0, columns = std::count(line.begin(), line.end(), ',');
  while (std::getline(in, line)) {
    ASSERT_EQ(std::size_t(std::count(line.begin(), line.end(), ',')), columns) << line;
    ++lines;
  }
  EXPECT_EQ(lines, trace->rows.size());

  // The folder is fresh and "missing" was never made in it, so the writer has to report the
  // failure and name the path.
  EXPECT_FALSE(RaceTelemetry::writeCsv(*trace, (folder / "missing" / "race.csv").string(), error));
  EXPECT_NE(error.find("missing/race.csv"), std::string::npos) << error;
  std::filesystem::remove_all(folder);
}

// The CSV's figures must read exactly as printf's %.Nf wrote them: ties, signs of values that
// round to nothing, the limits of a float and a sweep of binary fractions (every tie there is).
TEST(TelemetryCsvFigures, ReadAsPrintfWritesThem) {
  // Exact ties go to the even digit: 0.125 at two decimals gives 0.12, 0.375 gives 0.38, and 2.5
  // at none gives 2. By contrast 1.005f is stored just below 1.005, so it is no tie and gives
  // 1.00.
  std::vector<float> values = {0.0f, -0.0f, 0.125f, -0.125f, 0.375f, 0.0625f, 2.5f, 3.5f, -2.5f, 0.0005f, -0.004f,
                               -0.005f, 1.0005f, 999.9995f, 0.1f, 0.7f, 1.005f, 123456.789f, 16777215.0f, 1e7f,
                               -1e-8f, 5e14f, 2e15f, 1e30f, std::numeric_limits<float>::max(),
                               std::numeric_limits<float>::denorm_min(), -std::numeric_limits<float>::infinity(),
                               std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN()};
  // Dividing by 4096 is exact in a float, and the odd step 7 reaches every 4096th fraction. At
  // three decimals a tie is an odd number of sixteenths, such as 0.0625, so all are met.
  for (int k = -400000; k <= 400000; k += 7) values.push_back(float(k) / 4096.0f);
  // Hundredths from -99.99 to 99.99, which mostly land slightly off the decimal value.
  for (int k = 1; k < 20000; ++k) values.push_back(float(k) * 0.01f - 100.0f);
  for (float value : values)
    for (int decimals = 0; decimals <= 3; ++decimals) {
      SCOPED_TRACE(testing::Message() << value << " with " << decimals << " decimals");
      std::string ours;
      RaceTelemetry::appendFixed(ours, value, decimals);
      // Ample room: the largest float has 39 digits before the point.
      char printed[512];
      std::snprintf(printed, sizeof printed, "%.*f", decimals, double(value));
      char charconv[512];
      auto end = std::to_chars(charconv, charconv + sizeof charconv, value, std::chars_format::fixed, decimals).ptr;
      // How printf spells a NaN, sign included, is up to the C library, so NaN is held only to
      // std::to_chars.
      if (!std::isnan(value)) {
        ASSERT_EQ(ours, printed);
      }
      // std::to_chars writes no terminating zero, so the text is bounded by the end pointer it
      // returned.
      ASSERT_EQ(ours, std::string(charconv, end));
    }
}

}  // namespace
