// The player's controls reach the car: every source mixed with the strongest winning, only
// while the car may be driven, gamepads coming and going, and the help page on F1.
#include "ExtrasFixture.h"

#include "engine/ui/Label.h"
#include "vehicle/DrivingBindings.h"
#include "vehicle/PlayerInput.h"

#include <SDL.h>

#include <map>
#include <string>
#include <vector>

namespace vehicle_test {
namespace {

// Each test gets its own PlayerInput on the fixture's engine. The tests set keys and axes through
// keys(), run frames, and read what arrived in the car's input.
class PlayerInputTest : public ExtrasFixture {
 protected:
  PlayerInputTest() : input(std::make_unique<veh::PlayerInput>(*engine_)) {}
  // PlayerInput was built from the engine, so it is let go here, before the base fixture is torn
  // down.
  ~PlayerInputTest() override { input.reset(); }

  eng::Input& keys() { return engine_->input(); }
  std::unique_ptr<veh::PlayerInput> input;
};

// One row of the mixing table. Fields that a row leaves out of expected keep VehicleInput's
// defaults, so each row also checks that the other controls were not touched.
struct MixCase {
  const char* name;
  std::vector<const char*> keysHeld;
  std::map<std::string, float> axes;  // what a script holds
  veh::VehicleInput expected;
};

// Steering is compared by size, not by sign: D gives 1 against a script's -0.5 and the result is
// 1, not the sum 0.5, while Left gives -1 against 0.2 and the result is -1. Opposite keys do add
// up, so A and D together give 0. Out of range values end at the nearest limit: Steer 3 becomes 1,
// and Throttle -2 becomes 0 because a pedal has no negative side.
TEST_F(PlayerInputTest, EverySourceReachesTheCarAndTheStrongestWinsOnEachAxis) {
  const MixCase cases[] = {
      {"nothing", {}, {}, {}},
      {"W", {"W"}, {}, {.throttle = 1}},
      {"Up arrow", {"Up"}, {}, {.throttle = 1}},
      {"script throttle", {}, {{"Throttle", 0.4f}}, {.throttle = 0.4f}},
      {"key beats a weaker script", {"W"}, {{"Throttle", 0.4f}}, {.throttle = 1}},
      {"S brakes", {"S"}, {}, {.brake = 1}},
      {"A and D cancel", {"A", "D"}, {}, {}},
      {"D beats a weaker opposite script", {"D"}, {{"Steer", -0.5f}}, {.steer = 1}},
      {"script steer alone", {}, {{"Steer", -0.7f}}, {.steer = -0.7f}},
      {"left arrow", {"Left"}, {{"Steer", 0.2f}}, {.steer = -1}},
      {"space", {"Space"}, {}, {.handbrake = 1}},
      {"script handbrake", {}, {{"Handbrake", 0.3f}}, {.handbrake = 0.3f}},
      {"out of range clamps", {}, {{"Steer", 3.0f}, {"Throttle", -2.0f}}, {.steer = 1}},
      {"all at once", {"W", "A", "Space"}, {{"Brake", 0.5f}}, {.throttle = 1, .brake = 0.5f, .steer = -1, .handbrake = 1}},
  };
  veh::VehicleController& car = spawnCar();
  for (const MixCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The rows share one car and one engine, so what the row before held must be cleared first;
    // otherwise the W of one row would still be down in the next.
    keys().releaseAll();
    for (const char* axis : {"Throttle", "Brake", "Steer", "Handbrake"}) keys().setAxis(axis, 0);
    for (const char* key : c.keysHeld) keys().setKey(key, true);
    for (auto& [axis, value] : c.axes) keys().setAxis(axis, value);
    // The mix reaches car.input during a frame, so one has to run between setting the sources and
    // reading the result.
    engine_->runFrame(kStep);
    EXPECT_FLOAT_EQ(car.input.throttle, c.expected.throttle);
    EXPECT_FLOAT_EQ(car.input.brake, c.expected.brake);
    EXPECT_FLOAT_EQ(car.input.steer, c.expected.steer);
    EXPECT_FLOAT_EQ(car.input.handbrake, c.expected.handbrake);
  }
}

// W stays held through the whole test and S joins it later, so any write by PlayerInput at the
// wrong time would show in the car's input.
TEST_F(PlayerInputTest, TheCarIsLeftAloneWhileItCannotBeDrivenOrTheAutopilotDrives) {
  veh::VehicleController& car = spawnCar();
  keys().setKey("W", true);
  car.canControl = false;
  // The 0.25 is a marker that no held key would produce. If PlayerInput wrote here, the brake
  // would lose it and the throttle would become 1.
  car.input = {.brake = 0.25f};
  simulate(0.2f);
  EXPECT_FLOAT_EQ(car.input.throttle, 0.0f) << "not controllable";
  EXPECT_FLOAT_EQ(car.input.brake, 0.25f);

  car.canControl = true;
  veh::Autopilot::setGlobalEnabled(true);
  simulate(0.2f);
  EXPECT_TRUE(veh::Autopilot::isDriving(car));
  simulate(1.0f, [&](float) { keys().setKey("S", true); });  // the player stamps on the brake
  // The match is exact because the car should hold the very values the autopilot last gave,
  // although W and S are both down.
  EXPECT_EQ(car.input.brake, car.gameObject().getComponent<veh::Autopilot>()->lastInput().brake) << "autopilot's input, not ours";
  EXPECT_FLOAT_EQ(car.input.throttle, car.gameObject().getComponent<veh::Autopilot>()->lastInput().throttle);

  // S is still held from the step above, so the brake goes to 1 as soon as the autopilot lets go,
  // with no new key press.
  veh::Autopilot::setGlobalEnabled(false);
  simulate(0.2f);
  EXPECT_FALSE(veh::Autopilot::isDriving(car));
  EXPECT_FLOAT_EQ(car.input.brake, 1.0f) << "the player drives again";
}

TEST_F(PlayerInputTest, F1ShowsAndHidesAPageListingEveryBinding) {
  spawnCar();
  engine_->runFrame(kStep);
  EXPECT_EQ(input->helpPage(), nullptr) << "not built until asked for";
  // The second frame lets the release be seen, so that the next call counts as a new press and
  // toggles the page again.
  auto pressF1 = [&] {
    keys().setKey("F1", true);
    engine_->runFrame(kStep);
    keys().setKey("F1", false);
    engine_->runFrame(kStep);
  };
  pressF1();
  ASSERT_NE(input->helpPage(), nullptr);
  EXPECT_TRUE(input->helpPage()->activeInHierarchy());
  std::vector<std::string> texts;
  for (eng::Label* label : input->helpPage()->getComponentsInChildren<eng::Label>()) texts.push_back(label->text);
  // A label must match the whole text, so "W or Up" is found only if both keys of that binding
  // share one label.
  auto shows = [&](std::string_view text) { return std::find(texts.begin(), texts.end(), text) != texts.end(); };
  for (const veh::DrivingBinding& binding : veh::kDrivingBindings) {
    EXPECT_TRUE(shows(binding.action)) << binding.action;
    EXPECT_TRUE(shows(binding.gamepad)) << binding.gamepad;
  }
  EXPECT_TRUE(shows("W or Up"));
  EXPECT_TRUE(shows("Space"));
  pressF1();
  // The page is hidden rather than destroyed: helpPage() must still return it here.
  EXPECT_FALSE(input->helpPage()->activeInHierarchy());
}

// SDL's virtual joysticks stand in for a pad being plugged in and pulled out.
class GamepadTest : public PlayerInputTest {
 protected:
  // Skipping in SetUp keeps the test body from running on machines where SDL cannot offer
  // controllers.
  void SetUp() override {
    if (!input->startGamepads()) GTEST_SKIP() << "SDL game controllers are not available here";
  }
  // Stands in for the application's event loop. Changes to a virtual pad reach PlayerInput only
  // once SDL's queue is pumped and drained, so each helper below ends with this call.
  void pumpSdl() {
    SDL_PumpEvents();
    SDL_Event event;
    while (SDL_PollEvent(&event)) input->handleSdlEvent(event);
  }
  // Returns null if SDL cannot attach the pad, which the caller must check. The triggers are put
  // at rest before the first pump, because a virtual axis starts at 0, the middle of its range,
  // and would read as a half-pressed pedal.
  SDL_Joystick* plugIn() {
    int device = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX, SDL_CONTROLLER_BUTTON_MAX, 0);
    if (device < 0) return nullptr;
    SDL_Joystick* joystick = SDL_JoystickOpen(device);
    // A trigger at rest sits at the bottom of the joystick's axis range.
    SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_TRIGGERLEFT, -32768);
    SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, -32768);
    pumpSdl();
    return joystick;
  }
  // The pad is created with as many axes and buttons as the controller enums have, so an enum
  // value serves directly as the joystick's index here and in press().
  void set(SDL_Joystick* joystick, SDL_GameControllerAxis axis, Sint16 value) {
    SDL_JoystickSetVirtualAxis(joystick, axis, value);
    pumpSdl();
  }
  void press(SDL_Joystick* joystick, SDL_GameControllerButton button, bool down) {
    SDL_JoystickSetVirtualButton(joystick, button, down ? 1 : 0);
    pumpSdl();
  }
  void unplug(SDL_Joystick* joystick) {
    // The id must be read before the close, after which the pointer is no longer valid. Detaching
    // wants a device index, not this id, hence the search that follows.
    SDL_JoystickID id = SDL_JoystickInstanceID(joystick);
    SDL_JoystickClose(joystick);
    for (int i = 0; i < SDL_NumJoysticks(); ++i)
      if (SDL_JoystickGetDeviceInstanceID(i) == id) SDL_JoystickDetachVirtual(i);
    pumpSdl();
  }
};

