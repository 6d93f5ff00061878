/*
 * Pins down how a drift turns into points, multiplier and coins by scripting the car's speed and
 * drifting flag and counting frames. A typical case calls startRace, then alternates drift and
 * straight, which set the scorer's flag and run frames, and reads the scorer's figures afterwards.
 * Free ride keeps the race clock from ending a long drift. The scorer's timer carries the logic:
 * it climbs while the car drifts, falls at the same pace otherwise, lets points flow from the
 * drift time on and causes the banking once it drops below that time.
 */
#include "RaceFixture.h"

namespace racetest {
namespace {

// A race under way with the scorer's drift scripted frame by frame at 1/64 s, a frame time
// that adds up without rounding so that thresholds fall on known frames.
class DriftScoring : public RaceFixture {
 protected:
  static constexpr float dt = 1.0f / 64.0f;
  void startRace() {
    raceManager["gameType"] = "FreeRide";
    loadRace();
    runUntilStarted(dt);
    banked = 0;
    // Held in a member so that it outlasts this function and counts bankings for the whole case.
    subscription = eng::Subscription(Vexa_PlayerManager::OnDriftScoreAchieved, [this](Vexa_PlayerManager* player) {
      ++banked;
      bankedBy = player;
    });
  }
  // Rounds to the nearest whole frame, so 3 s less one dt runs 191 frames. The default speed lies
  // above the 35 km/h minimum.
  void drift(float seconds, float kmh = 60.0f) {
    scorer()->scriptedSpeed = kmh;
    scorer()->scriptedDrifting = true;
    frames(int(seconds * 64.0f + 0.5f), dt);
  }
  void straight(int frameCount) {
    scorer()->scriptedDrifting = false;
    frames(frameCount, dt);
  }

