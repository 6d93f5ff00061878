/*
 * Turns SDL controller events into named keys on the input object as they arrive, and into per-pad
 * axis and button state that driving() and acceleration() read on demand. startSdl has to succeed
 * before this class can receive pads; after that handleEvent opens, updates and closes them,
 * looking each one up by its SDL instance id. Keys are set at event time, while dead zones are
 * applied only when driving input is asked for, so the stored axes stay raw.
 */
#include "vehicle/GamepadInput.h"

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "vehicle/InputMixing.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

namespace veh {
namespace {

// The left stick pushed well over to a side counts as a held key ("Gamepad Stick Up", ...),
// so that menus move with it as with the d-pad. It lets go nearer the centre than it
// presses, so a stick resting near the threshold does not repeat.
void setStickKey(eng::Input& input, const char* name, float push) {
  // The current key state decides which threshold matters: a push of 0.65 presses, easing back to
  // 0.5 changes nothing, and only a drop below 0.4 releases.
  constexpr float kPress = 0.6f, kRelease = 0.4f;
  if (push > kPress && !input.key(name)) input.setKey(name, true);
  if (push < kRelease && input.key(name)) input.setKey(name, false);
}

}  // namespace

// Pads are closed before the subsystem that owns them quits. No Input is at hand here, so held
// keys are released only by closeAll, which must run earlier if that matters.
GamepadInput::~GamepadInput() {
  for (Pad& pad : pads_) SDL_GameControllerClose(pad.controller);
  pads_.clear();
  if (sdlStarted_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_SENSOR);
}

bool GamepadInput::startSdl() {
  // SDL counts subsystem starts, so a repeated call must not add a second one that the
  // destructor's single quit would leave open.
  if (sdlStarted_) return true;
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_SENSOR) != 0) {
    eng::log::warningf("Gamepads are not available: {}", SDL_GetError());
    return false;
  }
  sdlStarted_ = true;
  return true;
}

const char* GamepadInput::buttonKeyName(int sdlButton) {
  switch (sdlButton) {
    case SDL_CONTROLLER_BUTTON_A: return "Gamepad South";
    case SDL_CONTROLLER_BUTTON_B: return "Gamepad East";
    case SDL_CONTROLLER_BUTTON_X: return "Gamepad West";
    case SDL_CONTROLLER_BUTTON_Y: return "Gamepad North";
    case SDL_CONTROLLER_BUTTON_BACK: return "Gamepad Back";
    case SDL_CONTROLLER_BUTTON_GUIDE: return "Gamepad Guide";
    case SDL_CONTROLLER_BUTTON_START: return "Gamepad Start";
    case SDL_CONTROLLER_BUTTON_LEFTSTICK: return "Gamepad Left Stick";
    case SDL_CONTROLLER_BUTTON_RIGHTSTICK: return "Gamepad Right Stick";
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return "Gamepad Left Shoulder";
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return "Gamepad Right Shoulder";
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return "Gamepad Up";
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return "Gamepad Down";
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return "Gamepad Left";
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return "Gamepad Right";
    default: return nullptr;
  }
}

bool GamepadInput::handleEvent(const SDL_Event& event, eng::Input& input) {
  switch (event.type) {
    case SDL_CONTROLLERDEVICEADDED:
      open(event.cdevice.which);
      return true;
    case SDL_CONTROLLERDEVICEREMOVED:
      close(event.cdevice.which, input);
      return true;
    case SDL_CONTROLLERAXISMOTION:
      if (Pad* pad = find(event.caxis.which); pad && event.caxis.axis < 6) {
        // SDL's range is lopsided: -32768 / 32767 falls just under -1, hence the clamp, while
        // 32767 gives exactly 1.
        pad->axes[event.caxis.axis] = std::max(-1.0f, float(event.caxis.value) / 32767.0f);
        setStickKeys(*pad, input);
      }
      return true;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
      Pad* pad = find(event.cbutton.which);
      const char* name = buttonKeyName(event.cbutton.button);
      // A button without a name, or from a pad that is not open, still counts as handled.
      if (!pad || !name) return true;
      bool down = event.type == SDL_CONTROLLERBUTTONDOWN;
      // Removing before adding keeps a button in the list at most once, even if a down event
      // repeats.
      std::erase(pad->heldButtons, int(event.cbutton.button));
      if (down) pad->heldButtons.push_back(event.cbutton.button);
      input.setKey(name, down);
      return true;
    }
    case SDL_CONTROLLERSENSORUPDATE:
      if (Pad* pad = find(event.csensor.which); pad && event.csensor.sensor == SDL_SENSOR_ACCEL)
        pad->acceleration = {event.csensor.data[0], event.csensor.data[1], event.csensor.data[2]};
      return true;
    default:
      return false;
  }
}

