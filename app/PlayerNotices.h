#pragma once
// Messages the player must read whatever screen is up: the profile could not be read and was
// moved aside, progress could not be saved. A banner across the top of the screen, on a canvas
// of its own above every scene's, lists them until the player presses its OK button (which
// hides it); a scene load builds it again in the new scene while any message is left.
//
// It also watches the active preferences store: every refused write or commit not seen yet
// adds "Progress could not be saved: WHY." (once per reason while the banner is up).
//
// The banner's objects, for scripts: ProfileNotice/Panel/Message (the label) and
// ProfileNotice/Panel/Dismiss (the button).
#include "engine/core/EngineSystem.h"
#include "engine/core/Ref.h"

#include <string>
#include <vector>

namespace eng {
class Engine;
class GameObject;
}  // namespace eng

namespace drift {

class PlayerNotices : public eng::EngineSystem {
 public:
  // Registers itself with the engine for its lifetime.
  explicit PlayerNotices(eng::Engine& engine);
  ~PlayerNotices() override;
  PlayerNotices(const PlayerNotices&) = delete;
  PlayerNotices& operator=(const PlayerNotices&) = delete;

  // Shown from now on, on the current screen or, when none is loaded yet, the first one.
  void add(std::string message);
  // What the banner lists; empty once the player has dismissed it.
  const std::vector<std::string>& messages() const { return messages_; }
  void dismiss();

  static std::string saveFailureMessage(const std::string& why);

  void afterLateUpdate() override;
  void sceneUnloading() override;
  void sceneLoaded() override;

 private:
  void noteNewSaveFailures();
  void show();
  eng::GameObject& build();

  eng::Engine& engine_;
  std::vector<std::string> messages_;
  int failuresSeen_ = 0;
  eng::Ref<eng::GameObject> banner_;
};

}  // namespace drift
