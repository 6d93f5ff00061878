// The on-screen controls of each kind drive the car through the same path as the keys, and
// appear only when mobile controls are on and there is a car to drive.
#include "ExtrasFixture.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "vehicle/MobileControls.h"
#include "vehicle/PlayerInput.h"

#include <vector>

namespace vehicle_test {
namespace {

// Tears down ui and then input in the destructor body, while the base class's engine, which both
// were built on, still stands.
class MobileControlsTest : public ExtrasFixture {
 protected:
  MobileControlsTest() : input(std::make_unique<veh::PlayerInput>(*engine_)), ui(std::make_unique<eng::UiSystem>(*engine_)) {}
  ~MobileControlsTest() override {
    ui.reset();
    input.reset();
  }

  // The centre of a control in window pixels (origin top left), offset in canvas units.
  glm::vec2 onScreen(const std::string& path, glm::vec2 offset = glm::vec2(0.0f)) {
    // EXPECT rather than ASSERT because ASSERT returns without a value, which a function returning
    // a point cannot do. A missing control is recorded as a failure and the caller goes on with
    // the window's corner. The canvas counts y upwards and the window downwards: a centre at y 100
    // on a screen 720 high becomes 620.
    eng::GameObject* object = scene().find(path);
    EXPECT_NE(object, nullptr) << path;
    if (!object) return glm::vec2(0.0f);
    glm::vec2 ui = object->getComponent<eng::RectTransform>()->worldCenter() + offset;
    return {ui.x, float(engine_->input().screenSize().y) - ui.y};
  }
  // One call is one frame of touch: position and button change together before the frame runs, so
  // a drag is a run of calls with down held true.
  void pointer(glm::vec2 at, bool down) {
    engine_->input().setPointerPosition(at);
    engine_->input().setPointerButton(down);
    engine_->runFrame(kStep);
  }
  void settle() { simulate(3 * kStep); }  // the UI routes, the controls read, the input writes

