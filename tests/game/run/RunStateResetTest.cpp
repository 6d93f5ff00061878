// What one run leaves behind in the process is gone after the run-state reset, so a second run
// in the same process (a benchmark's next repetition, the next test) starts as the first did.
#include "game/GameFixture.h"

#include "engine/audio/AudioListener.h"
#include "engine/render/QualitySettings.h"
#include "garage/Vexa_MainMenuManager.h"
#include "missions/MissionBriefing.h"
#include "options/Vexa_OptionsManager.h"
#include "profile/Vexa_API.h"
#include "race/HeadlessRaceReport.h"
#include "race/RaceGhost.h"
#include "race/Vexa_GameplayManager.h"
#include "services/Attribution.h"
#include "vehicle/Autopilot.h"
#include "vehicle/MobileControllerSettings.h"
#include "vehicle/TrackReset.h"

#include <functional>

namespace {

struct LeftState {
  const char* what;
  std::function<void()> dirty;  // as a run leaves it
  std::function<bool()> fresh;  // as a new process has it
};

class RunStateReset : public gametest::GameTest {};

TEST_F(RunStateReset, EveryStateARunLeavesIsAsInAFreshProcess) {
  using services::Attribution;
  const LeftState states[] = {
      {"main menu visits (a second run opened the car browser)", [] { Vexa_MainMenuManager::playCount = 3; },
       [] { return Vexa_MainMenuManager::playCount == 0; }},
      {"mission briefing starting by itself (a later scripted run skipped START)",
       [] { MissionBriefing::startByItself = true; }, [] { return !MissionBriefing::startByItself; }},
      {"attribution instances (a later run found it connected)", [] { Attribution::sharedInstance("key").connect(); },
       [] { return Attribution::sharedInstance("key").connectCount() == 0; }},
      {"options event handlers", [] { Vexa_OptionsManager::OnOptionsChanged.subscribe([] {}); },
       [] { return !Vexa_OptionsManager::OnOptionsChanged.hasHandlers(); }},
      {"track reset handlers", [] { veh::TrackReset::OnCarReset.subscribe([](veh::VehicleController*) {}); },
       [] { return !veh::TrackReset::OnCarReset.hasHandlers(); }},
      {"the built-in profile (what a run without a profile wrote)",
       [] {
         eng::setActivePrefs(nullptr);
         eng::activePrefs().setInt("Currency", 5);
       },
       [] { return !eng::activePrefs().hasKey("Currency"); }},
      {"race events", [] { Vexa_GameplayManager::OnRaceStarted.subscribe([] {}); },
       [] { return !Vexa_GameplayManager::OnRaceStarted.hasHandlers(); }},
      {"coin events", [] { Vexa_API::OnPlayerCoinsChanged.subscribe([] {}); },
       [] { return !Vexa_API::OnPlayerCoinsChanged.hasHandlers(); }},
      {"headless race report", [] { HeadlessRaceReport::endRunAfterFinish = false; },
       [] { return HeadlessRaceReport::endRunAfterFinish; }},
      {"ghost folder", [] { RaceGhost::profileFolder = "/somewhere"; }, [] { return RaceGhost::profileFolder.empty(); }},
      {"quality level", [] { eng::QualitySettings::setLevel(0); },
       [] { return eng::QualitySettings::level() == eng::QualitySettings::kLevelCount - 1; }},
      {"listener", [] { eng::AudioListener::pause(); }, [] { return !eng::AudioListener::isPaused(); }},
      {"autopilot switch", [] { veh::Autopilot::setGlobalEnabled(true); }, [] { return !veh::Autopilot::globalEnabled(); }},
      {"mobile controls", [] { veh::MobileControllerSettings::setMobileControlsEnabled(true); },
       [] { return !veh::MobileControllerSettings::mobileControlsEnabled(); }},
  };
  stopGame();  // the reset runs between runs, with no engine
  for (const LeftState& s : states) s.dirty();
  for (const LeftState& s : states) ASSERT_FALSE(s.fresh()) << s.what << ": the case does not leave it behind";
  eng::resetRunState();
  for (const LeftState& s : states) EXPECT_TRUE(s.fresh()) << s.what;
}

// The fault a player would see: the game started a second time in one process opened on the
// car browser, as if coming back from a race.
TEST_F(RunStateReset, ASecondRunOpensTheMainMenuOnItsTitlePage) {
  auto titlePageShown = [this] {
    loadScene("MainMenu");
    frames(2);
    eng::GameObject* carSelect = engine().scene().find("MenuCanvas/CarSelectMenu");
    return carSelect && !carSelect->activeInHierarchy();
  };
  ASSERT_TRUE(titlePageShown());
  stopGame();
  eng::resetRunState();
  eng::setActivePrefs(&prefs);
  startGame(DRIFT_SOURCE_DIR "/assets");
  EXPECT_TRUE(titlePageShown());
}

}  // namespace
