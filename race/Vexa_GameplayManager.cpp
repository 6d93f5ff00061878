/*
 * Runs a race from scene load to booked result. onStart reads the profile, spawns the car and
 * starts the StartRace routine, which waits out the intro, hands the car over and sets
 * raceStarted; from then on onUpdate counts the time. A spent timer, a broken car or a call from
 * outside leads to FinishRace, which stops the scoring, books the result as one batch and raises
 * OnRaceFinished. Two flags tie the routines and the frame update together: raceStarted lets
 * onUpdate work, and finished_ lets a finish be booked once.
 */
#include "race/Vexa_GameplayManager.h"

#include "engine/anim/Animator.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/PrefsBatch.h"
#include "profile/TypedPrefs.h"
#include "profile/Vexa_API.h"
#include "profile/Vexa_PlayerCars.h"
#include "race/DriftRounding.h"
#include "race/Vexa_PlayerManager.h"
#include "race/Vexa_UICanvasManager.h"
#include "vehicle/FollowCamera.h"
#include "vehicle/PlayerCamera.h"
#include "vehicle/PlayerInput.h"
#include "vehicle/VehicleController.h"
#include "vehicle/VehicleCustomization.h"
#include "vehicle/VehicleManager.h"
#include "vehicle/VehicleRecorder.h"

#include <algorithm>
#include <array>
#include <functional>
#include <limits>

// The events are static, so a listener can subscribe without holding the manager of the current
// scene.
eng::Event<Vexa_PlayerManager*> Vexa_GameplayManager::OnPlayerSpawned;
eng::Event<> Vexa_GameplayManager::OnRaceStarted;
eng::Event<float, float, float, float, float, float, float, float> Vexa_GameplayManager::OnRaceFinished;
eng::Event<bool> Vexa_GameplayManager::OnRacePaused;

namespace {
constexpr float kIntroAnimatorGrace = 3.0f;  // the rig keeps moving a little after the start
// Indexed by the values of GameType, so the order here must follow the enum.
const char* const kGameTypeNames[] = {"CountDown", "FreeRide"};
}  // namespace

std::span<const char* const> enumNames(Vexa_GameplayManager::GameType) { return kGameTypeNames; }

void Vexa_GameplayManager::describeFields(eng::FieldList<Vexa_GameplayManager>& f) {
  f.add("spawnPoint", &Vexa_GameplayManager::spawnPoint)
      .add("gameType", &Vexa_GameplayManager::gameType)
      .add("countDown", &Vexa_GameplayManager::countDown, eng::Range::atLeast(0))
      .add("introCamera", &Vexa_GameplayManager::introCamera)
      .add("targetTime", &Vexa_GameplayManager::targetTime, eng::Range::above(0))
      .add("targetScore3", &Vexa_GameplayManager::targetScore3)
      .add("targetScore2", &Vexa_GameplayManager::targetScore2)
      .add("targetScore1", &Vexa_GameplayManager::targetScore1)
      .add("speedLimit", &Vexa_GameplayManager::speedLimit)
      .add("isNight", &Vexa_GameplayManager::isNight)
      .add("record", &Vexa_GameplayManager::record);
}

void Vexa_GameplayManager::onCreated() {
  // A scene loaded from a paused one must not start paused.
  scene().engine().time().setTimeScale(1.0f);
  eng::AudioListener::unPause();
  // Taken before a zone can replace speedLimit; leaving a zone puts this value back.
  defSpeedLimit = speedLimit;
}

void Vexa_GameplayManager::onStart() { StartGame(); }

// The car has to be spawned before StartRace begins, because the intro looks for the active player
// camera and the start hands over currentPlayerCar.
void Vexa_GameplayManager::StartGame() {
  eng::PrefsStore& prefs = eng::activePrefs();
  currentTimer = targetTime;
  selectedPlayerCarIndex = prefs.getInt("SelectedPlayerCarIndex", 0);
  eng::AudioListener::setVolume(prefs.getFloat("MasterVolume", 1.0f, 0.0f, 1.0f));
  SpawnPlayer();
  startRoutine(StartRace());
}

