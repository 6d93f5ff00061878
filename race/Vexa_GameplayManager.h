#pragma once
// The race of a drift scene, from the first frame to the results: spawns the chosen car at the
// spawn point, runs the intro camera and countdown, hands the car to the player, counts the
// race time down (or lets a free ride run), and at the finish books the points total, the
// coins, the score list and the best score, all four in one transaction. Also pause, quit, restart and replay, which the
// scene's controls call. One per drift scene; other components reach it through Instance().
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Fields.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"

#include <functional>
#include <span>
#include <string>
#include <vector>

namespace eng {
class PrefsBatch;
}
namespace veh {
class VehicleController;
}
class Vexa_PlayerManager;

class Vexa_GameplayManager : public eng::Component, public eng::SceneSingleton<Vexa_GameplayManager> {
 public:
  enum class GameType { CountDown = 0, FreeRide = 1 };

  using onPlayerSpawned = std::function<void(Vexa_PlayerManager* Player)>;
  using onRaceStarted = std::function<void()>;
  using onRaceFinished = std::function<void(float playerScore, float playerCoins, float targetScore1, float targetScore2,
                                            float targetScore3, float bestScore1, float bestScore2, float bestScore3)>;
  using onRacePaused = std::function<void(bool state)>;

  static eng::Event<Vexa_PlayerManager*> OnPlayerSpawned;
  static eng::Event<> OnRaceStarted;
  static eng::Event<float, float, float, float, float, float, float, float> OnRaceFinished;
  static eng::Event<bool> OnRacePaused;

  eng::Ref<veh::VehicleController> currentPlayerCar;
  int selectedPlayerCarIndex = 0;
  eng::Ref<eng::GameObject> spawnPoint;  // also where out-of-bounds volumes put the car back
  GameType gameType = GameType::CountDown;
  bool raceStarted = false;
  float countDown = 0;  // seconds of intro and countdown; 0 when the player skips the intro
  eng::Ref<eng::GameObject> introCamera;
  float targetTime = 100;
  float currentTimer = 0;  // seconds left; -1 through a free ride
  float targetScore3 = 10000;
  float targetScore2 = 5000;
  float targetScore1 = 2500;
  std::vector<int> bestScore;
  float speedLimit = 35;     // km/h; no-drift zones replace it while the car is inside
  float defSpeedLimit = 35;  // the scene's own, restored on leaving a zone
  bool isNight = false;
  bool record = true;

  static void describeFields(eng::FieldList<Vexa_GameplayManager>& f);

  void FinishRace();
  void Pause();
  void Quit();
  void Restart();
  void Replay();

  // True once the race has finished (whether or not its result could be stored).
  bool raceFinished() const { return finished_; }
  // Game seconds until the car is handed to the player: above 0 through the intro, 0 or less
  // once the race runs (how long ago it started), infinite before the intro has begun.
  float secondsToStart() const;
  // The coins a finish pays for these banked coins and pending drift points (before the
  // whole-coin rounding of the wallet).
  static float coinsForFinish(int bankedCoins, float pendingPoints) { return pendingPoints / 10.0f + float(bankedCoins); }
  // The points this race booked, pending drift included; 0 until the finish.
  float bookedScore() const { return bookedScore_; }
  // After the finish: whether its result is stored; when not, nothing of it is, and
  // saveFailure says why in the player's words.
  bool resultSaved() const { return resultSaved_; }
  const std::string& saveFailure() const { return saveFailure_; }

  void onCreated() override;
  void onStart() override;
  void onUpdate() override;
  void templatesToPrepare(std::vector<std::shared_ptr<const eng::Template>>& out) const override;

 private:
  void StartGame();
  void SpawnPlayer();
  int validCarIndex(int count) const;
  eng::Routine LoadStats();
  eng::Routine StartRace();
  eng::Routine IntroCamera();
  void countRaceTime(float dt);
  void disableIntroAnimator();
  Vexa_PlayerManager* playerScorer() const;
  void bookTotalPoints(eng::PrefsBatch& booking, float playerScore);
  std::vector<int> bookScoreList(eng::PrefsBatch& booking, float playerScore);

  void showReplayPanel();

  bool finished_ = false;
  float bookedScore_ = 0;
  double startsAt_ = -1;  // game time the intro ends; -1 until it begins
  bool resultSaved_ = false;
  std::string saveFailure_;
};

std::span<const char* const> enumNames(Vexa_GameplayManager::GameType);
