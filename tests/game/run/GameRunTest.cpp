// Runs of the shipped game in the test process: the background load from the menu to a track,
// every car of the shop built, and a second run that starts as clean as the first.
#include "game/GameFixture.h"

#include "engine/audio/AudioListener.h"
#include "engine/render/QualitySettings.h"
#include "profile/Vexa_PlayerCars.h"
#include "race/Vexa_GameplayManager.h"
#include "vehicle/Autopilot.h"

#include <algorithm>
#include <vector>

using namespace gametest;

namespace {

TEST_F(GameTest, TheMenuLoadsTheDayTrackInTheBackgroundOverSeveralFrames) {
  loadScene("MainMenu");
  frames(5);
  engine().setLoadSlice(0.004f, 50);  // headless: fifty objects a frame
  auto load = engine().loadSceneAsync(sceneIndex("DayTrack"));
  std::vector<float> progress;
  for (int i = 0; i < 600 && !load->isDone(); ++i) {
    frames(1);
    progress.push_back(load->progress());
    if (!load->isDone()) {
      EXPECT_EQ(engine().scene().name(), "MainMenu") << "the menu runs while the track is built";
      EXPECT_EQ(Vexa_GameplayManager::Instance(), nullptr);
    }
  }
  ASSERT_TRUE(load->isDone());
  ASSERT_FALSE(load->failed()) << load->error();
  EXPECT_GT(progress.size(), 3u);
  EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
  EXPECT_EQ(engine().scene().name(), "DayTrack");
  frames(2);
  EXPECT_NE(Vexa_GameplayManager::Instance(), nullptr);
}

TEST_F(GameTest, EveryCarAndWheelOfTheShopBuilds) {
  const auto* cars = Vexa_PlayerCars::Instance();
  ASSERT_NE(cars, nullptr);
  ASSERT_FALSE(cars->playerCars.empty());
  for (auto& car : cars->playerCars) {
    ASSERT_NE(car.car, nullptr);
    EXPECT_NO_THROW(engine().checkTemplate(*car.car)) << car.car->file;
  }
  EXPECT_TRUE(engine().scene().roots().empty()) << "a check leaves nothing in the scene";
}

// What a run leaves behind in the process is gone for the next one.
TEST_F(GameTest, TheRunStateResetPutsBackWhatARunChanged) {
  int raised = 0;
  Vexa_GameplayManager::OnRaceStarted.subscribe([&raised] { ++raised; });
  veh::Autopilot::setGlobalEnabled(true);
  eng::QualitySettings::setLevel(0);
  eng::AudioListener::setVolume(0.2f);
  loadScene("DayTrack");
  frames(2);
  ASSERT_NE(Vexa_GameplayManager::Instance(), nullptr);

  TearDown();
  SetUp();
  EXPECT_FALSE(veh::Autopilot::globalEnabled());
  EXPECT_EQ(eng::QualitySettings::level(), eng::QualitySettings::kLevelCount - 1);
  EXPECT_FLOAT_EQ(eng::AudioListener::volume(), 1.0f);
  EXPECT_EQ(Vexa_GameplayManager::Instance(), nullptr) << "no cached singleton of the last run";
  Vexa_GameplayManager::OnRaceStarted.raise();
  EXPECT_EQ(raised, 0) << "the last run's listeners are gone";
}

}  // namespace
