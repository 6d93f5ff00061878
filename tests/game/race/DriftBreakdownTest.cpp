// The race's drifts as records: what each one says of itself, how each kind of end is told,
// and that the records add up to exactly what the race booked.
#include "RaceFixture.h"

#include "engine/core/Collision.h"
#include "profile/Vexa_API.h"
#include "race/DriftBreakdown.h"

namespace racetest {
namespace {

// A timed race with drifts scripted at 1/64 s a frame (a frame time that adds up exactly).
class DriftRecords : public RaceFixture {
 protected:
  static constexpr float dt = 1.0f / 64.0f;
  void startRace(float seconds) {
    settings["driftPointsMP"] = 400;
    raceManager["targetTime"] = seconds;
    loadRace();
    runUntilStarted(dt);
  }
  void slide(float seconds, float kmh) {
    scorer()->scriptedSpeed = kmh;
    scorer()->scriptedDrifting = true;
    frames(int(seconds * 64.0f + 0.5f), dt);
  }
  void straight(float seconds) {
    scorer()->scriptedDrifting = false;
    frames(int(seconds * 64.0f + 0.5f), dt);
  }
  void knock() {
    eng::Collision c;
    c.relativeVelocity = glm::vec3(20, 0, 0);
    c.layer = engine().layers().indexOf("Barrier");
    eng::ContactPoint contact;
    contact.normal = glm::vec3(1, 0, 0);
    c.contacts.push_back(contact);
    scorer()->onCollision(c);
  }
  const std::vector<DriftRecord>& records() { return scorer()->driftLog.records(); }
};

TEST_F(DriftRecords, ADriftRecordsWhenItBeganHowItSlidAndWhatItPaid) {
  startRace(100);
  straight(1);
  slide(5, 60);
  slide(1, 90);
  straight(3);  // the grace time runs out: banked
  ASSERT_EQ(records().size(), 1u);
  const DriftRecord& r = records()[0];
  EXPECT_EQ(r.end, DriftEnd::Banked);
  EXPECT_NEAR(r.startTime, 1.0f, 0.05f);
  EXPECT_FLOAT_EQ(r.slidSeconds, 6.0f);
  EXPECT_EQ(r.peakSpeed, 90.0f);
  EXPECT_FLOAT_EQ(r.meanSpeed, 65.0f);  // five seconds at 60, one at 90
  EXPECT_NEAR(r.endTime, 1 + 6 + 1.5f, 0.05f);
  EXPECT_EQ(r.points, scorer()->totalDriftPoints);
  EXPECT_EQ(r.pendingPoints, r.points);
  EXPECT_EQ(r.coins, scorer()->currentCoins);
  EXPECT_EQ(r.multiplier, 2);  // 400 points a second from the third second pass 1000 before the slide ends
}

TEST_F(DriftRecords, AShortSlideAndTheRunDownAfterABankLeaveNoRecord) {
  startRace(100);
  slide(2, 60);
  straight(3);
  EXPECT_TRUE(records().empty());
  slide(4, 60);
  straight(1.6f);  // banked, the timer still above 0
  slide(0.5f, 60);  // a new slide from there that never earned
  straight(4);
  ASSERT_EQ(records().size(), 1u);
}

// One race with every kind of end, then the finish: the records are the whole race.
TEST_F(DriftRecords, EveryEndIsToldAndTheRecordsAddUpToTheBookedResult) {
  startRace(40);
  int walletBefore = Vexa_API::GetCurrency();

  slide(4.5f, 60);
  straight(2);  // banked
  slide(4.5f, 60);
  knock();  // thrown away
  straight(1);
  slide(4.5f, 60);
  scorer()->throwDriftAway(DriftEnd::CarReset);
  straight(1);
  slide(4.5f, 60);
  race()->speedLimit = 70;  // a no-drift zone: the same slide no longer scores
  slide(2, 60);
  race()->speedLimit = race()->defSpeedLimit;
  slide(4.5f, 75);  // pending at the finish
  while (!race()->raceFinished()) frames(1, dt);

  std::vector<DriftEnd> ends;
  for (const auto& r : records()) ends.push_back(r.end);
  EXPECT_EQ(ends, (std::vector<DriftEnd>{DriftEnd::Banked, DriftEnd::Collision, DriftEnd::CarReset, DriftEnd::NoDriftZone,
                                         DriftEnd::Finish}));
  for (const auto& r : records()) {
    SCOPED_TRACE(driftEndWord(r.end));
    EXPECT_GT(r.pendingPoints, 0.0f);
    EXPECT_EQ(r.points, r.paid() ? r.pendingPoints : 0.0f);
  }
  const DriftLog& log = scorer()->driftLog;
  EXPECT_EQ(log.totalPoints(), race()->bookedScore());
  EXPECT_EQ(log.totalCoins(), Vexa_API::GetCurrency() - walletBefore);
}

TEST(DriftBreakdownTable, ListsTheDriftsBestFirstWithTheTotal) {
  DriftLog log;
  auto slid = [&log](float at, float kmh) {
    DriftLog::Frame f{at, 1.0f, true, false, kmh, 20.0f, 3.5f, 100.0f, 1};
    log.observe(f);
  };
  slid(1, 50);
  log.banked(3, 120, 12);
  slid(10, 60);
  log.thrownAway(11, 900, 1, DriftEnd::Collision);
  slid(20, 70);
  log.banked(22, 1500, 150);
  auto best = log.bestFirst();
  ASSERT_EQ(best.size(), 3u);
  EXPECT_EQ(best[0].points, 1500.0f);
  EXPECT_EQ(best[1].points, 120.0f);
  EXPECT_EQ(best[2].end, DriftEnd::Collision);

  std::string text = DriftBreakdown::text(log);
  EXPECT_EQ(text.substr(0, text.find('\n')),
            "#  start s  slid s  peak km/h  mean km/h  slip deg  pending  mult  points  coins  ended");
  EXPECT_NE(text.find("1     19.0     1.0         70         70        20     1500    x1    1500    150  banked\n"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("3      9.0     1.0         60         60        20      900    x1       0      0  collision\n"),
            std::string::npos)
      << text;
  EXPECT_EQ(DriftBreakdown::totalLine(log), "1620 points | 162 coins | 3 drifts, 1 thrown away");
}

}  // namespace
}  // namespace racetest
