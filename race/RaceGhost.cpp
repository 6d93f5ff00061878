/*
 * Records the race from scene load and replays the best kept run beside it. onCreated starts the
 * recorder and reads the kept file, the race's start event notes the start on two clocks and
 * builds the ghost, and onLateUpdate moves it and later saves a finished race. Without a profile
 * folder recorder_ stays null, onEnabled subscribes to nothing and the rest idles.
 */
#include "race/RaceGhost.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "profile/TypedPrefs.h"
#include "race/GhostLook.h"
#include "race/Vexa_GameplayManager.h"
#include "vehicle/InputRecorder.h"
#include "vehicle/InputRecording.h"
#include "vehicle/RecordingSignature.h"
#include "vehicle/VehicleController.h"

#include <fmt/format.h>

#include <cstdlib>
#include <filesystem>

void RaceGhost::describeFields(eng::FieldList<RaceGhost>& f) { f.add("color", &RaceGhost::color); }

// Defined here because the header only forward declares the recorder and recording, and unique_ptr
// needs the complete types to delete them.
RaceGhost::RaceGhost() = default;
RaceGhost::~RaceGhost() = default;

std::string RaceGhost::ghostFile(const std::string& sceneName) {
  if (profileFolder.empty()) return "";
  return (std::filesystem::path(profileFolder) / "ghosts" / (sceneName + ".rec")).string();
}

bool RaceGhost::ghostShown() const { return ghost_ && ghost_->activeSelf(); }

// Recording starts with the scene, so that the kept file plays back as a run of its own.
void RaceGhost::onCreated() {
  if (profileFolder.empty()) return;
  recorder_ = std::make_unique<veh::InputRecorder>(scene().engine(), scene().buildIndex());
  loadKeptGhost();
}

void RaceGhost::onEnabled() {
  if (!recorder_) return;
  started_ = eng::Subscription(Vexa_GameplayManager::OnRaceStarted, [this] {
    // The recorder's clock goes into the file as this run's start; game time measures how far the
    // current race has come.
    raceStart_ = recorder_->elapsed();
    raceStartTime_ = scene().engine().time().time();
    noteCarLook();
    buildGhostLook();
  });
  finishedSub_ = eng::Subscription(Vexa_GameplayManager::OnRaceFinished,
                                   [this](float score, float, float, float, float, float, float, float) {
                                     // Hides the ghost from the next placeGhost on.
                                     finished_ = true;
                                     // Kept next frame, once the recorder has the finishing frame.
                                     scoreToKeep_ = score;
                                     finishFrame_ = recorder_->recording().frames.size();
                                   });
}

void RaceGhost::onDisabled() {
  started_.reset();
  finishedSub_.reset();
}

// The members are set only after every check has passed, so a refused file leaves keptScore_ empty
// and the next saved result replaces it whatever its score.
void RaceGhost::loadKeptGhost() {
  const std::string file = ghostFile(scene().name());
  // No file is the normal case before a first kept run, so it isn't logged.
  if (!std::filesystem::exists(file)) return;
  try {
    auto kept = std::make_unique<veh::InputRecording>(veh::InputRecording::load(file));
    std::string why = veh::RecordingSignature::whyIncompatible(*kept, scene().engine().assets());
    if (why.empty() && kept->sceneName != scene().name())
      why = fmt::format("it is a run of {}, not of {}", kept->sceneName, scene().name());
    char* end = nullptr;
    std::string score = kept->setting(kScoreSetting), start = kept->setting(kStartSetting);
    float keptScore = std::strtof(score.c_str(), &end);
    // The whole text must parse, so "1200x" is refused. An empty score needs its own test, since
    // strtof stops at its end as well.
    if (why.empty() && (score.empty() || *end != '\0' || start.empty())) why = "it holds no score or start of its race";
    if (!why.empty()) {
      eng::log::warningf("ghost: {} is ignored: {}; this race runs without a ghost", file, why);
      return;
    }
    keptStart_ = std::strtod(start.c_str(), nullptr);
    keptScore_ = keptScore;
    kept_ = std::move(kept);
  } catch (const veh::InputRecordingError& e) {
    eng::log::warningf("ghost: {} is ignored ({}); this race runs without a ghost", file, e.what());
  }
}