// The car StartGame will spawn as the profile stands now; should the player pick another while
// the race loads, the spawn builds that one instead.
void Vexa_GameplayManager::templatesToPrepare(std::vector<std::shared_ptr<const eng::Template>>& out) const {
  const Vexa_PlayerCars* cars = Vexa_PlayerCars::Instance();
  if (!cars || cars->playerCars.empty()) return;
  int index = eng::activePrefs().getInt("SelectedPlayerCarIndex", 0);
  // The same fallback to car 0 as validCarIndex, without its warning, so the prepared car matches
  // the one SpawnPlayer will build.
  if (index < 0 || index >= int(cars->playerCars.size())) index = 0;
  out.push_back(cars->playerCars[std::size_t(index)].car);
}

// Needs a count of at least 1, which SpawnPlayer ensures by returning early on an empty list;
// otherwise the fallback 0 would be no valid index either.
int Vexa_GameplayManager::validCarIndex(int count) const {
  if (selectedPlayerCarIndex >= 0 && selectedPlayerCarIndex < count) return selectedPlayerCarIndex;
  // A profile from another build of the car list can hold an index we no longer have.
  eng::log::warningf("SelectedPlayerCarIndex {} is not one of the {} cars; racing car 0 instead", selectedPlayerCarIndex,
                     count);
  return 0;
}

void Vexa_GameplayManager::SpawnPlayer() {
  eng::log::info("Spawning player");
  const Vexa_PlayerCars* cars = Vexa_PlayerCars::Instance();
  if (!cars || cars->playerCars.empty()) {
    eng::log::error("the PlayerCars asset lists no car: there is nothing to race");
    return;
  }
  // The corrected index replaces the member, while the stored preference stays as it was.
  selectedPlayerCarIndex = validCarIndex(int(cars->playerCars.size()));
  const auto& entry = cars->playerCars[std::size_t(selectedPlayerCarIndex)];
  eng::GameObject* anchor = spawnPoint.get();
  if (!anchor) {
    eng::log::warningf("Vexa_GameplayManager on \"{}\" has no spawnPoint; the car starts at the manager's own place",
                       gameObject().name);
    anchor = &gameObject();
  }
  veh::VehicleManager::SpawnOptions options;  // not the player's yet, not controllable, engine off
  currentPlayerCar.reset(veh::VehicleManager::spawn(*entry.car, anchor->position(), anchor->rotation(), options));
  if (!currentPlayerCar) return;
  // Listeners get the car's scorer, which is null when the car carries no Vexa_PlayerManager.
  if (OnPlayerSpawned.hasHandlers()) OnPlayerSpawned.raise(playerScorer());
  startRoutine(LoadStats());
}

// Applies the stored looks over two physics steps. The car is tested again after each wait, since
// it may be gone by the time the routine resumes.
eng::Routine Vexa_GameplayManager::LoadStats() {
  co_await eng::WaitPhysicsStep{};
  // The vehicle layer's own stored settings (stance, light colours); the car's parts are
  // applied by its upgrade components as the car becomes active.
  if (currentPlayerCar) veh::VehicleCustomization::applyStoredCustomization(*currentPlayerCar);
  co_await eng::WaitPhysicsStep{};
  if (currentPlayerCar) currentPlayerCar->lowBeamHeadlightsOn = isNight;
}

eng::Routine Vexa_GameplayManager::StartRace() {
  eng::log::info("Race Started");
  // With a countdown of 0 no intro camera is started and the wait below is for zero seconds.
  if (TypedPrefs::LoadBool("SkipIntro", false)) countDown = 0;
  // Set before the wait so that secondsToStart can count down to it. With a countdown of 5 begun
  // at game time 2 this is 7: at time 3 there are 4 seconds left, and at time 9 the answer is -2.
  startsAt_ = scene().engine().time().time() + double(countDown);
  if (countDown != 0) startRoutine(IntroCamera());
  co_await eng::WaitSeconds{countDown};
  // A finish booked during the countdown (a scene control) ends the race before it starts.
  if (finished_) co_return;
  // Raised before the handover, so listeners run while raceStarted is still false and the car is
  // not yet registered as the player's.
  if (OnRaceStarted.hasHandlers()) OnRaceStarted.raise();
  if (currentPlayerCar) veh::VehicleManager::registerPlayerVehicle(*currentPlayerCar, true, true);
  raceStarted = true;
  if (record) veh::VehicleRecorder::forScene().toggleRecording();
  co_await eng::WaitSeconds{kIntroAnimatorGrace};
  disableIntroAnimator();
}

