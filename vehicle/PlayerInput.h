#pragma once
// The player's hands on the car. Each frame, after every update, it mixes the keyboard, the
// gamepads, the input axes that scripts hold ("Throttle", "Brake", "Steer", "Handbrake") and
// the on-screen controls (strongest wins on each axis) and writes the result into the active
// player vehicle, while that car can be controlled and the autopilot is not driving it. The
// car uses it from the next physics step, as it would any input that came in this frame.
//
// It also applies the autopilot's global switch, keeps the on-screen controls in the scene
// while they are enabled, toggles the help page with F1 (or a pad's Back button), and puts
// the car back on the track with R (or a pad's Y).
//
// The executable makes one for the run, after the engine; a window passes SDL's controller
// events on through connect().
#include "engine/core/EngineSystem.h"
#include "engine/core/Ref.h"
#include "vehicle/GamepadInput.h"
#include "vehicle/HelpOverlay.h"
#include "vehicle/VehicleInput.h"

#include <cstdint>
#include <optional>

union SDL_Event;

namespace eng {
class Engine;
class SdlEventPump;
}  // namespace eng

namespace veh {

class MobileControls;
class VehicleController;

class PlayerInput : public eng::EngineSystem {
 public:
  // Registers itself with the engine for its lifetime.
  explicit PlayerInput(eng::Engine& engine);
  ~PlayerInput() override;
  PlayerInput(const PlayerInput&) = delete;
  PlayerInput& operator=(const PlayerInput&) = delete;

  // The one of the run, or null.
  static PlayerInput* instance();

  // Starts SDL's game controllers and takes the controller events the pump does not use
  // (replacing any earlier onUnhandledEvent handler of that pump).
  void connect(eng::SdlEventPump& pump);
  // Starts SDL's game controllers without a pump (connect() does it too); false when SDL
  // cannot, which leaves the keyboard and the other sources working.
  bool startGamepads();
  // For a window loop of its own: one SDL event; false when it was not a controller event.
  bool handleSdlEvent(const SDL_Event& event);

  // What the player asks for right now, from every source.
  VehicleInput read() const;
  // The same, for a recorder at the end of the frame: what this frame handed the car when it
  // did, else read() (read once a frame, not again from every source for each recorder: a
  // race on the day track has its ghost's and the run's).
  VehicleInput drivingOfThisFrame() const;
  // A recorded run played back: read() gives this instead of the live sources until reset.
  void setReplayedDriving(std::optional<VehicleInput> driving) { replayed_ = driving; }
  const GamepadInput& gamepads() const { return gamepads_; }

  bool helpShown() const { return help_.shown(); }
  void setHelpShown(bool shown);
  eng::GameObject* helpPage() const { return help_.root(); }

  void afterLateUpdate() override;

 private:
  VehicleInput readKeyboard() const;
  VehicleInput readScriptAxes() const;
  VehicleInput readMobile() const;
  // `car` is the active player vehicle, or null.
  void updateMobileControls(const VehicleController* car);
  void driveActiveVehicle(VehicleController* car);
  void resetWhenAsked(VehicleController* car);

  eng::Engine& engine_;
  GamepadInput gamepads_;
  HelpOverlay help_;
  eng::Ref<MobileControls> mobile_;
  std::optional<VehicleInput> replayed_;
  struct Driven {
    std::uint64_t frame = 0;
    VehicleInput input;
  };
  std::optional<Driven> driven_;
  mutable std::optional<Driven> readThisFrame_;
};

}  // namespace veh
