#include "race/RaceCountdown.h"
#include "race/RaceResultScore.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(RaceCountdown, ShowsEachNumberThroughItsSecondThenGoForAWhile) {
  struct Case {
    float secondsToStart;
    int step;  // the number shown, 0 for GO!, -1 for nothing
  } const cases[] = {
      {1e30f, -1},  // before the intro has begun
      {3.5f, -1},   // the fly-over before the count
      {3.0f, 3},  {2.01f, 3}, {2.0f, 2}, {1.5f, 2}, {1.0f, 1}, {0.01f, 1},
      {0.0f, 0},    // the car is handed over
      {-0.99f, 0},  // GO! stays for its second
      {-1.0f, -1},  {-60.0f, -1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(RaceCountdown::stepAt(c.secondsToStart, 3, 1.0f), c.step) << c.secondsToStart << " s before the start";
}

TEST(RaceResultScore, NewBestOnlyWhenNoOtherRaceOfTheListReachedIt) {
  struct Case {
    int score;
    std::vector<int> list;  // the stored list, this race included
    bool newBest;
  } const cases[] = {
      {4258, {4258}, true},               // a fresh profile's first race
      {5000, {1200, 5000, 4000}, true},
      {4000, {5000, 4000}, false},        // an earlier race did better
      {4000, {4000, 4000}, false},        // equalled, not beaten
      {0, {0}, false},                    // nothing scored is no record
  };
  for (const Case& c : cases)
    EXPECT_EQ(RaceResultScore::isNewBest(c.score, c.list), c.newBest) << "score " << c.score;
}

}  // namespace