// Hangs the player camera on the intro rig for the length of the countdown and lets it go
// afterwards. Without a rig or an active player camera it ends after one frame and the countdown
// runs without the ride.
eng::Routine Vexa_GameplayManager::IntroCamera() {
  eng::GameObject* rig = introCamera.get();
  veh::PlayerCamera* playerCamera = rig ? veh::PlayerCamera::active() : nullptr;
  eng::GameObject* camera = playerCamera ? &playerCamera->object() : nullptr;
  if (!camera) {
    co_await eng::WaitFrame{};
    co_return;
  }
  // The wait below spans many frames, so the camera is held through a Ref that can be tested
  // afterwards instead of the raw pointer.
  eng::Ref<eng::GameObject> held(camera);
  // Parenting and then clearing the local position and rotation puts the camera exactly on the
  // rig, whose movement it then follows.
  camera->setParent(rig, false);
  camera->setLocalPosition(glm::vec3(0.0f));
  camera->setLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
  co_await eng::WaitSeconds{countDown};
  if (held) held->setParent(nullptr, true);
  co_await eng::WaitFrame{};
}

float Vexa_GameplayManager::secondsToStart() const {
  // -1 marks an intro not yet begun. Infinity keeps callers from taking that for a race already
  // running.
  if (startsAt_ < 0) return std::numeric_limits<float>::infinity();
  return float(startsAt_ - scene().engine().time().time());
}

void Vexa_GameplayManager::disableIntroAnimator() {
  if (!introCamera) return;
  if (auto* animator = introCamera->getComponentInParent<eng::Animator>(true)) animator->setEnabled(false);
}

// Does nothing until StartRace sets raceStarted. That flag is tested again before the later checks
// because countRaceTime may just have finished the race; without the tests, Escape could pause a
// finished race in the same frame.
void Vexa_GameplayManager::onUpdate() {
  if (!raceStarted) return;
  countRaceTime(scene().engine().time().deltaTime());
  if (raceStarted && currentPlayerCar && currentPlayerCar->isStabilityBroken()) {
    raceStarted = false;
    FinishRace();
  }
  // Escape over the driving-help page closes the page (RaceHelpPause), not the race.
  veh::PlayerInput* help = veh::PlayerInput::instance();
  if (raceStarted && scene().engine().input().keyDown("Escape") && !(help && help->helpShown())) Pause();
}

void Vexa_GameplayManager::countRaceTime(float dt) {
  if (gameType == GameType::FreeRide) {
    // A free ride returns before the test for a spent timer, so the -1 here does not end it.
    currentTimer = -1;
    return;
  }
  currentTimer -= dt;
  // A step may overshoot: with 0.01 seconds left and a step of 0.02 the timer ends at -0.01, which
  // is why the test is not for exactly zero.
  if (currentTimer <= 0) {
    raceStarted = false;
    FinishRace();
  }
}

Vexa_PlayerManager* Vexa_GameplayManager::playerScorer() const {
  return currentPlayerCar ? currentPlayerCar->gameObject().getComponent<Vexa_PlayerManager>() : nullptr;
}

// Ends the race in a fixed order: stop the car and the scorer, take the figures, book them, then
// tell the listeners. It may be called before the start too; StartRace sees finished_ after its
// wait and gives up.
void Vexa_GameplayManager::FinishRace() {
  // Booked once: a second call would pay the race's coins and add its score again.
  if (finished_) return;
  finished_ = true;
  raceStarted = false;
  eng::log::info("Race Completed");
  if (currentPlayerCar) currentPlayerCar->canControl = false;
  if (auto* follow = scene().findFirstActive<veh::FollowCamera>()) follow->setMode(veh::CameraMode::Fixed);

  float playerScore = 0, pending = 0;
  int coins = 0;
  if (Vexa_PlayerManager* scorer = playerScorer()) {
    // The figures are read before the pending points are cleared, because the booked score
    // includes the drift still under way.
    scorer->canScore = false;
    playerScore = scorer->totalPoints();
    pending = scorer->currentDriftPoints;
    coins = scorer->currentCoins;
    scorer->currentDriftPoints = 0;
  }
  bookedScore_ = playerScore;
  // The four keys of a result go in one transaction: a crash or a full disk books all or none.
  eng::PrefsBatch booking;
  bookTotalPoints(booking, playerScore);
  // For example, 37 banked coins and 256 pending points give 25.6 + 37 = 62.6. The wallet gets 62,
  // and the log credits the last drift with 62 - 37 = 25.
  float playerCoins = coinsForFinish(coins, pending);
  // The drift pending at the finish is paid what the wallet gets beyond the banked coins.
  if (Vexa_PlayerManager* scorer = playerScorer()) scorer->recordFinish(pending, drift::roundTowardZero(playerCoins) - coins);
  Vexa_API::AddCurrency(booking, drift::roundTowardZero(playerCoins));
  std::vector<int> best = bookScoreList(booking, playerScore);
  booking.setInt("BestScore", best[0]);
  // Up to here the changes are gathered in the batch; this call stores them.
  resultSaved_ = Vexa_API::Commit(booking);
  if (!resultSaved_) {
    saveFailure_ = booking.store().lastFailure();
    eng::log::errorf("the result of the race could not be saved, nothing of it is booked: {}", saveFailure_);
  }

  // Raised after a failed save as well, with resultSaved and saveFailure already set for the
  // listeners. The coins are passed unrounded, the targets from lowest to highest.
  if (OnRaceFinished.hasHandlers())
    OnRaceFinished.raise(playerScore, playerCoins, targetScore1, targetScore2, targetScore3, float(best[0]), float(best[1]),
                         float(best[2]));
  if (record) veh::VehicleRecorder::forScene().toggleRecording();
}

