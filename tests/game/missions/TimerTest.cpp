// The mission countdown: its text, the time out, and standing still while the game is paused.
#include "MissionFixture.h"
#include "engine/ui/Label.h"
#include "missions/Timer.h"

#include <cmath>
#include <limits>

namespace missiontest {
namespace {

TEST(TimerText, MinutesAndSecondsRoundDownWithTwoDigits) {
  struct Case {
    float left;
    const char* text;
  };
  for (Case c : {Case{89.98f, "01 : 29"}, Case{90.0f, "01 : 30"}, Case{0.5f, "00 : 00"}, Case{59.99f, "00 : 59"},
                 Case{60.0f, "01 : 00"}, Case{3600.0f, "60 : 00"}, Case{6039.0f, "100 : 39"},
                 // Below zero the remainder keeps the sign, as the clock's rule says (never shown:
                 // the time-out text replaces it in the same step).
                 Case{-0.5f, "-01 : -01"}, Case{-61.0f, "-02 : -01"},
                 Case{std::numeric_limits<float>::quiet_NaN(), "00 : 00"}})
    EXPECT_EQ(Timer::format(c.left), c.text) << c.left;
}

class CountdownTest : public MissionTest {
 protected:
  void SetUp() override {
    MissionTest::SetUp();
    enterLevel(1);
    gameOver = &panel("GameOver", false);
    triggers = &panel("Triggers", true);
    hud = &panel("HUD", true);
    text = &panel("Clock", true).addComponent<eng::Label>();
    timer = &hud->addComponent<Timer>();
    timer->timerText.reset(text);
    timer->GameOverPanel.reset(gameOver);
    timer->HUDPanel.reset(hud);
    timer->Triggers.reset(triggers);
  }
  eng::GameObject *gameOver = nullptr, *triggers = nullptr, *hud = nullptr;
  eng::Label* text = nullptr;
  Timer* timer = nullptr;
};

TEST_F(CountdownTest, NinetySecondsReadOneTwentyNineAfterTheFirstStep) {
  timer->time = 90;
  frames(2);  // the first frame starts it; the second runs one physics step
  EXPECT_EQ(text->text, "01 : 29");
  EXPECT_NEAR(timer->TimeLeft(), 89.98f, 1e-3f);
}

TEST_F(CountdownTest, RunningOutShowsTheGameOverPanel) {
  timer->time = 0.5f;
  frames(2);
  EXPECT_EQ(text->text, "00 : 00");
  EXPECT_FALSE(gameOver->activeSelf());
  frames(30);
  EXPECT_EQ(text->text, "00:00");
  EXPECT_EQ(timer->TimeLeft(), 0.0f);
  EXPECT_TRUE(gameOver->activeSelf());
  EXPECT_FALSE(triggers->activeSelf());
  EXPECT_FALSE(hud->activeSelf()) << "the clock under the HUD stops with it";
}

TEST_F(CountdownTest, PauseStopsTheCountdownAndResumeLetsItRun) {
  timer->time = 90;
  frames(2);
  float before = timer->TimeLeft();
  engine().time().setTimeScale(0);
  frames(100);
  EXPECT_EQ(timer->TimeLeft(), before);
  engine().time().setTimeScale(1);
  frames(50);
  EXPECT_NEAR(timer->TimeLeft(), before - 1.0f, 1e-3f);
}

TEST_F(CountdownTest, TimeLeftCanBeSet) {
  timer->time = 90;
  frames(1);
  timer->setTimeLeft(10);
  frames(1);
  EXPECT_EQ(text->text, "00 : 09");
}

}  // namespace
}  // namespace missiontest
