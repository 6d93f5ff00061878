#pragma once
// The executable's side of recorded runs (--record-inputs, --play-inputs): what a run's
// result is in words, the host's settings a recording keeps, and the lines a playback prints.
#include "vehicle/InputRecording.h"

#include <string>

namespace eng {
class Engine;
}

namespace drift {

// How the run stands: the race's booked score, the mission's outcome, or the scene and time.
std::string runResult(eng::Engine& engine);

// Loads a recording for playback and checks that this build and content can play it; throws
// std::runtime_error with a message naming the file and what is wrong or differs.
veh::InputRecording loadPlayableRecording(const std::string& file, const std::string& assetsRoot);

}  // namespace drift