// The added event carries a device index, while later events carry an instance id, which is known
// only once the controller is open.
void GamepadInput::open(int deviceIndex) {
  SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
  if (!controller) {
    eng::log::warningf("Gamepad {} could not be opened: {}", deviceIndex, SDL_GetError());
    return;
  }
  int id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
  if (find(id)) {  // SDL reports pads present at start-up both ways
    // SDL counts opens of the same controller, so this undoes the second open and leaves the
    // stored pad's handle working.
    SDL_GameControllerClose(controller);
    return;
  }
  Pad pad;
  pad.controller = controller;
  pad.instanceId = id;
  if (SDL_GameControllerHasSensor(controller, SDL_SENSOR_ACCEL))
    pad.hasAccelerometer = SDL_GameControllerSetSensorEnabled(controller, SDL_SENSOR_ACCEL, SDL_TRUE) == 0;
  const char* name = SDL_GameControllerName(controller);
  eng::log::infof("Gamepad connected: {}{}", name ? name : "unnamed", pad.hasAccelerometer ? " (with motion sensor)" : "");
  pads_.push_back(pad);
}

void GamepadInput::close(int instanceId, eng::Input& input) {
  auto it = std::find_if(pads_.begin(), pads_.end(), [&](const Pad& p) { return p.instanceId == instanceId; });
  if (it == pads_.end()) return;
  // A pad pulled out with a button held must not leave that button held for ever.
  for (int button : it->heldButtons)
    if (const char* name = buttonKeyName(button)) input.setKey(name, false);
  // A copy with its sticks at rest goes through the usual path: a push of 0 is under the release
  // threshold, so stick keys still held are let go.
  Pad centred = *it;
  std::fill(std::begin(centred.axes), std::end(centred.axes), 0.0f);
  setStickKeys(centred, input);
  SDL_GameControllerClose(it->controller);
  pads_.erase(it);
  eng::log::info("Gamepad disconnected");
}

// Ends because close() erases the pad it is given, so the front is a different pad each time.
void GamepadInput::closeAll(eng::Input& input) {
  while (!pads_.empty()) close(pads_.front().instanceId, input);
}

GamepadInput::Pad* GamepadInput::find(int instanceId) {
  for (Pad& pad : pads_)
    if (pad.instanceId == instanceId) return &pad;
  return nullptr;
}

void GamepadInput::setStickKeys(const Pad& pad, eng::Input& input) {
  float x = pad.axes[SDL_CONTROLLER_AXIS_LEFTX], y = pad.axes[SDL_CONTROLLER_AXIS_LEFTY];  // y down
  setStickKey(input, "Gamepad Stick Left", -x);
  setStickKey(input, "Gamepad Stick Right", x);
  setStickKey(input, "Gamepad Stick Up", -y);
  setStickKey(input, "Gamepad Stick Down", y);
}

// Rescales what lies beyond the dead zone so that output starts from 0 at its edge and still
// reaches 1. With a zone of 0.15, a raw -0.575 gives 0.425 / 0.85 = 0.5, then takes the sign back:
// -0.5.
float GamepadInput::stick(float raw) const {
  float size = std::fabs(raw);
  if (size <= stickDeadZone) return 0;
  return std::copysign((size - stickDeadZone) / (1.0f - stickDeadZone), raw);
}

VehicleInput GamepadInput::padDriving(const Pad& pad) const {
  // Unlike the stick, a trigger is not rescaled: 0.04 gives 0, but 0.06 stays 0.06.
  auto trigger = [&](float raw) { return raw > triggerDeadZone ? raw : 0.0f; };
  auto held = [&](int button) { return std::find(pad.heldButtons.begin(), pad.heldButtons.end(), button) != pad.heldButtons.end(); };
  VehicleInput in;
  in.steer = stick(pad.axes[SDL_CONTROLLER_AXIS_LEFTX]);
  in.throttle = trigger(pad.axes[SDL_CONTROLLER_AXIS_TRIGGERRIGHT]);
  in.brake = trigger(pad.axes[SDL_CONTROLLER_AXIS_TRIGGERLEFT]);
  in.handbrake = held(SDL_CONTROLLER_BUTTON_X) || held(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER) ? 1.0f : 0.0f;
  return in;
}

// Folds the pads together axis by axis: steering of -0.8 on one and 0.5 on another gives -0.8.
// Equal pushes in opposite directions keep the earlier pad's value.
VehicleInput GamepadInput::driving() const {
  VehicleInput combined;
  for (const Pad& pad : pads_) combined = strongest(combined, padDriving(pad));
  return combined;
}

// Leaves out untouched when it returns false.
bool GamepadInput::acceleration(glm::vec3& out) const {
  for (const Pad& pad : pads_)
    if (pad.hasAccelerometer) {
      out = pad.acceleration;
      return true;
    }
  return false;
}

}  // namespace veh
