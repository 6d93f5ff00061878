#pragma once
// The player's camera as the race sees it: one object that an intro rig can borrow and give
// back, and automatic cycling through the follow camera's modes for replays. Sits on the
// camera object beside the FollowCamera it cycles.
#include "engine/core/Component.h"
#include "engine/core/Fields.h"

namespace veh {

class FollowCamera;

class PlayerCamera : public eng::Component {
 public:
  bool autoCycle = false;
  // Seconds left until the next automatic switch; counts down only while autoCycle is on.
  float cycleTimer = 0.0f;
  // Seconds each mode is shown after an automatic switch.
  float cycleInterval = 6.0f;

  static void describeFields(eng::FieldList<PlayerCamera>& f);

  // The player camera enabled last, or the first active one in the scene; null when there is none.
  static PlayerCamera* active();

  eng::GameObject& object() const { return gameObject(); }
  FollowCamera* followCamera() const;

  void onEnabled() override;
  void onDisabled() override;
  void onUpdate() override;

 private:
  void switchMode();
};

}  // namespace veh
