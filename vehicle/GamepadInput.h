#pragma once
// Game controllers through SDL, plugged in and out while the game runs. Sticks and triggers
// become driving input; every button is also set as an input key named "Gamepad South",
// "Gamepad North", ... so that the UI's named buttons and the camera key see them too. A
// pad with a motion sensor reports its accelerometer for tilt steering.
#include "vehicle/VehicleInput.h"

#include <glm/glm.hpp>

#include <string>
#include <vector>

union SDL_Event;
struct _SDL_GameController;

namespace eng {
class Input;
}

namespace veh {

class GamepadInput {
 public:
  GamepadInput() = default;
  GamepadInput(const GamepadInput&) = delete;
  GamepadInput& operator=(const GamepadInput&) = delete;
  ~GamepadInput();

  float stickDeadZone = 0.15f;
  float triggerDeadZone = 0.05f;

  // Opens SDL's game-controller subsystem; pads already plugged in then arrive as added events.
  bool startSdl();
  // Takes the controller events among those the window did not use; false for any other.
  bool handleEvent(const SDL_Event& event, eng::Input& input);

  // The pads' driving input, the strongest of all pads on each axis.
  VehicleInput driving() const;
  // Acceleration in m/s² in the pad's frame (x right, y up, z towards the player), from the
  // first pad that has a working accelerometer; false when none has.
  bool acceleration(glm::vec3& out) const;
  int connectedCount() const { return int(pads_.size()); }
  void closeAll(eng::Input& input);

  static const char* buttonKeyName(int sdlButton);

 private:
  struct Pad {
    _SDL_GameController* controller = nullptr;
    int instanceId = -1;
    float axes[6] = {};  // SDL_CONTROLLER_AXIS_LEFTX ... TRIGGERRIGHT, -1..1
    std::vector<int> heldButtons;
    bool hasAccelerometer = false;
    glm::vec3 acceleration{0.0f};
  };
  void open(int deviceIndex);
  void close(int instanceId, eng::Input& input);
  Pad* find(int instanceId);
  VehicleInput padDriving(const Pad& pad) const;
  float stick(float raw) const;
  static void setStickKeys(const Pad& pad, eng::Input& input);

  std::vector<Pad> pads_;
  bool sdlStarted_ = false;
};

}  // namespace veh