void Vexa_GameplayManager::bookTotalPoints(eng::PrefsBatch& booking, float playerScore) {
  float sum = playerScore + static_cast<float>(booking.getInt("TotalPoints", 0));
  booking.setInt("TotalPoints", drift::roundHalfToEven(sum));
}

// Appends this race to the stored list (in finishing order) and returns the three best, 0 for
// places the list does not reach.
std::vector<int> Vexa_GameplayManager::bookScoreList(eng::PrefsBatch& booking, float playerScore) {
  std::vector<std::int32_t> stored = TypedPrefs::LoadIntArray("BestScores");
  bestScore.insert(bestScore.end(), stored.begin(), stored.end());
  bestScore.push_back(drift::roundUp(playerScore));
  // Stored before the sort, which would otherwise lose the finishing order. With 900 and 2400
  // stored, a score of 1500.2 is kept as 1501: the list becomes 900, 2400, 1501 and the result
  // 2400, 1501, 900.
  TypedPrefs::StoreIntArray(booking, "BestScores", bestScore);
  std::sort(bestScore.begin(), bestScore.end(), std::greater<int>());
  std::vector<int> best(3, 0);
  std::copy_n(bestScore.begin(), std::min<std::size_t>(3, bestScore.size()), best.begin());
  return best;
}

// Works as a toggle, with the audio listener's paused state as the memory of which way to go. Time
// scale and audio must therefore change together, as they do here and in onCreated. Listeners get
// the state after the change.
void Vexa_GameplayManager::Pause() {
  eng::log::info("Paused");
  eng::Time& time = scene().engine().time();
  if (eng::AudioListener::isPaused()) {
    time.setTimeScale(1.0f);
    eng::AudioListener::unPause();
  } else {
    time.setTimeScale(0.0f);
    eng::AudioListener::pause();
  }
  if (OnRacePaused.hasHandlers()) OnRacePaused.raise(eng::AudioListener::isPaused());
}

void Vexa_GameplayManager::Quit() {
  eng::log::info("Quitting");
  scene().engine().loadScene(0);
}

void Vexa_GameplayManager::Restart() {
  eng::log::info("Restarting");
  // Loading the scene's own build index brings up a new manager, which starts from the intro
  // again.
  scene().engine().loadScene(scene().buildIndex());
}

// Needs a recording, so with record off it does nothing at all.
void Vexa_GameplayManager::Replay() {
  eng::log::info("Replaying");
  if (!record) return;
  showReplayPanel();
  if (veh::PlayerCamera* camera = veh::PlayerCamera::active()) {
    camera->autoCycle = true;
    camera->cycleTimer = scene().engine().random().range(0.0f, 10.0f);
  }
  // The race may have ended because the car broke, so it is repaired before the replay is switched
  // on.
  if (currentPlayerCar) currentPlayerCar->repair();
  veh::VehicleRecorder::forScene().toggleReplay();
}

void Vexa_GameplayManager::showReplayPanel() {
  Vexa_UICanvasManager* hud = Vexa_UICanvasManager::Instance();
  // A scene without the HUD manager still replays; the two panels are optional one by one.
  if (!hud) return;
  if (hud->gameOverPanel) hud->gameOverPanel->setActive(false);
  if (hud->replayPanel) hud->replayPanel->setActive(true);
}
