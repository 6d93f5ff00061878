#pragma once
// The ghost of the best run on a timed track. Every race is recorded (inputs and the car's
// pose each frame, as --record-inputs does); at the finish a race that scored more than the
// kept ghost is written to ghosts/<scene>.rec in the profile folder, with the look of the car
// that drove it. The next race shows the kept run as a translucent copy of that car, placed
// each frame where that run's car was at the same time after its start. The copy has no body, collider or tag, so nothing
// in the race can touch or count it, and the race's result is the same with or without it.
//
// "ShowGhost" (stored by the pause panel's GhostSwitch) hides it. A ghost file that is
// damaged, or was made with other physics or content, is ignored with a line in the log.
// Without a profile folder (a playback, a test) nothing is read or written.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Fields.h"
#include "engine/core/Ref.h"

#include <glm/glm.hpp>

#include <memory>
#include <optional>
#include <string>

namespace veh {
class InputRecorder;
struct InputRecording;
}  // namespace veh

class RaceGhost : public eng::Component {
 public:
  static constexpr const char* kShowKey = "ShowGhost";
  static constexpr const char* kScoreSetting = "ghost score";
  static constexpr const char* kStartSetting = "race starts at";
  // The profile folder the executable plays with; empty: no ghosts are kept.
  static inline std::string profileFolder;

  glm::vec4 color{0.75f, 0.9f, 1.0f, 0.35f};  // the ghost's look: every part in this colour

  static void describeFields(eng::FieldList<RaceGhost>& f);
  // Where the ghost of this scene is kept; empty without a profile folder.
  static std::string ghostFile(const std::string& sceneName);

  // The kept run's score, or none when there is no usable ghost.
  std::optional<float> keptScore() const { return keptScore_; }
  bool ghostShown() const;
  eng::GameObject* ghostObject() const { return ghost_.get(); }

  RaceGhost();
  ~RaceGhost() override;
  void onCreated() override;
  void onEnabled() override;
  void onDisabled() override;
  void onLateUpdate() override;

 private:
  void loadKeptGhost();
  void noteCarLook();
  void buildGhostLook();
  void keepIfBest(float score);
  void placeGhost();

  std::unique_ptr<veh::InputRecorder> recorder_;
  std::unique_ptr<veh::InputRecording> kept_;
  std::optional<float> keptScore_;
  double keptStart_ = 0;    // the kept run's start, in its own seconds
  double raceStart_ = -1;   // this race's start in the recorder's seconds; -1 before
  double raceStartTime_ = 0;  // and in game time
  bool finished_ = false;
  std::optional<float> scoreToKeep_;  // a finish not yet kept
  std::size_t finishFrame_ = 0;       // frames recorded before the finishing one
  eng::Ref<eng::GameObject> ghost_;
  eng::Subscription started_;
  eng::Subscription finishedSub_;
};