// The car that sets a run is kept with it, so that its ghost shows that car with its paint
// and parts, whatever the player drives when racing it.
void RaceGhost::noteCarLook() {
  Vexa_GameplayManager* race = Vexa_GameplayManager::Instance();
  veh::VehicleController* car = race ? race->currentPlayerCar.get() : nullptr;
  if (car) recorder_->noteCarLook(car->gameObject().name, GhostLook::capture(car->gameObject()));
}

// The kept run's car as it was drawn; a ghost kept before cars were noted takes the look of the
// player's car. Only its look is copied: a body, a collider or a tag would let the race feel it.
void RaceGhost::buildGhostLook() {
  // Built once at most, and only when a kept run was loaded.
  if (!kept_ || ghost_) return;
  Vexa_GameplayManager* race = Vexa_GameplayManager::Instance();
  veh::VehicleController* car = race ? race->currentPlayerCar.get() : nullptr;
  if (!car) return;
  std::vector<veh::RecordedPart> parts = kept_->look;
  if (parts.empty()) parts = GhostLook::capture(car->gameObject());
  ghost_.reset(&GhostLook::build(scene(), parts, color, car->gameObject().layer));
  // Placed at once, so it isn't seen where it was built until the next late update.
  placeGhost();
}

void RaceGhost::placeGhost() {
  if (!ghost_) return;
  std::optional<veh::RecordedPose> pose;
  // No pose before the start, after the finish or with the ghost switched off. The setting is read
  // on each call, so a change shows during the race.
  if (raceStart_ >= 0 && !finished_ && TypedPrefs::LoadBool(kShowKey, true))
    pose = kept_->poseAt(keptStart_ + (scene().engine().time().time() - raceStartTime_));
  if (pose) ghost_->setPositionAndRotation(pose->position, pose->rotation);
  // A time without a pose hides the ghost and leaves its transform alone.
  if (ghost_->activeSelf() != pose.has_value()) ghost_->setActive(pose.has_value());
}

void RaceGhost::onLateUpdate() {
  placeGhost();
  // Waits for a frame beyond the count taken at the finish event: 900 then means saving at 901 or
  // more.
  if (scoreToKeep_ && recorder_->recording().frames.size() > finishFrame_) {
    keepIfBest(*scoreToKeep_);
    // Cleared whether or not the file was written, so a finish gets one attempt.
    scoreToKeep_.reset();
  }
}

void RaceGhost::keepIfBest(float score) {
  Vexa_GameplayManager* race = Vexa_GameplayManager::Instance();
  // A race whose start was not seen has no start time to store, and one whose result wasn't saved
  // leaves no ghost either.
  if (!recorder_ || raceStart_ < 0 || (race && !race->resultSaved())) return;
  // A tie keeps the older ghost.
  if (keptScore_ && score <= *keptScore_) return;
  const std::string file = ghostFile(scene().name());
  try {
    std::filesystem::create_directories(std::filesystem::path(file).parent_path());
    // Both settings go in before finish and save, as loadKeptGhost refuses a file lacking either.
    // The {} format writes enough digits to read the same value back.
    recorder_->addSetting(kScoreSetting, fmt::format("{}", score));
    recorder_->addSetting(kStartSetting, fmt::format("{}", raceStart_));
    recorder_->finish(fmt::format("race finished: score {}", score)).save(file);
    eng::log::infof("ghost: this race's {} points are the best on {}; kept in {}", score, scene().name(), file);
  } catch (const std::exception& e) {
    // A full disk or a missing permission costs only the ghost; the exception doesn't reach the
    // race.
    eng::log::warningf("ghost: the best race could not be kept: {}", e.what());
  }
}