  std::unique_ptr<veh::PlayerInput> input;
  std::unique_ptr<eng::UiSystem> ui;
};

struct Press {
  // Serves both as the number given to setControllerType and as the index into the enum's names,
  // so it must stay in 0 to 3.
  int type;
  const char* control;
  // Fields an entry leaves out keep VehicleInput's defaults, and all four are compared, so a
  // control that moves a second input as well fails.
  veh::VehicleInput expected;
};

TEST_F(MobileControlsTest, PressingAnOnScreenPedalOrArrowDrivesTheCarUntilLetGo) {
  const Press presses[] = {
      {0, "Gas", {.throttle = 1}},        {0, "Brake", {.brake = 1}},          {0, "Left", {.steer = -1}},
      {0, "Right", {.steer = 1}},         {0, "Handbrake", {.handbrake = 1}},  {1, "Gas", {.throttle = 1}},
      {2, "Brake", {.brake = 1}},         {3, "Handbrake", {.handbrake = 1}},
  };
  veh::MobileControllerSettings::setMobileControlsEnabled(true);
  veh::VehicleController& car = spawnCar();
  // The same car serves every press, so each round must end with its input back at zero. The
  // settle after the type change lets that type's controls be built before onScreen looks for them
  // by path; type 2 with Brake gives MobileControls/SteeringWheel/Brake.
  for (const Press& p : presses) {
    veh::MobileControllerSettings::setControllerType(p.type);
    settle();
    std::string path = std::string("MobileControls/") + veh::enumNames(veh::MobileControllerType{})[std::size_t(p.type)] +
                       "/" + p.control;
    SCOPED_TRACE(path);
    pointer(onScreen(path), true);
    settle();
    EXPECT_FLOAT_EQ(car.input.throttle, p.expected.throttle);
    EXPECT_FLOAT_EQ(car.input.brake, p.expected.brake);
    EXPECT_FLOAT_EQ(car.input.steer, p.expected.steer);
    EXPECT_FLOAT_EQ(car.input.handbrake, p.expected.handbrake);
    pointer(onScreen(path), false);
    settle();
    // The absolute value keeps a stuck steer of -1 from cancelling a stuck pedal at 1.
    EXPECT_FLOAT_EQ(car.input.throttle + car.input.brake + std::fabs(car.input.steer) + car.input.handbrake, 0.0f) << "let go";
  }
}

TEST_F(MobileControlsTest, TheWheelTurnsWithTheDragAndTheStickSteersAndDrives) {
  veh::MobileControllerSettings::setMobileControlsEnabled(true);
  veh::MobileControllerSettings::setControllerType(veh::MobileControllerType::SteeringWheel);
  veh::VehicleController& car = spawnCar();
  settle();
  // From the top of the rim a quarter turn clockwise: half of the wheel's 180 degrees of lock.
  const std::string wheel = "MobileControls/SteeringWheel/SteeringWheel";
  pointer(onScreen(wheel, {0, 150}), true);
  // Sine for x and cosine for y measure the angle clockwise from the top. Nine steps of 10 degrees
  // end at (150, 0), and 90 of 180 degrees is the 0.5 expected below.
  for (int i = 1; i <= 9; ++i) {
    float a = glm::radians(10.0f * float(i));
    pointer(onScreen(wheel, {150 * std::sin(a), 150 * std::cos(a)}), true);
  }
  settle();
  EXPECT_NEAR(car.input.steer, 0.5f, 0.02f);
  // Let go exactly where the drag ended, so the release itself adds no turn. The wheel gets a full
  // second instead of a settle because it takes time to return.
  pointer(onScreen(wheel, {150, 0}), false);
  simulate(1.0f);
  EXPECT_FLOAT_EQ(car.input.steer, 0.0f) << "springs back once let go";

  veh::MobileControllerSettings::setControllerType(veh::MobileControllerType::Joystick);
  settle();
  const std::string stick = "MobileControls/Joystick/Joystick";
  pointer(onScreen(stick), true);
  // Still held, the stick is drawn upwards in steps of 40 units to 200, which must be full
  // throttle.
  for (int i = 1; i <= 5; ++i) pointer(onScreen(stick, {0, 40.0f * float(i)}), true);
  settle();
  EXPECT_FLOAT_EQ(car.input.throttle, 1.0f);
  EXPECT_NEAR(car.input.steer, 0.0f, 1e-4f);
  // The drag carries on without a release. It ends at (200, -200), about 283 units from the
  // centre, and each axis must read 200 / 283 = 0.707: the pull is limited by its length, since
  // limiting each axis alone would give 1 and 1. Below the centre the vertical part counts as
  // brake and leaves the throttle at zero.
  for (int i = 1; i <= 5; ++i) pointer(onScreen(stick, {40.0f * float(i), -40.0f * float(i)}), true);
  settle();
  EXPECT_NEAR(car.input.steer, std::sqrt(0.5f), 0.02f) << "pulled down and right, to the rim";
  EXPECT_NEAR(car.input.brake, std::sqrt(0.5f), 0.02f);
  EXPECT_FLOAT_EQ(car.input.throttle, 0.0f);
  pointer(onScreen(stick, {200, -200}), false);
  settle();
  EXPECT_FLOAT_EQ(car.input.steer + car.input.brake, 0.0f);
}

TEST_F(MobileControlsTest, TiltFollowsTheKeysGraduallyWithoutASensor) {
  veh::MobileControllerSettings::setMobileControlsEnabled(true);
  veh::MobileControllerSettings::setControllerType(veh::MobileControllerType::Tilt);
  veh::VehicleController& car = spawnCar();
  settle();
  engine_->input().setKey("E", true);
  // At a steady rate these checks leave room for roughly 2 to 4 units of steer a second: faster
  // passes 0.8 within 0.2 s, slower cannot swing from 1 to -1 in the last second.
  simulate(0.2f);
  EXPECT_GT(car.input.steer, 0.2f);
  EXPECT_LT(car.input.steer, 0.8f) << "tipping takes a moment";
  simulate(0.5f);
  EXPECT_FLOAT_EQ(car.input.steer, 1.0f);
  engine_->input().setKey("E", false);
  engine_->input().setKey("Q", true);
  simulate(1.0f);
  EXPECT_FLOAT_EQ(car.input.steer, -1.0f);
}

TEST_F(MobileControlsTest, ControlsAppearOnlyWhenEnabledAndACarIsThere) {
  // Looked up afresh on each call, because the controls come and go between the checks and a kept
  // pointer could outlive them.
  auto controls = [&] { return scene().findFirstActive<veh::MobileControls>(); };
  settle();
  EXPECT_EQ(controls(), nullptr) << "desktop default";
  veh::MobileControllerSettings::setMobileControlsEnabled(true);
  settle();
  EXPECT_EQ(controls(), nullptr) << "no car, no pedals";
  veh::VehicleController& car = spawnCar();
  // Set before the first frame with the car in it, so the controls get no frame in which they
  // could rightly appear.
  car.canControl = false;
  settle();
  EXPECT_EQ(controls(), nullptr) << "a showroom car or a countdown takes no input";
  car.canControl = true;
  settle();
  ASSERT_NE(controls(), nullptr);
  EXPECT_NE(scene().find("MobileControls/TouchButtons/Gas"), nullptr);
  veh::MobileControllerSettings::setControllerType(veh::MobileControllerType::Joystick);
  settle();
  EXPECT_EQ(controls()->builtType(), veh::MobileControllerType::Joystick);
  // Changing the type must take the old group away, not just add the new one beside it.
  EXPECT_EQ(scene().find("MobileControls/TouchButtons"), nullptr);
  veh::MobileControllerSettings::setMobileControlsEnabled(false);
  settle();
  EXPECT_EQ(controls(), nullptr);
}

// A pause panel on the race's own canvas is drawn over the controls (faded back) while the
// game stands still; once it runs again the controls are back on top of the race display.
TEST_F(MobileControlsTest, WhilePausedTheControlsAreDrawnUnderTheRaceCanvas) {
  veh::MobileControllerSettings::setMobileControlsEnabled(true);
  spawnCar();
  eng::GameObject& hud = scene().createObject("RaceDisplay");
  hud.addComponent<eng::Canvas>().sortOrder = 0;  // the lowest a scene's own canvas uses
  settle();
  // Reads the sort orders in the sequence the lists are drawn, where the last lies on top. The
  // race canvas and the controls must be the two lists, with different orders, for the answer to
  // mean anything. The controls' order is read again on each call because pausing may change it,
  // and the empty check guards back(), since a failed EXPECT carries on.
  auto drawnAfterTheControls = [&] {
    std::vector<eng::UiDrawList> lists;
    eng::UiSystem::buildDrawLists(scene(), glm::vec2(engine_->input().screenSize()), lists);
    auto* controls = scene().find("MobileControls")->getComponent<eng::Canvas>();
    std::vector<int> orders;
    for (auto& list : lists) orders.push_back(list.sortOrder);
    EXPECT_EQ(orders.size(), 2u);
    return !orders.empty() && orders.back() != controls->sortOrder;
  };
  EXPECT_FALSE(drawnAfterTheControls()) << "driving: the controls on top";
  // A time scale of zero stops game time but frames still run, and one such frame must be enough
  // to change the order, as must one after resuming.
  engine_->time().setTimeScale(0.0f);
  engine_->runFrame(kStep);
  EXPECT_TRUE(drawnAfterTheControls()) << "paused: the race canvas on top";
  engine_->time().setTimeScale(1.0f);
  engine_->runFrame(kStep);
  EXPECT_FALSE(drawnAfterTheControls()) << "running again";
}

TEST_F(MobileControlsTest, AControllerTypeOutsideZeroToThreeIsRefusedWithAWarning) {
  std::vector<std::string> warnings;
  int sink = eng::log::addSink([&](eng::log::Level level, std::string_view line) {
    if (level == eng::log::Level::Warning) warnings.emplace_back(line);
  });
  // A valid choice first, then one step past either end. Type 2 must survive both: clamping would
  // have left 3 or 0 instead.
  veh::MobileControllerSettings::setControllerType(2);
  veh::MobileControllerSettings::setControllerType(4);
  veh::MobileControllerSettings::setControllerType(-1);
  // The sink holds a reference to the local warnings, so it has to go before they do.
  eng::log::removeSink(sink);
  EXPECT_EQ(veh::MobileControllerSettings::controllerType(), veh::MobileControllerType::SteeringWheel);
  EXPECT_EQ(warnings.size(), 2u);
}

}  // namespace
}  // namespace vehicle_test
