#pragma once
// A recorded run: what the player did each frame (keys, input axes, the pointer, the driving
// input of every controller, the commands of a script), what the run started from (scene,
// seed, the profile's stored values, run settings), what it was built against (the content
// files that shape driving and the physics settings), and what came of it: the player car's
// pose each frame, a checksum of that pose once per second of game time and the result.
//
// Playing the inputs back on the same content and physics gives the same poses, so the
// checksums tell the first second at which a change of physics made a car drive differently.
//
// Stored as a little-endian binary file ending in a checksum of its bytes, so a damaged file
// is refused with the reason instead of being played wrong.
#include "engine/core/PrefsStore.h"
#include "vehicle/VehicleInput.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cstdint>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace veh {

// A file that is not a recording, is damaged or cannot be read or written: the message names
// the file and what is wrong.
class InputRecordingError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// How a key or the pointer's button changed during a frame, given its state before.
enum class PressChange : std::uint8_t { Up = 0, Down = 1, DownUp = 2, UpDown = 3 };

struct RecordedPose {
  glm::vec3 position{0.0f};
  glm::quat rotation{1, 0, 0, 0};
};

// A part of the recorded car as it was drawn: a mesh (by its asset name) placed in the car's
// own space, and the colour of each of its material slots. A ghost of the run is built from
// these, so it shows the car, paint and parts that set the run whatever the player drives now.
struct RecordedPart {
  std::string mesh;
  glm::vec3 position{0.0f};
  glm::quat rotation{1, 0, 0, 0};
  glm::vec3 scale{1.0f};
  std::vector<glm::vec4> colors;
};

struct RecordedInputFrame {
  float dt = 0;    // real seconds the frame was given
  float time = 0;  // game seconds since recording began, at the end of the frame
  std::vector<std::pair<std::string, PressChange>> keys;
  std::vector<std::pair<std::string, float>> axes;  // axes set to a new value
  std::optional<glm::vec2> pointerPosition;         // when it moved
  std::optional<PressChange> pointerButton;         // when it was pressed or released
  bool pointerPresent = false;
  float scroll = 0;
  std::optional<glm::ivec2> screenSize;  // when it changed
  VehicleInput driving;                  // what the player's controls asked of the car
  std::vector<std::string> actions;      // script commands done before the frame ("click PATH X Y")
  std::optional<RecordedPose> pose;      // the player car after the frame
};

struct InputRecording {
  // 3 added the car's look; files of 2 are still read (with no look).
  static constexpr std::uint32_t kFormatVersion = 3;
  static constexpr std::uint32_t kOldestFormatRead = 2;
  // The setting a recorder notes when it began in a physics world that had already run (one
  // kept across a scene load): such a run cannot be set up again to play back exactly.
  static constexpr const char* kCarriedWorldSetting = "physics world";

  std::string sceneName;
  int sceneIndex = 0;
  std::uint64_t seed = 0;
  // How the run was set up (autopilot, on-screen controls, ...), by name.
  std::vector<std::pair<std::string, std::string>> settings;
  // The physics it drove with, by name ("physics step", ...): another build must match.
  std::vector<std::pair<std::string, std::string>> physics;
  // Every content file that shapes driving, relative to the assets root, with its hash.
  std::vector<std::pair<std::string, std::uint64_t>> content;
  std::vector<eng::PrefEntry> profile;  // the stored values the run started from
  std::vector<RecordedInputFrame> frames;
  std::vector<std::uint64_t> secondChecksums;  // [k]: the pose at the first frame of game second k+1
  std::string result;                           // what the run ended with, in words
  std::string car;                              // the player's car as the race began (its template)
  std::vector<RecordedPart> look;               // and how it was drawn; empty when not noted

  std::string setting(const std::string& name) const;
  double duration() const;  // real seconds of all frames
  // The pose at this many game seconds since recording began, between the frames around it;
  // none before the first pose or after the last.
  std::optional<RecordedPose> poseAt(double seconds) const;

  std::vector<std::uint8_t> toBytes() const;
  // name: the file's name for messages. Throws InputRecordingError.
  static InputRecording fromBytes(std::span<const std::uint8_t> bytes, const std::string& name);
  // Written to a file beside it first, then renamed over it: a crash never leaves half a file.
  void save(const std::string& path) const;
  static InputRecording load(const std::string& path);
};

// The checksum of a pose as tests compare it: positions to a tenth of a millimetre, rotations
// to 1e-5, so a pose printed and read back gives the same sum.
std::uint64_t poseChecksum(const RecordedPose& pose);

}  // namespace veh
