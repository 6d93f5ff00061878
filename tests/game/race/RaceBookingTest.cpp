/*
 * Checks what a finished race writes to the profile and announces to its listeners. The cases set
 * the scorer's points and coins directly, call FinishRace, and compare the stored total, score
 * list, best score and wallet with the event's arguments. Banked and still pending points are
 * booked together, but each figure has its own rounding. The last cases cover a store that refuses
 * to write and totals beyond the int range.
 */
#include "RaceFixture.h"

#include "profile/TypedPrefs.h"
#include "race/DriftRounding.h"

#include <cmath>
#include <cstdint>

namespace racetest {
namespace {

using RaceBooking = RaceFixture;

struct Announced {
  int count = 0;
  std::vector<float> args;
};

// Each case: what the car holds at the finish, what the profile held before, and what the
// finish must book and announce.
TEST_F(RaceBooking, TheFinishRoundsTotalsHalfToEvenScoresUpAndCoinsDown) {
  struct Case {
    const char* what;
    float banked, pending;
    int coins;
    int storedTotal;
    // Empty means the key is not stored at all, as in a new profile.
    std::vector<int> storedScores;
    int expectedTotal;
    std::vector<int> expectedScores;
    int expectedWalletGain;
    // The event carries the coins unrounded: 3 held plus 25 / 10 pending announce 5.5, while the
    // wallet gains 5.
    float expectedPlayerCoins;
    std::vector<float> expectedBest;
  } cases[] = {
      {"12.5 goes down to even, up in the list", 12.5f, 0, 0, 0, {}, 12, {13}, 0, 0, {13, 0, 0}},
      {"13.5 goes up to even", 13.5f, 0, 0, 0, {}, 14, {14}, 0, 0, {14, 0, 0}},
      {"pending 25 and 3 coins pay 5 of 5.5", 0, 25, 3, 0, {}, 25, {25}, 5, 5.5f, {25, 0, 0}},
      {"ranked among the stored scores", 500.2f, 0, 0, 1000, {300, 900}, 1500, {300, 900, 501}, 0, 0, {900, 501, 300}},
      {"the stored total joins before rounding", 0.5f, 0, 0, 3, {}, 4, {1}, 0, 0, {1, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Assigned in place because the active store is set to this object's address in SetUp; each
    // case starts from an empty profile.
    prefs = eng::MemoryPrefsStore();
    prefs.setInt("TotalPoints", c.storedTotal);
    if (!c.storedScores.empty()) TypedPrefs::StoreIntArray("BestScores", c.storedScores);
    loadRace();
    runUntilStarted();
    scorer()->totalDriftPoints = c.banked;
    scorer()->currentDriftPoints = c.pending;
    scorer()->currentCoins = c.coins;
    std::vector<float> args;
    eng::Subscription finished(Vexa_GameplayManager::OnRaceFinished,
                               [&](float score, float coins, float t1, float t2, float t3, float b1, float b2, float b3) {
                                 args = {score, coins, t1, t2, t3, b1, b2, b3};
                               });
    race()->FinishRace();

    EXPECT_EQ(prefs.getInt("TotalPoints", -1), c.expectedTotal);
    // The stored list keeps the order of the races, with the new score last; only the announced
    // best three are sorted. So 300, 900 and the new 501 are announced as 900, 501, 300.
    EXPECT_EQ(TypedPrefs::LoadIntArray("BestScores"), c.expectedScores);
    // A profile without a wallet counts as holding 10000 coins.
    EXPECT_EQ(prefs.getInt("Currency", -1), 10000 + c.expectedWalletGain);
    EXPECT_EQ(prefs.getInt("BestScore", -1), int(c.expectedBest[0]));
    ASSERT_EQ(args.size(), 8u);
    EXPECT_FLOAT_EQ(args[0], c.banked + c.pending);
    EXPECT_FLOAT_EQ(args[1], c.expectedPlayerCoins);
    // The manager's own default targets, as the scene sets none.
    EXPECT_EQ(std::vector<float>(args.begin() + 2, args.begin() + 5), (std::vector<float>{2500, 5000, 10000}));
    EXPECT_EQ(std::vector<float>(args.begin() + 5, args.end()), c.expectedBest);
    EXPECT_EQ(scorer()->currentDriftPoints, 0.0f);
    EXPECT_FALSE(scorer()->canScore);
    EXPECT_FALSE(car()->canControl);
    // Ends this engine before the next case starts another; the profile object stays.
    unloadRace();
  }
}

TEST_F(RaceBooking, AnUnreadableScoreListIsReplacedByThisRaceAlone) {
  prefs.setString("BestScores", "AQUAAA==");  // 1 + 3 bytes: not a whole int
  loadRace();
  runUntilStarted();
  scorer()->totalDriftPoints = 42;
  race()->FinishRace();
  // The old list counts as empty, so the race's 42 is both its only entry and the best score.
  EXPECT_EQ(TypedPrefs::LoadIntArray("BestScores"), (std::vector<int>{42}));
  EXPECT_EQ(prefs.getInt("BestScore", -1), 42);
}

TEST_F(RaceBooking, APendingDriftAtTheFinishIsNotBankedAsADrift) {
  loadRace();
  runUntilStarted();
  int banked = 0;
  eng::Subscription drift(Vexa_PlayerManager::OnDriftScoreAchieved, [&](Vexa_PlayerManager*) { ++banked; });
  scorer()->driftingTime = 4.0f;
  scorer()->currentDriftPoints = 120;
  race()->FinishRace();
  // Long enough for a 4 s timer to fall below 3 s if scoring went on, so a late banking would be
  // caught here. The pending 120 points still reach the profile and pay 12 coins.
  frames(200);
  EXPECT_EQ(banked, 0);
  EXPECT_EQ(scorer()->totalDriftPoints, 0.0f);
  EXPECT_EQ(prefs.getInt("TotalPoints", -1), 120);
  EXPECT_EQ(prefs.getInt("Currency", -1), 10012);
}

// A store that refuses the booking (a full disk) keeps every key of the race out: no coins,
// no points, no score list, no best score; the race knows, and says why.
TEST_F(RaceBooking, ARefusedBookingStoresNothingOfTheRaceAndSaysWhy) {
  prefs.setInt("TotalPoints", 7);
  loadRace();
  runUntilStarted();
  scorer()->totalDriftPoints = 42;
  scorer()->currentCoins = 9;
  // Switched on only now, so that the earlier writes succeed and just the booking at the finish is
  // refused.
  prefs.setRefuseWrites(true);
  int announced = 0;
  eng::Subscription finished(Vexa_GameplayManager::OnRaceFinished,
                             [&](float, float, float, float, float, float, float, float) { ++announced; });
  race()->FinishRace();
  EXPECT_EQ(announced, 1) << "the results page still shows the race";
  EXPECT_FALSE(race()->resultSaved());
  EXPECT_EQ(race()->saveFailure(), prefs.lastFailure());
  EXPECT_FALSE(race()->saveFailure().empty());
  EXPECT_EQ(prefs.getInt("TotalPoints", -1), 7);
  EXPECT_FALSE(prefs.hasKey("Currency"));
  EXPECT_FALSE(prefs.hasKey("BestScores"));
  EXPECT_FALSE(prefs.hasKey("BestScore"));
}

// The total wraps past the int range as the balances do (a plain conversion would be undefined
// there); a score that is not a number books 0.
TEST(RaceRounding, WholeNumbersBeyondTheIntRangeWrapAndNonNumbersBookZero) {
  // Wrapping is modulo 2 to the 32nd: 2147483648 becomes -2147483648, and 4294967296 + 5 becomes
  // 5.
  struct Case {
    double value;
    int expected;
  } cases[] = {
      {2147483647.0, 2147483647},   {2147483648.0, -2147483648}, {4294967296.0 + 5, 5},
      {-2147483649.0, 2147483647},  {-5.0, -5},                  {1e30, drift::wrapToInt(1e30)},
      {std::nan(""), 0},            {INFINITY, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(drift::wrapToInt(c.value), c.expected) << c.value;
  // Each addend is the largest float below 2 to the 31st. Their sum, 4294967040, is exact in a
  // float and wraps to -256.
  EXPECT_EQ(drift::roundHalfToEven(2147483520.0f + 2147483520.0f), drift::wrapToInt(4294967040.0));
  EXPECT_EQ(drift::roundHalfToEven(3.0e9f), int(std::uint32_t(3000000000u)));
  EXPECT_EQ(drift::roundUp(1e20f), drift::wrapToInt(std::ceil(double(1e20f))));
}

TEST_F(RaceBooking, ATotalNearTheIntLimitWrapsInsteadOfBreaking) {
  prefs.setInt("TotalPoints", 2147483600);
  loadRace();
  runUntilStarted();
  scorer()->totalDriftPoints = 1000;
  race()->FinishRace();
  // 2147483600 is 2147483648 as a float; adding 1000 gives 2147484672, which wraps.
  EXPECT_EQ(prefs.getInt("TotalPoints", -1), int(std::uint32_t(2147484672u)));
  // A wrapped total is still a successful booking.
  EXPECT_TRUE(race()->resultSaved());
}

}  // namespace
}  // namespace racetest