TEST_F(GamepadTest, APadPluggedInDrivesTheCarAndPullingItOutLetsGoOfEverything) {
  veh::VehicleController& car = spawnCar();
  SDL_Joystick* pad = plugIn();
  ASSERT_NE(pad, nullptr) << SDL_GetError();
  ASSERT_EQ(input->gamepads().connectedCount(), 1);

  set(pad, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);
  set(pad, SDL_CONTROLLER_AXIS_LEFTX, -32768);
  press(pad, SDL_CONTROLLER_BUTTON_X, true);
  press(pad, SDL_CONTROLLER_BUTTON_A, true);
  engine_->runFrame(kStep);
  EXPECT_FLOAT_EQ(car.input.throttle, 1.0f);
  EXPECT_FLOAT_EQ(car.input.steer, -1.0f);
  EXPECT_FLOAT_EQ(car.input.handbrake, 1.0f);
  EXPECT_FLOAT_EQ(car.input.brake, 0.0f) << "a resting trigger is not a pressed one";
  EXPECT_TRUE(keys().key("Gamepad South")) << "pad buttons are input keys too, for the UI's Submit";

  set(pad, SDL_CONTROLLER_AXIS_LEFTX, 3000);  // inside the dead zone
  // 3000 of 32767 is about 0.09 of the stick's travel, and it must come out as exactly 0.
  engine_->runFrame(kStep);
  EXPECT_FLOAT_EQ(car.input.steer, 0.0f);

  // The right trigger, X and A are all still held at this point, so the zeros below can only come
  // from the pad's removal.
  unplug(pad);
  EXPECT_EQ(input->gamepads().connectedCount(), 0);
  // The count drops while the event is handled, but the car's input follows only on the next
  // frame.
  engine_->runFrame(kStep);
  EXPECT_FLOAT_EQ(car.input.throttle, 0.0f);
  EXPECT_FLOAT_EQ(car.input.handbrake, 0.0f);
  EXPECT_FALSE(keys().key("Gamepad South")) << "a pad pulled out with a button held must not leave it held";
}

}  // namespace
}  // namespace vehicle_test
