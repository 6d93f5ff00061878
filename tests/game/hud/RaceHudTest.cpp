/*
 * Drives a race and checks what its HUD shows. A test sets race values in raceManager before
 * loadRace, runs until the start, then writes points, speeds or limits straight into the scorer
 * and the race. Most figures reach the HUD only when a frame runs, so frames() stands between a
 * change and its check. The finish and the pause are different: their panels are checked straight
 * after the call, with no frame between. Texts, panels and bars are looked up by their path in the
 * HUD.
 */
#include "HudFixture.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/Slider.h"
#include "profile/Vexa_API.h"

namespace hudtest {
namespace {

using RaceHud = HudFixture;

TEST_F(RaceHud, DrawsNothingBeforeTheStartThenShowsTheTargetsInTheGeneralFormat) {
  raceManager["countDown"] = 1.0;
  // The half shows which format is in use: the general one keeps "2500.5", where whole-number
  // rounding would give "2501".
  raceManager["targetScore1"] = 2500.5;
  loadRace();
  frames(2);
  EXPECT_FALSE(hud()->canvas->enabled());
  EXPECT_FALSE(shown("GamePlayPanel"));
  EXPECT_FALSE(shown("GameOverPanel"));
  runUntilStarted();
  frames(1);
  EXPECT_TRUE(hud()->canvas->enabled());
  EXPECT_TRUE(shown("GamePlayPanel"));
  EXPECT_EQ(text("GamePlayPanel/Targets/Row1/Target1"), "2500.5");
  EXPECT_EQ(text("GamePlayPanel/Targets/Row2/Target2"), "5000");
  EXPECT_EQ(text("GamePlayPanel/Targets/Row3/Target3"), "10000");
}

// The points are picked on a half: 1012.5 must read 1013, which rounding to the nearest even
// number would turn into 1012.
TEST_F(RaceHud, LiveFiguresUseTheirFormats) {
  loadRace();
  runUntilStarted();
  prefs.setInt("Diamond", 42);
  scorer()->scriptedDrifting = false;
  scorer()->driftingTime = 4;  // in its grace time: pending, not banked
  scorer()->currentDriftPoints = 1012.5f;
  scorer()->currentCoins = 7;
  frames(1);
  EXPECT_EQ(text("GamePlayPanel/CurrentPointsPanel/CurrentPoints"), "1013");
  EXPECT_EQ(text("GamePlayPanel/CurrentPointsPanel/CurrentMP"), "2 X");
  EXPECT_EQ(text("GamePlayPanel/Wallet/Coins"), "7");
  EXPECT_EQ(text("GamePlayPanel/Wallet/Diamonds"), "42");
}

TEST_F(RaceHud, TheTimeShowsMinutesSecondsAndHundredthsAndIsEmptyInAFreeRide) {
  // One second of race at 64 frames a second: 32 frames leave 0.5 s, which reads as 50 hundredths.
  raceManager["targetTime"] = 1;
  loadRace();
  const float dt = 1.0f / 64.0f;  // adds up exactly, so half the race leaves exactly 0.5 s
  runUntilStarted(dt);
  frames(32, dt);
  ASSERT_EQ(race()->currentTimer, 0.5f);
  EXPECT_EQ(text("GamePlayPanel/Time/CountDown"), "00:00:50");

  // Ends the first race and builds a fresh fixture, so that a second race can be loaded in the
  // same test. The game type has to be set after SetUp and before loadRace.
  TearDown();
  SetUp();
  raceManager["gameType"] = "FreeRide";
  loadRace();
  runUntilStarted();
  frames(1);
  EXPECT_EQ(text("GamePlayPanel/Time/CountDown"), "");
}

TEST(RaceHudTime, MinutesSecondsAndHundredthsCutTowardZero) {
  // Each part is cut toward zero and carries its own sign: -125.5 s is -2 minutes, -5 seconds and
  // -50 hundredths. Exactly -1 gives an empty text, while other negative times are still written
  // out. Minutes are not wrapped into hours, so 6000 s reads 100 minutes.
  const std::pair<float, const char*> cases[] = {
      {65.43f, "01:05:43"}, {100.0f, "01:40:00"}, {0.5f, "00:00:50"}, {59.99f, "00:59:99"}, {-1.0f, ""},
      {-0.015f, "00:00:-01"},  // the frame a timed race runs out in
      {6000.0f, "100:00:00"}, {-125.5f, "-02:-05:-50"}, {119.99f, "01:59:99"}, {3599.995f, "59:59:99"},
      {1e7f, "166666:40:00"}};  // far past any race; the remainders there come from fmod itself
  for (auto [seconds, expected] : cases) EXPECT_EQ(Vexa_UICanvasManager::timeText(seconds), expected) << seconds;
}

TEST_F(RaceHud, TheComboBarFillsWithTheDriftTimerAndThePendingPanelShowsOnlyPastTheDriftTime) {
  loadRace();
  runUntilStarted();
  auto* combo = object("GamePlayPanel/Combo").getComponent<eng::Slider>();
  scorer()->scriptedDrifting = true;
  scorer()->scriptedSpeed = 60;
  frames(90);  // 1.5 s of the 3 s drift time
  EXPECT_NEAR(combo->value(), 0.5f, 0.01f);
  EXPECT_FALSE(shown("GamePlayPanel/CurrentPointsPanel"));
  // 190 frames in all are about 3.17 s, past the 3 s drift time, so the bar has to stop at exactly
  // 1 and the pending points appear.
  frames(100);
  EXPECT_EQ(combo->value(), 1.0f);
  EXPECT_TRUE(shown("GamePlayPanel/CurrentPointsPanel"));
}

TEST_F(RaceHud, OneBankedDriftPastTwoTargetsMarksBothOnceAndLaterDriftsAddNoMoreMarks) {
  loadRace();
  runUntilStarted();
  frames(1);
  // A single drift of 6000 passes 2500 and 5000 together but not 10000, so two rows must change at
  // once and the third stay as it was.
  bankDrift(6000);
  EXPECT_TRUE(shown("GamePlayPanel/TotalPointsPanel"));
  EXPECT_EQ(text("GamePlayPanel/TotalPointsPanel/TotalPoints"), "Total Score: 6000");
  // A reached target's text gains one trailing space. The exact comparison here and after the next
  // drift would show a second space if a row were marked twice.
  EXPECT_EQ(text("GamePlayPanel/Targets/Row1/Target1"), "2500 ");
  EXPECT_EQ(text("GamePlayPanel/Targets/Row2/Target2"), "5000 ");
  EXPECT_EQ(text("GamePlayPanel/Targets/Row3/Target3"), "10000");
  EXPECT_TRUE(shown("GamePlayPanel/Targets/Row1/Cross1"));
  EXPECT_TRUE(shown("GamePlayPanel/Targets/Row2/Cross2"));
  EXPECT_FALSE(shown("GamePlayPanel/Targets/Row3/Cross3"));
  const glm::vec4 green(0, 1, 0, 1);
  EXPECT_EQ(object("GamePlayPanel/Targets/Row1/Target1/Bar").getComponent<eng::Image>()->color, green);
  EXPECT_NE(object("GamePlayPanel/Targets/Row3/Target3/Bar").getComponent<eng::Image>()->color, green);

  // The total of 7000 still lies above the first two targets and below the third, so only the
  // total may change.
  bankDrift(1000);
  EXPECT_EQ(text("GamePlayPanel/TotalPointsPanel/TotalPoints"), "Total Score: 7000");
  EXPECT_EQ(text("GamePlayPanel/Targets/Row1/Target1"), "2500 ");
  EXPECT_EQ(text("GamePlayPanel/Targets/Row2/Target2"), "5000 ");
}

// One finish: the score, how many stars it earns and the bonus line shown with them.
struct FinishCase {
  float score;
  int stars;
  const char* bonus;
};

TEST_F(RaceHud, TheResultsPageRatesTheScoreAgainstTheTargetsHighestFirst) {
  loadRace();
  runUntilStarted();
  // Reaching a target exactly counts, so 2500 earns a star and 2499.9 does not. The bonus is the
  // highest target reached, not a sum: 10000 points give 10000, not 17500.
  const FinishCase cases[] = {{2499.9f, 0, "No Time Bonus!"},
                              {2500, 1, "Time Bonus: 2500"},
                              {5000, 2, "Time Bonus: 5000"},
                              {9999, 2, "Time Bonus: 5000"},
                              {10000, 3, "Time Bonus: 10000"}};
  for (const FinishCase& c : cases) {
    // Raises the finish event directly, with the three targets and the three best scores as
    // arguments, so that each score can be tried on the same page without driving a race to its
    // end.
    Vexa_GameplayManager::OnRaceFinished.raise(c.score, 5.5f, 2500, 5000, 10000, 3851, 0, 0);
    EXPECT_EQ(shown("GameOverPanel/Card/StarsPanel/Slot1/Star1"), c.stars >= 1) << c.score;
    EXPECT_EQ(shown("GameOverPanel/Card/StarsPanel/Slot2/Star2"), c.stars >= 2) << c.score;
    EXPECT_EQ(shown("GameOverPanel/Card/StarsPanel/Slot3/Star3"), c.stars >= 3) << c.score;
    EXPECT_EQ(text("GameOverPanel/Card/BonusPanel/TotalBonus"), c.bonus) << c.score;
  }
  EXPECT_TRUE(shown("GameOverPanel"));
  EXPECT_FALSE(shown("GamePlayPanel"));
  EXPECT_EQ(text("GameOverPanel/Card/ScoresPanel/BestScore1"), "1st High Score: 3851");
  EXPECT_EQ(text("GameOverPanel/Card/ScoresPanel/BestScore2"), "2nd High Score: 0");
  EXPECT_EQ(text("GameOverPanel/Card/ScoresPanel/BestScore3"), "3rd High Score: 0");
}

TEST_F(RaceHud, TheRealFinishShowsTheCoinsOfThePendingDriftRoundedHalfAwayFromZero) {
  loadRace();
  runUntilStarted();
  scorer()->scriptedDrifting = false;
  scorer()->driftingTime = 4;
  scorer()->currentDriftPoints = 55;  // 5.5 coins: the wallet gets 5, the page shows 6
  // Taken before the finish, so that the check is on what the race adds and not on the balance the
  // profile starts with.
  int walletBefore = Vexa_API::GetCurrency();
  race()->FinishRace();
  EXPECT_EQ(Vexa_API::GetCurrency() - walletBefore, 5);
  EXPECT_EQ(text("GameOverPanel/Card/CoinsPanel/TotalAward"), "0") << "the counter starts from nothing";
  frames(120);  // the panels slide in, then the coins count up
  EXPECT_EQ(text("GameOverPanel/Card/CoinsPanel/TotalAward"), "6");
}

// Pause() is a toggle: the first call opens the panel and the second closes it, each before
// another frame has run.
TEST_F(RaceHud, ThePausePanelFollowsThePauseState) {
  loadRace();
  runUntilStarted();
  EXPECT_FALSE(shown("OptionsPanel"));
  race()->Pause();
  EXPECT_TRUE(shown("OptionsPanel"));
  frames(3);
  race()->Pause();
  EXPECT_FALSE(shown("OptionsPanel"));
}

// One gauge reading: the car's speed and the zone's minimum, then the bar's fill and colour and
// the two texts expected for them.
struct GaugeCase {
  float speed, zone;
  float fill;
  glm::vec4 colour;
  const char* speedText;
  const char* status;
};

// Below the zone's minimum nothing scores, so nothing there may look green.
TEST_F(RaceHud, TheGaugeFillsAndSaysTooSlowInRedUntilTheZoneMinimumInsideAZoneOnly) {
  loadRace();
  runUntilStarted();
  frames(1);
  auto* bar = object("GamePlayPanel/SpeedGauge/Content/Bar").getComponent<eng::Slider>();
  const glm::vec4 green{0.25f, 0.85f, 0.35f, 1};
  // The fill is speed over minimum, held between 0 and 1. Below the minimum the colour's green
  // part is 0.15 + 0.45 * fill: 35 of 70 gives 0.5 and 0.375, and a negative speed gives 0 and
  // 0.15. At the minimum itself the bar turns green. The speed text rounds, so 69.4 reads 69 while
  // the status still says too slow.
  const GaugeCase cases[] = {{35, 70, 0.5f, {1, 0.375f, 0.1f, 1}, "35", "TOO SLOW"},
                             {69.4f, 70, 69.4f / 70, {1, 0.15f + 0.45f * 69.4f / 70, 0.1f, 1}, "69", "TOO SLOW"},
                             {70, 70, 1.0f, green, "70", "FAST ENOUGH"},
                             {80, 70, 1.0f, green, "80", "FAST ENOUGH"},
                             {-12.5f, 70, 0.0f, {1, 0.15f, 0.1f, 1}, "-13", "TOO SLOW"}};
  for (const GaugeCase& c : cases) {
    scorer()->gaugeSpeed = c.speed;
    race()->speedLimit = c.zone;
    frames(2);  // the speed is taken at a physics step, which a single frame may not hold
    EXPECT_TRUE(shown("GamePlayPanel/SpeedGauge/Content")) << c.speed;
    EXPECT_FLOAT_EQ(bar->value(), c.fill) << c.speed;
    // Compared part by part with a small tolerance, because the ramp's colours are computed in
    // floating point.
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(bar->colors.disabledColor[i], c.colour[i], 1e-5f) << c.speed;
    EXPECT_EQ(text("GamePlayPanel/SpeedGauge/Content/Speed"), c.speedText);
    EXPECT_EQ(text("GamePlayPanel/SpeedGauge/Content/Minimum"), "70");
    EXPECT_EQ(text("GamePlayPanel/SpeedGauge/Content/SpeedCaption"), c.status) << c.speed;
  }
  // The default limit stands for being outside a zone, which hides the gauge whatever the speed
  // is.
  race()->speedLimit = race()->defSpeedLimit;
  scorer()->gaugeSpeed = 80;
  frames(1);
  EXPECT_FALSE(shown("GamePlayPanel/SpeedGauge/Content"));
  // What changed while it was hidden is all there in the frame it shows again.
  scorer()->gaugeSpeed = 40;
  // Lets a physics step take the new speed while the gauge is still hidden, so the single frame
  // after the zone begins has only to show it.
  frames(3);
  race()->speedLimit = 80;
  frames(1);
  EXPECT_TRUE(shown("GamePlayPanel/SpeedGauge/Content"));
  // 40 of 80 is again half, so the fill and the colour equal those of the first case, although the
  // speed and the minimum differ.
  EXPECT_FLOAT_EQ(bar->value(), 0.5f);
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(bar->colors.disabledColor[i], glm::vec4(1, 0.375f, 0.1f, 1)[i], 1e-5f);
  EXPECT_EQ(text("GamePlayPanel/SpeedGauge/Content/Speed"), "40");
  EXPECT_EQ(text("GamePlayPanel/SpeedGauge/Content/Minimum"), "80");
}

}  // namespace
}  // namespace hudtest