  int banked = 0;
  Vexa_PlayerManager* bankedBy = nullptr;
  eng::Subscription subscription;
};

TEST_F(DriftScoring, TheFirstDriftSecondsEarnNothingThenPointsFlowPerSecond) {
  startRace();
  drift(3.0f - dt);
  EXPECT_EQ(scorer()->currentDriftPoints, 0.0f);
  drift(2.0f + dt);
  // From the frame the timer reaches 3 s on: 129 frames of 1/64 s at 1 point per second.
  EXPECT_FLOAT_EQ(scorer()->currentDriftPoints, 129.0f / 64.0f);
  EXPECT_EQ(banked, 0);
}

TEST_F(DriftScoring, AShortSlideBanksNothingAndItsTimerRunsBackToZero) {
  startRace();
  drift(2.0f);
  // The timer needs 128 frames to fall from 2 s; the rest show that it stops at 0 instead of going
  // negative.
  straight(200);
  EXPECT_EQ(scorer()->driftingTime, 0.0f);
  EXPECT_EQ(scorer()->totalDriftPoints, 0.0f);
  EXPECT_EQ(banked, 0);
}

TEST_F(DriftScoring, ADriftSurvivesTheGraceTimeAndIsBankedWhenTheTimerFallsBelowTheDriftTime) {
  // At 400 points a second the first 1000 points take 2.5 s beyond the drift time, so ten seconds
  // are enough to raise the multiplier.
  settings["driftPointsMP"] = 400;
  startRace();
  drift(10.0f);
  EXPECT_EQ(scorer()->driftingTime, 4.5f);  // saturated 1.5 s above the drift time
  ASSERT_GE(scorer()->currentMP, 2);

  // Taken up again within the grace time, it is the same drift.
  float before = scorer()->currentDriftPoints;
  straight(64);
  EXPECT_EQ(scorer()->currentDriftPoints, before);
  drift(1.0f);
  EXPECT_GT(scorer()->currentDriftPoints, before);
  EXPECT_EQ(banked, 0);

  // The timer is already at its cap, so this adds points but no grace: 1.5 s, or 96 frames, still
  // separate it from the drift time.
  drift(2.0f);
  float pending = scorer()->currentDriftPoints;
  straight(96);  // the timer is back at exactly 3 s: still the drift
  EXPECT_EQ(banked, 0);
  EXPECT_EQ(scorer()->currentDriftPoints, pending);
  straight(1);
  EXPECT_EQ(banked, 1);
  EXPECT_EQ(bankedBy, scorer());
  EXPECT_EQ(scorer()->totalDriftPoints, pending);
  EXPECT_EQ(scorer()->currentDriftPoints, 0.0f);
  EXPECT_EQ(scorer()->currentCoins, int(std::nearbyint(double(pending / 10.0f))));
  EXPECT_EQ(scorer()->currentMP, 1);
}

TEST_F(DriftScoring, BankedCoinsAreATenthOfThePointsWithHalvesToEven) {
  startRace();
  const std::pair<float, int> cases[] = {{25, 2}, {35, 4}, {14, 1}, {15, 2}, {5, 0}, {26, 3}};
  int coins = 0;
  float total = 0;
  for (auto [points, expectedCoins] : cases) {
    SCOPED_TRACE(points);
    // Points set by hand with the timer at 0 stand for a drift just over, so one straight frame
    // banks them: 25 makes 2.5 coins and pays 2, 35 makes 3.5 and pays 4.
    scorer()->currentDriftPoints = points;
    scorer()->driftingTime = 0;
    straight(1);
    coins += expectedCoins;
    total += points;
    EXPECT_EQ(scorer()->currentCoins, coins);
    EXPECT_EQ(scorer()->totalDriftPoints, total);
  }
  EXPECT_EQ(banked, 6);
}

TEST_F(DriftScoring, AGrowingDriftStepsItsMultiplierAtTheListedBandsOnly) {
  settings["driftPointsMP"] = 2000;
  startRace();
  drift(3.0f);
  scorer()->scriptedDrifting = true;
  auto expectedFor = [](float points) {
    if (points >= 20000) return 10;
    if (points >= 10000) return 5;
    if (points >= 5000) return 4;
    if (points >= 3000) return 3;
    if (points >= 1000) return 2;
    return 1;
  };
  std::vector<int> seen;
  // A frame earns 31.25 points at multiplier 1 and 312.5 at 10; stopping at 26000 takes the drift
  // well into the last band.
  while (scorer()->currentDriftPoints < 26000) {
    int multiplier = scorer()->currentMP;
    float points = scorer()->currentDriftPoints;
    frames(1, dt);
    // Points flow at the base rate times the multiplier the drift had when the frame began.
    EXPECT_FLOAT_EQ(scorer()->currentDriftPoints - points, dt * 2000.0f * float(multiplier));
    EXPECT_EQ(scorer()->currentMP, expectedFor(scorer()->currentDriftPoints)) << scorer()->currentDriftPoints;
    if (seen.empty() || seen.back() != scorer()->currentMP) seen.push_back(scorer()->currentMP);
  }
  EXPECT_EQ(seen, (std::vector<int>{1, 2, 3, 4, 5, 10}));
}

TEST_F(DriftScoring, MultiplierTableKeepsTheValueBetweenListedBands) {
  // The previous multiplier matters only where no band is listed: 2999 points keep a 7, while 3000
  // points turn a 2 into 3 whatever came before.
  const struct {
    float points;
    int previous, expected;
  } cases[] = {{0, 5, 1},       {999.9f, 3, 1},  {1000, 1, 2},   {2999, 7, 7},    {3000, 2, 3},    {4999, 3, 3},
               {5000, 3, 4},    {9999, 4, 4},    {10000, 4, 5},  {19999, 5, 5},   {20000, 5, 10},  {25000, 10, 10}};
  for (auto c : cases) EXPECT_EQ(Vexa_PlayerManager::multiplierFor(c.points, c.previous), c.expected) << c.points;
}

TEST_F(DriftScoring, OnlyADriftAtTheMinimumSpeedOrAboveScores) {
  startRace();
  drift(4.0f, 35.0f);
  EXPECT_GT(scorer()->currentDriftPoints, 0.0f) << "exactly the scene's minimum";
  // The timer falls from 4 s to 0.875 s here, which banks the first drift. The remainder runs out
  // during the slow slide, since a slide below the minimum counts as not drifting.
  straight(200);
  drift(4.0f, 34.9f);
  EXPECT_EQ(scorer()->driftingTime, 0.0f);
  EXPECT_EQ(scorer()->currentDriftPoints, 0.0f);
}

TEST_F(DriftScoring, NothingScoresWhileTheCarIsNotUnderControlOrAfterTheFinish) {
  raceManager["countDown"] = 2.0;
  loadRace();
  // The car is spawned in the first frame; there is no scorer to script before it.
  frames(1, dt);
  scorer()->scriptedSpeed = 80;
  scorer()->scriptedDrifting = true;
  frames(100, dt);
  EXPECT_EQ(scorer()->driftingTime, 0.0f) << "during the countdown";
  runUntilStarted(dt);
  frames(64 * 4, dt);
  EXPECT_GT(scorer()->currentDriftPoints, 0.0f);
  race()->FinishRace();
  float total = scorer()->totalDriftPoints, timer = scorer()->driftingTime;
  frames(64 * 4, dt);
  EXPECT_EQ(scorer()->totalDriftPoints, total);
  EXPECT_EQ(scorer()->driftingTime, timer);
}

TEST_F(DriftScoring, PausingFreezesTheDrift) {
  startRace();
  drift(4.0f);
  float points = scorer()->currentDriftPoints, timer = scorer()->driftingTime;
  race()->Pause();
  // Frames still run during the pause, but the time scale of 0 gives them no game time.
  frames(300, dt);
  EXPECT_EQ(scorer()->currentDriftPoints, points);
  EXPECT_EQ(scorer()->driftingTime, timer);
}

}  // namespace
}  // namespace racetest
