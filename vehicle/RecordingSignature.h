#pragma once
// What a recorded run depends on besides its inputs: the physics settings of the build and the
// content files that shape driving (tracks, cars, wheels, props, the data assets, the layers
// that collide). A recording made against other ones would drive differently, so playing it
// is refused with the names of what differs, never played into a wrong score.
//
// Raise kVehiclePhysicsVersion with a change to the cars' physics that is meant to change how
// they drive: recordings made before it are then refused by name instead of failing at some
// second of their checksums.
#include "vehicle/InputRecording.h"

#include <string>
#include <vector>

namespace eng {
class Assets;
}

namespace veh {

class RecordingSignature {
 public:
  static constexpr int kVehiclePhysicsVersion = 1;

  // The settings that decide how bodies move, by name, as the running build has them.
  static std::vector<std::pair<std::string, std::string>> physics();
  // The driving content of these scene files and of every car, wheel and prop, each with a
  // hash of its bytes, sorted by name. UI templates, materials and sounds do not drive.
  static std::vector<std::pair<std::string, std::uint64_t>> content(const eng::Assets& assets,
                                                                    const std::vector<std::string>& sceneFiles);
  // Why the recording cannot be played on this build and content, empty when it can.
  static std::string whyIncompatible(const InputRecording& recording, const eng::Assets& assets);
};

}  // namespace veh
