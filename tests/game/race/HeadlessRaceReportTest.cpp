/*
 * Runs a two-second race with a HeadlessRaceReport in the scene and checks what it prints and
 * whether it asks the engine to quit. The banked score is written straight into the scorer, so the
 * stars follow from the targets alone.
 */
#include "RaceFixture.h"

#include "race/HeadlessRaceReport.h"

namespace racetest {
namespace {

class HeadlessReport : public RaceFixture {
 protected:
  void SetUp() override {
    // Has to come first: it assigns raceManager as a whole and would wipe the targets.
    RaceFixture::SetUp();
    raceManager["targetTime"] = 2;
    raceManager["targetScore1"] = 100;
    raceManager["targetScore2"] = 200;
    raceManager["targetScore3"] = 400;
  }
  // Runs the race to its end with the given banked score; returns what was printed.
  std::string raceWithScore(float score) {
    nlohmann::json objects = {{"name", "Report"}, {"components", {{{"type", "HeadlessRaceReport"}}}}};
    extraObjects.push_back(objects);
    loadRace();
    runUntilStarted();
    // The scorer exists only once the car has spawned.
    scorer()->totalDriftPoints = score;
    testing::internal::CaptureStdout();
    frames(60 * 4);  // two seconds of race, then the quit delay
    return testing::internal::GetCapturedStdout();
  }
};

TEST_F(HeadlessReport, PrintsTheFiguresEachSecondAndTheResultThenEndsTheRun) {
  // 200 meets the second target exactly and misses 400, hence two stars.
  std::string out = raceWithScore(200);
  EXPECT_NE(out.find("race: time left 1.0"), std::string::npos) << out;
  EXPECT_NE(out.find("result: score 200 | coins 0 | stars 2 of 3 (targets 100, 200, 400) | best scores 200, 0, 0"),
            std::string::npos)
      << out;
  EXPECT_TRUE(engine().quitRequested());
}

TEST_F(HeadlessReport, LeavesTheRunGoingWhenAScriptDrivesIt) {
  // The flag is static, so it can be set before the scene creates the component.
  HeadlessRaceReport::endRunAfterFinish = false;
  std::string out = raceWithScore(50);
  EXPECT_NE(out.find("stars 0 of 3"), std::string::npos) << out;
  EXPECT_FALSE(engine().quitRequested());
}

}  // namespace
}  // namespace racetest
