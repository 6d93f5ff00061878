/*
 * Turns the player's devices into one VehicleInput a frame and hands it to the car.
 * afterLateUpdate() runs the sequence: help page and autopilot switch first, then one lookup of
 * the active car, which goes to the on-screen controls, the reset and last the driving step.
 * read() merges the sources through strongest(), unless a replayed input is set, which stands in
 * for them all. What the car was given is kept in driven_ with its frame number, so
 * drivingOfThisFrame() can give a recorder the same values.
 */
#include "vehicle/PlayerInput.h"

#include "engine/core/Engine.h"
#include "engine/render/SdlEventPump.h"
#include "vehicle/Autopilot.h"
#include "vehicle/DrivingBindings.h"
#include "vehicle/InputMixing.h"
#include "vehicle/MobileControllerSettings.h"
#include "vehicle/MobileControls.h"
#include "vehicle/TrackReset.h"
#include "vehicle/VehicleController.h"
#include "vehicle/VehicleManager.h"

#include <SDL.h>

#include <algorithm>

namespace veh {

namespace {
PlayerInput* gInstance = nullptr;

bool bindingHeld(const eng::Input& input, DrivingAction action) {
  for (std::string_view key : kDrivingBindings[action].keys)
    if (!key.empty() && input.key(key)) return true;
  return false;
}

bool bindingWentDown(const eng::Input& input, DrivingAction action) {
  for (std::string_view key : kDrivingBindings[action].keys)
    if (!key.empty() && input.keyDown(key)) return true;
  return false;
}

float pressed(bool held) { return held ? 1.0f : 0.0f; }
}  // namespace

PlayerInput::PlayerInput(eng::Engine& engine) : engine_(engine) {
  engine_.addSystem(*this);
  gInstance = this;
}

PlayerInput::~PlayerInput() {
  engine_.removeSystem(*this);
  // A PlayerInput made later may have taken the slot, and its entry must survive this one's end.
  if (gInstance == this) gInstance = nullptr;
}

PlayerInput* PlayerInput::instance() { return gInstance; }

bool PlayerInput::startGamepads() { return gamepads_.startSdl(); }

void PlayerInput::connect(eng::SdlEventPump& pump) {
  startGamepads();
  pump.onUnhandledEvent = [this](const SDL_Event& event) { handleSdlEvent(event); };
}

bool PlayerInput::handleSdlEvent(const SDL_Event& event) { return gamepads_.handleEvent(event, engine_.input()); }

VehicleInput PlayerInput::readKeyboard() const {
  const eng::Input& input = engine_.input();
  VehicleInput in;
  in.throttle = pressed(bindingHeld(input, kThrottle));
  in.brake = pressed(bindingHeld(input, kBrake));
  // Right is positive; with both keys held, 1 - 1 gives 0 and they cancel out.
  in.steer = pressed(bindingHeld(input, kSteerRight)) - pressed(bindingHeld(input, kSteerLeft));
  in.handbrake = pressed(bindingHeld(input, kHandbrake));
  return in;
}

VehicleInput PlayerInput::readScriptAxes() const {
  const eng::Input& input = engine_.input();
  // The clamps hold a script's value to the range the keyboard gives: a Throttle axis at 1.7
  // counts as 1, a Steer axis at -3 as -1.
  return {std::clamp(input.axis("Throttle"), 0.0f, 1.0f), std::clamp(input.axis("Brake"), 0.0f, 1.0f),
          std::clamp(input.axis("Steer"), -1.0f, 1.0f), std::clamp(input.axis("Handbrake"), 0.0f, 1.0f)};
}

VehicleInput PlayerInput::readMobile() const {
  if (!MobileControllerSettings::mobileControlsEnabled()) return {};
  MobileControls* controls = mobile_.get();
  return controls && controls->isActiveAndEnabled() ? controls->current() : VehicleInput{};
}

VehicleInput PlayerInput::read() const {
  if (replayed_) return *replayed_;
  VehicleInput in = strongest(readKeyboard(), readScriptAxes());
  in = strongest(in, gamepads_.driving());
  return strongest(in, readMobile());
}

void PlayerInput::setHelpShown(bool shown) {
  help_.setShown(shown);
  help_.refresh(engine_.scene());
}

void PlayerInput::afterLateUpdate() {
  const eng::Input& input = engine_.input();
  if (bindingWentDown(input, kToggleHelp) || input.keyDown("Gamepad Back")) help_.setShown(!help_.shown());
  help_.refresh(engine_.scene());
  Autopilot::applyGlobalSwitch();
  // Looked up once: nothing below registers another car, and a car destroyed meanwhile is only
  // disabled until the frame's end.
  VehicleController* car = VehicleManager::activePlayerVehicle();
  // Must come before driveActiveVehicle(): read() takes the on-screen controls into account only
  // while they are active, and this call settles that and their sensor reading for the frame.
  updateMobileControls(car);
  resetWhenAsked(car);
  driveActiveVehicle(car);
}

void PlayerInput::resetWhenAsked(VehicleController* car) {
  const eng::Input& input = engine_.input();
  if (!bindingWentDown(input, kResetCar) && !input.keyDown(kResetCarPadKey)) return;
  // Only a car being driven: never one waiting at the start, on a results page or in a replay.
  if (car && car->canControl && car->enabled()) TrackReset::putBackOnTrack(*car);
}

// On-screen controls belong to driving: shown while the player's car takes input, so never
// over a menu's showroom car, a countdown or a results page.
void PlayerInput::updateMobileControls(const VehicleController* car) {
  bool wanted = MobileControllerSettings::mobileControlsEnabled() && car && car->canControl;
  MobileControls* controls = mobile_.get();
  if (!controls) {
    if (!wanted) return;
    controls = &MobileControls::forScene(engine_.scene());
    mobile_.reset(controls);
  }
  // Also hides controls made in an earlier frame. Controls that were never wanted are not created
  // at all, thanks to the return above.
  if (controls->gameObject().activeSelf() != wanted) controls->gameObject().setActive(wanted);
  glm::vec3 acceleration;
  if (wanted) controls->setSensorAcceleration(gamepads_.acceleration(acceleration) ? &acceleration : nullptr);
}

void PlayerInput::driveActiveVehicle(VehicleController* car) {
  // On these returns the car's input stays untouched and driven_ keeps its older frame number, so
  // drivingOfThisFrame() falls back to read().
  if (!car || !car->canControl || Autopilot::isDriving(*car)) return;
  car->input = read();
  driven_ = Driven{engine_.time().frameCount(), car->input};
}

VehicleInput PlayerInput::drivingOfThisFrame() const {
  if (replayed_) return *replayed_;
  const std::uint64_t frame = engine_.time().frameCount();
  if (driven_ && driven_->frame == frame) return driven_->input;
  // Reached when no car was driven this frame. With driven_ from frame 120 and the clock at 121,
  // the first caller runs read() and later callers in 121 get that same copy.
  if (!readThisFrame_ || readThisFrame_->frame != frame) readThisFrame_ = Driven{frame, read()};
  return readThisFrame_->input;
}

}  // namespace veh
