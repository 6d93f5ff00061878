/*
 * Follows a race from the countdown through start, pause and finish to restart, quit and replay,
 * mostly by counting frames between events. A case edits the fixture's JSON or the stored
 * preferences, loads the race, and subscribes to the manager's events before running the frames in
 * which they should fire. Log lines serve as a second witness, showing how often a step was taken.
 */
#include "RaceFixture.h"

#include "engine/input/Input.h"
#include "profile/TypedPrefs.h"
#include "vehicle/PlayerCamera.h"
#include "vehicle/VehicleDamage.h"
#include "vehicle/VehicleRecorder.h"
#include "vehicle/WheelCollider.h"

namespace racetest {
namespace {

using Race = RaceFixture;

// The race's own: the headless run's silent sound says so at start, before any scene.
std::vector<std::string> infoLines(const std::vector<std::string>& lines) {
  std::vector<std::string> info;
  // Drops the audio lines and cuts the six characters of "info: " from the rest, so that a case
  // can compare the whole list in order.
  for (auto& line : lines)
    if (line.rfind("info: ", 0) == 0 && line.rfind("info: Audio: ", 0) != 0) info.push_back(line.substr(6));
  return info;
}

TEST_F(Race, ATimedRaceEndsInTheFrameItsTimeReachesZeroExactly) {
  loadRace();
  std::uint64_t startFrame = 0, finishFrame = 0;
  eng::Subscription started(Vexa_GameplayManager::OnRaceStarted, [&] { startFrame = engine().time().frameCount(); });
  eng::Subscription finished(Vexa_GameplayManager::OnRaceFinished,
                             [&](float, float, float, float, float, float, float, float) { finishFrame = engine().time().frameCount(); });
  // 1/64 s adds up to exactly 100 s, so the 6400th frame of the race leaves exactly 0.
  const float dt = 1.0f / 64.0f;
  // The waiting frames use the same step, so that no 1/60 s, which has no exact binary form, gets
  // into the timer.
  runUntilStarted(dt);
  frames(6399, dt);
  EXPECT_EQ(finishFrame, 0u);
  // After 6399 of the 6400 frames one step is left, and the finish must not have been announced
  // yet.
  EXPECT_FLOAT_EQ(race()->currentTimer, dt);
  frames(1, dt);
  EXPECT_EQ(finishFrame - startFrame, 6400u);
  EXPECT_FALSE(race()->raceStarted);
  EXPECT_EQ(infoLines(logLines), (std::vector<std::string>{"Spawning player", "Race Started", "Race Completed"}));
}

TEST_F(Race, AFreeRideHoldsTheTimerAtMinusOneAndNeverRunsOut) {
  raceManager["gameType"] = "FreeRide";
  raceManager["targetTime"] = 5;
  loadRace();
  runUntilStarted();
  // Twenty seconds is four times the target time, so a timer that still ran would have ended the
  // race.
  frames(60 * 20);
  EXPECT_TRUE(race()->raceStarted);
  EXPECT_EQ(race()->currentTimer, -1.0f);
  EXPECT_EQ(countLines("info: Race Completed"), 0);
}

TEST_F(Race, ALostWheelEndsTheRace) {
  // Without a time limit the lost wheel is the only thing that can end this race.
  raceManager["gameType"] = "FreeRide";
  loadRace();
  runUntilStarted();
  car()->damage()->tearOff(*car()->wheels().front());
  frames(1);
  EXPECT_FALSE(race()->raceStarted);
  EXPECT_TRUE(race()->raceFinished());
  EXPECT_FALSE(car()->canControl);
}

TEST_F(Race, TimeRunningOutAndAWheelLostInOneFrameBookTheRaceOnce) {
  raceManager["targetTime"] = 1;
  loadRace();
  const float dt = 1.0f / 64.0f;
  runUntilStarted(dt);
  // The expected 10007 further down is the 10000 already in the profile plus these 7 coins;
  // booking the race twice would give 10014.
  scorer()->currentCoins = 7;
  // One second is 64 frames of this step. After 63 of them a single step remains, so the wheel
  // torn off now and the end of the time both fall into the next frame.
  frames(63, dt);
  car()->damage()->tearOff(*car()->wheels().front());
  ASSERT_TRUE(car()->isStabilityBroken());
  int announced = 0;
  eng::Subscription finished(Vexa_GameplayManager::OnRaceFinished,
                             [&](float, float, float, float, float, float, float, float) { ++announced; });
  frames(1, dt);
  // A control calling the finish again afterwards must not pay the coins twice either.
  race()->FinishRace();
  frames(10, dt);
  EXPECT_EQ(announced, 1);
  EXPECT_EQ(countLines("info: Race Completed"), 1);
  EXPECT_EQ(TypedPrefs::LoadIntArray("BestScores").size(), 1u);
  EXPECT_EQ(prefs.getInt("Currency", 0), 10007);
}

TEST_F(Race, TheIntroLendsThePlayerCameraToTheRigUntilTheRaceStarts) {
  raceManager["countDown"] = 2.0;
  raceManager["introCamera"] = "Rig/Arm";
  extraObjects.push_back({{"name", "Rig"},
                          {"position", {10, 5, 0}},
                          {"components", {{{"type", "Animator"}}}},
                          {"children", {{{"name", "Arm"}, {"position", {0, 1, 0}}}}}});
  extraObjects.push_back({{"name", "PlayerCam"}, {"position", {0, 3, -6}}, {"components", {{{"type", "PlayerCamera"}}}}});
  loadRace();
  frames(1);
  eng::GameObject* camera = engine().scene().find("Rig/Arm/PlayerCam");
  ASSERT_NE(camera, nullptr);
  EXPECT_EQ(camera->localPosition(), glm::vec3(0.0f));
  // The rig's {10, 5, 0} plus the arm's {0, 1, 0}, as the camera sits on the arm with no offset of
  // its own.
  EXPECT_EQ(camera->position(), glm::vec3(10, 6, 0));

  std::uint64_t startFrame = 0;
  eng::Subscription started(Vexa_GameplayManager::OnRaceStarted, [&] { startFrame = engine().time().frameCount(); });
  runUntilStarted();
  EXPECT_EQ(startFrame, 121u);  // 2 s of 1/60 s frames after the spawn frame
  // Released in the frame the race starts.
  eng::GameObject* released = engine().scene().find("PlayerCam");
  ASSERT_NE(released, nullptr);
  EXPECT_EQ(released->position(), glm::vec3(10, 6, 0));  // released where the rig held it
  auto* animator = engine().scene().find("Rig")->getComponent<eng::Animator>();
  // The rig's animator runs on for about three seconds after the start, 180 frames. Checking at
  // 179 and again at 181 allows for the rounding in summed steps of 1/60 s.
  frames(179);
  EXPECT_TRUE(animator->enabled());
  frames(2);
  EXPECT_FALSE(animator->enabled());
}

TEST_F(Race, SkippingTheIntroStartsTheRaceOnTheFrameAfterTheSpawnAndStillStopsTheRig) {
  // Stored before loading, so that the preference is there when the race scene starts up.
  TypedPrefs::StoreBool("SkipIntro", true);
  raceManager["countDown"] = 5.0;
  raceManager["introCamera"] = "Rig";
  extraObjects.push_back({{"name", "Rig"}, {"components", {{{"type", "Animator"}}}}});
  extraObjects.push_back({{"name", "PlayerCam"}, {"components", {{{"type", "PlayerCamera"}}}}});
  loadRace();
  frames(1);
  EXPECT_FALSE(race()->raceStarted);
  EXPECT_NE(car(), nullptr);
  // The first frame only spawns the car. The second starts the race in spite of the five-second
  // countdown, which then reads 0.
  frames(1);
  EXPECT_TRUE(race()->raceStarted);
  EXPECT_EQ(race()->countDown, 0.0f);
  EXPECT_NE(engine().scene().find("PlayerCam"), nullptr);  // never lent to the rig
  auto* animator = engine().scene().find("Rig")->getComponent<eng::Animator>();
  frames(179);
  EXPECT_TRUE(animator->enabled());
  frames(2);
  EXPECT_FALSE(animator->enabled());
}

TEST_F(Race, PauseTogglesTimeScaleAndTheListenerAndSaysWhichWayItWent) {
  loadRace();
  runUntilStarted();
  std::vector<bool> states;
  eng::Subscription paused(Vexa_GameplayManager::OnRacePaused, [&](bool state) { states.push_back(state); });
  race()->Pause();
  EXPECT_EQ(engine().time().timeScale(), 0.0f);
  EXPECT_TRUE(eng::AudioListener::isPaused());
  float timer = race()->currentTimer;
  // With a time scale of 0 the frames still run but add no time, so the timer can be compared
  // exactly.
  frames(30);
  EXPECT_EQ(race()->currentTimer, timer);
  race()->Pause();
  EXPECT_EQ(engine().time().timeScale(), 1.0f);
  EXPECT_FALSE(eng::AudioListener::isPaused());
  EXPECT_EQ(states, (std::vector<bool>{true, false}));
  // The same line is logged on pausing and on resuming; only the event's argument tells the two
  // apart.
  EXPECT_EQ(countLines("info: Paused"), 2);
}

TEST_F(Race, EscapePausesOnlyWhileTheRaceRuns) {
  raceManager["countDown"] = 1.0;
  raceManager["targetTime"] = 1.0;
  loadRace();
  // The second frame, with the key up, lets the next call count as a new press.
  auto pressEscape = [&] {
    engine().input().setKey("Escape", true);
    frames(1);
    engine().input().setKey("Escape", false);
    frames(1);
  };
  frames(5);
  pressEscape();
  EXPECT_FALSE(eng::AudioListener::isPaused()) << "during the countdown";
  runUntilStarted();
  pressEscape();
  EXPECT_TRUE(eng::AudioListener::isPaused());
  pressEscape();
  EXPECT_FALSE(eng::AudioListener::isPaused());
  // The race lasts one second, so 90 frames carry it past its finish even after the frames spent
  // on key presses.
  frames(90);
  ASSERT_TRUE(race()->raceFinished());
  pressEscape();
  EXPECT_FALSE(eng::AudioListener::isPaused()) << "after the finish";
}

TEST_F(Race, AStoredCarIndexOutsideTheListRacesTheFirstCarWithAWarning) {
  write("templates/Second.json", testCar("Second").dump());
  cars["playerCars"].push_back({{"car", "templates/Second.json"}, {"price", 100}});
  struct Case {
    int stored;
    const char* expectedCar;
    int expectedIndex;
    // The list holds two cars, so 1 is the last valid index and 2 the first one outside.
    bool warned;
  } cases[] = {{1, "Second", 1, false}, {2, "TestCar", 0, true}, {-1, "TestCar", 0, true}, {1000, "TestCar", 0, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    prefs.setInt("SelectedPlayerCarIndex", c.stored);
    // The log is kept across runs, and a warning from the case before would otherwise be counted
    // here.
    logLines.clear();
    loadRace();
    frames(1);
    ASSERT_NE(car(), nullptr);
    EXPECT_EQ(car()->gameObject().name, c.expectedCar);
    EXPECT_EQ(race()->selectedPlayerCarIndex, c.expectedIndex);
    bool warned = std::any_of(logLines.begin(), logLines.end(), [](const std::string& l) {
      return l.rfind("warning: ", 0) == 0 && l.find("SelectedPlayerCarIndex") != std::string::npos;
    });
    EXPECT_EQ(warned, c.warned);
    unloadRace();
  }
}

TEST_F(Race, QuitLoadsTheMenuAndRestartLoadsTheRaceAfresh) {
  loadRace();
  runUntilStarted();
  race()->Restart();
  // This frame swaps the scene and gives a new manager that has not started; the car is spawned in
  // the frame after it, which makes the second spawning line.
  frames(1);
  EXPECT_EQ(engine().scene().buildIndex(), 1);
  ASSERT_NE(race(), nullptr);
  EXPECT_FALSE(race()->raceStarted);
  frames(1);
  EXPECT_EQ(countLines("info: Spawning player"), 2);
  race()->Quit();
  frames(1);
  EXPECT_EQ(engine().scene().buildIndex(), 0);
  // The menu scene has no objects, so no manager is left to find.
  EXPECT_EQ(race(), nullptr);
  EXPECT_EQ(countLines("info: Restarting"), 1);
  EXPECT_EQ(countLines("info: Quitting"), 1);
}

TEST_F(Race, ReplayShowsTheRecordedRaceWithTheCamerasCyclingAndTheCarMended) {
  // The fixture turns recording off, and a replay needs a recording.
  raceManager["record"] = true;
  extraObjects.push_back({{"name", "PlayerCam"}, {"components", {{{"type", "PlayerCamera"}}}}});
  loadRace();
  runUntilStarted();
  auto& recorder = veh::VehicleRecorder::forScene();
  EXPECT_TRUE(recorder.isRecording());
  frames(60);
  race()->FinishRace();
  EXPECT_FALSE(recorder.isRecording());
  // The wheel comes off after the recording has ended, so that the check at the end can see the
  // car being mended for the replay.
  car()->damage()->tearOff(*car()->wheels().front());
  race()->Replay();
  EXPECT_TRUE(recorder.isReplaying());
  auto* camera = veh::PlayerCamera::active();
  ASSERT_NE(camera, nullptr);
  EXPECT_TRUE(camera->autoCycle);
  // Only the range of the timer is fixed here, not its value.
  EXPECT_GE(camera->cycleTimer, 0.0f);
  EXPECT_LE(camera->cycleTimer, 10.0f);
  frames(2);
  EXPECT_FALSE(car()->isStabilityBroken());
}

TEST_F(Race, ReplayWithoutARecordingOnlyLogs) {
  loadRace();
  runUntilStarted();
  // The fixture's record setting is still false, so there is nothing to show; the request leaves
  // its log line and must not start the race again.
  race()->FinishRace();
  race()->Replay();
  frames(2);
  EXPECT_EQ(countLines("info: Replaying"), 1);
  EXPECT_FALSE(race()->raceStarted);
}

}  // namespace
}  // namespace racetest
