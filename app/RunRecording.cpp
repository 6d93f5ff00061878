/*
 * Puts the state of a run into one line of text, and loads input recordings that can be played
 * back here. The two functions share no state: runResult looks at the live scene, while
 * loadPlayableRecording reports a refusal as std::runtime_error.
 */
#include "app/RunRecording.h"

#include "engine/core/Assets.h"
#include "engine/core/Engine.h"
#include "missions/HeadlessMissionReport.h"
#include "race/Vexa_GameplayManager.h"
#include "race/Vexa_PlayerManager.h"
#include "vehicle/RecordingSignature.h"
#include "vehicle/VehicleController.h"

#include <fmt/format.h>

#include <stdexcept>

namespace drift {

std::string runResult(eng::Engine& engine) {
  eng::Scene& scene = engine.scene();
  // A race takes precedence over a mission, and the bare scene name is left for scenes with
  // neither.
  if (Vexa_GameplayManager* race = Vexa_GameplayManager::Instance()) {
    if (race->raceFinished()) return fmt::format("race finished: score {}", race->bookedScore());
    veh::VehicleController* car = race->currentPlayerCar.get();
    // With no car, or a car without this component, both point figures print as 0.
    auto* scorer = car ? car->gameObject().getComponent<Vexa_PlayerManager>() : nullptr;
    return fmt::format("race under way in {}: {} points banked, {} pending", scene.name(),
                       scorer ? scorer->totalDriftPoints : 0.0f, scorer ? scorer->currentDriftPoints : 0.0f);
  }
  if (auto* mission = scene.findFirstActive<HeadlessMissionReport>()) {
    std::string outcome = mission->outcome();
    return fmt::format("mission {} {}", scene.name(), outcome.empty() ? std::string("undecided") : outcome);
  }
  return fmt::format("scene {}", scene.name());
}

veh::InputRecording loadPlayableRecording(const std::string& file, const std::string& assetsRoot) {
  veh::InputRecording recording;
  try {
    recording = veh::InputRecording::load(file);
  } catch (const veh::InputRecordingError& e) {
    // Rethrown with its text unchanged, as the type the header promises.
    throw std::runtime_error(e.what());
  }
  eng::Assets assets(assetsRoot);
  std::string why = veh::RecordingSignature::whyIncompatible(recording, assets);
  if (!why.empty()) throw std::runtime_error(fmt::format("{} cannot be played on this build: {}", file, why));
  // An empty setting passes. Any other value refuses the recording and goes into the message to
  // describe the world it began in.
  if (std::string world = recording.setting(veh::InputRecording::kCarriedWorldSetting); !world.empty())
    throw std::runtime_error(fmt::format("{} cannot be played exactly: it began in a physics world {}, which a "
                                         "playback cannot set up again",
                                         file, world));
  return recording;
}

}  // namespace drift
