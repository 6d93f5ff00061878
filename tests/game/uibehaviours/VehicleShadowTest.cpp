/*
 * Checks the flat shadow under a car: that it finds its car and renderer, lies level below the
 * car's centre line, follows the rear-left wheel's height and hides when the car tilts too far.
 * The fixture builds a car with just the parts involved, and the tests turn it or move its wheel,
 * run a frame and read the shadow's transform and renderer. The last test needs no game and
 * compares the shadow's rotation shortcuts with the full computation.
 */
#include "UiBehavioursFixture.h"

#include "engine/render/MeshRenderer.h"
#include "ui/Vexa_VehicleShadow.h"
#include "vehicle/VehicleController.h"
#include "vehicle/WheelCollider.h"

#include <cstring>

namespace {

using uibtest::UiBehavioursTest;

// Angle in degrees between two rotations, whichever sign their quaternions carry; the min guards
// acos against a dot product rounded above 1.
float angleBetween(const glm::quat& a, const glm::quat& b) {
  return glm::degrees(2.0f * std::acos(std::min(1.0f, std::abs(glm::dot(glm::normalize(a), glm::normalize(b))))));
}

// A car reduced to what the shadow reads: the controller, its rear-left wheel and the shadow.
class VehicleShadowTest : public UiBehavioursTest {
 protected:
  static constexpr float kWheelHeight = 0.44f;
  static constexpr float kTravel = 0.2f;

  void SetUp() override {
    UiBehavioursTest::SetUp();
    car = &unborn("Car");
    car->setLocalPosition({10, 0.5f, -4});
    controller = &car->addComponent<veh::VehicleController>();
    wheelObject = &unborn("RearLeft", car);
    wheelObject->setLocalPosition({-0.83f, kWheelHeight, -1.3f});
    auto& wheel = wheelObject->addComponent<veh::WheelCollider>();
    wheel.suspensionDistance = kTravel;
    controller->rearLeftWheel.reset(&wheel);
    auto& body = unborn("Body", car);
    shadowObject = &unborn("Shadow", &body);
    // The shadow starts off centre and one level below the body, so it ends under the car only if
    // its place is worked out from the car and its controller is looked for further up than its
    // parent.
    shadowObject->setLocalPosition({0.3f, 0.5f, 0.2f});
    renderer = &shadowObject->addComponent<eng::MeshRenderer>();
    shadow = &shadowObject->addComponent<Vexa_VehicleShadow>();
    live(*car);
  }
  void turnCar(float pitch, float heading, float roll) { car->setRotation(eng::eulerDegrees({pitch, heading, roll})); }

  eng::GameObject* car = nullptr;
  eng::GameObject* wheelObject = nullptr;
  eng::GameObject* shadowObject = nullptr;
  veh::VehicleController* controller = nullptr;
  eng::MeshRenderer* renderer = nullptr;
  Vexa_VehicleShadow* shadow = nullptr;
};

TEST_F(VehicleShadowTest, FindsItsCarAboveItAndItsMeshOnItsObject) {
  frames(1);
  EXPECT_EQ(shadow->vehicleController.get(), controller);
  EXPECT_EQ(shadow->meshRenderer.get(), renderer);
}

TEST_F(VehicleShadowTest, LevelCarHasAFlatShadowUnderItsCentreLineTurnedWithIt) {
  for (float heading : {0.0f, 90.0f, -135.0f, 200.0f}) {
    SCOPED_TRACE(heading);
    turnCar(0, heading, 0);
    frames(1);
    EXPECT_TRUE(renderer->enabled());
    // A pitch of 90 degrees lays the shadow flat, and the heading then turns it with the car.
    EXPECT_LT(angleBetween(shadowObject->rotation(), eng::eulerDegrees({90, heading, 0})), 0.05f);
    glm::vec3 underCar = car->inverseTransformPoint(shadowObject->position());
    EXPECT_NEAR(underCar.x, 0, 1e-4f);
    EXPECT_NEAR(underCar.z, 0, 1e-4f);
    // In the car's own space this is 0.44 - 0.4 - 0.9 = -0.86. The 0.9 is the shadow's extraDrop
    // as it stands when no test has set it.
    EXPECT_NEAR(underCar.y, kWheelHeight - 2 * kTravel - 0.9f, 1e-4f);
  }
}

TEST_F(VehicleShadowTest, HeightFollowsTheWheelEveryFrameWithoutAddingUp) {
  struct Case {
    float wheelHeight, travel, extraDrop;
  };
  // Each case changes the wheel height, the travel or the drop; the third, for example, gives 0.38
  // - 0.5 - 0.9 = -1.02.
  const Case cases[] = {{0.44f, 0.2f, 0.9f}, {0.50f, 0.2f, 0.9f}, {0.38f, 0.25f, 0.9f}, {0.44f, 0.2f, 0.0f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.wheelHeight << " " << c.travel << " " << c.extraDrop);
    const glm::vec3 mount = wheelObject->localPosition();
    wheelObject->setLocalPosition({mount.x, c.wheelHeight, mount.z});
    controller->rearLeftWheel->suspensionDistance = c.travel;
    shadow->extraDrop = c.extraDrop;
    // Several frames with nothing changed: a drop taken from the shadow's last position instead of
    // the wheel's would sink further each time.
    for (int frame = 0; frame < 3; ++frame) {
      frames(1);
      float below = car->inverseTransformPoint(shadowObject->position()).y;
      ASSERT_NEAR(below, c.wheelHeight - 2 * c.travel - c.extraDrop, 1e-4f) << "frame " << frame;
    }
  }
}

TEST_F(VehicleShadowTest, HiddenWhenTiltedFarOverAndBackWhenUpright) {
  struct Case {
    float pitch, heading, roll;
    bool shown;
  };
  const Case cases[] = {
      {0, 0, 45, false},   // on two wheels
      {0, 0, 30, true},
      {0, 0, -45, false},
      {0, 0, 180, false},  // on its roof
      {0, 0, 90, false},   // on its side
      {50, 0, 0, false},   // nose up a wall
      {40, 0, 0, true},
      {-50, 0, 0, false},
      // The tilt is measured against the car's own heading.
      {0, 90, 45, false},
      {0, 90, 30, true},
      {0, 225, -45, false},
      {40, 135, 0, true},
      {50, 135, 0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "pitch " << c.pitch << " heading " << c.heading << " roll " << c.roll);
    turnCar(c.pitch, c.heading, c.roll);
    frames(1);
    EXPECT_EQ(renderer->enabled(), c.shown);
    // The static check must agree with what the renderer shows, for the same rotation.
    EXPECT_EQ(Vexa_VehicleShadow::isUpright(car->rotation()), c.shown);
    // Levelling the car at the same heading shows that hiding is undone, and lets each case begin
    // with a visible shadow.
    turnCar(0, c.heading, 0);
    frames(1);
    EXPECT_TRUE(renderer->enabled()) << "back on its wheels";
  }
}

TEST_F(VehicleShadowTest, UprightLimitsAreTheRotationsComponentsForACarAlongZ) {
  // What the limits are defined by: the quaternion components, not the angles.
  EXPECT_NEAR(glm::angleAxis(glm::radians(45.0f), glm::vec3(0, 0, 1)).z, 0.38f, 0.01f);
  // A turn about one axis has sin(angle / 2) as that component. For roll, 41.5 degrees gives 0.354
  // and 40.5 gives 0.346, so the limit lies between them; for pitch, 47.5 gives 0.403 and 46.5
  // gives 0.395, so pitch is allowed slightly more than roll.
  EXPECT_FALSE(Vexa_VehicleShadow::isUpright(glm::angleAxis(glm::radians(41.5f), glm::vec3(0, 0, 1))));
  EXPECT_TRUE(Vexa_VehicleShadow::isUpright(glm::angleAxis(glm::radians(40.5f), glm::vec3(0, 0, 1))));
  EXPECT_FALSE(Vexa_VehicleShadow::isUpright(glm::angleAxis(glm::radians(47.5f), glm::vec3(1, 0, 0))));
  EXPECT_TRUE(Vexa_VehicleShadow::isUpright(glm::angleAxis(glm::radians(46.5f), glm::vec3(1, 0, 0))));
}

}  // namespace

// The shadow's turn skips the fixed parts of the Euler product and undoes the heading with the
// conjugate of one turn: both must be what working them out in full gives, bit for bit, or the
// shadow would sit or hide differently from before.
TEST(VehicleShadowTurn, IsTheEulerProductAndItsUndoingBitForBit) {
  // Both zeros are here because they differ in the sign bit, which can carry through the products
  // into the result.
  for (float heading : {0.0f, -0.0f, 1e-7f, 37.5f, -90.0f, 135.25f, 179.999f, -180.0f, 359.0f}) {
    SCOPED_TRACE(heading);
    const glm::quat fast = Vexa_VehicleShadow::lyingFlatTurnedTo(heading);
    const glm::quat euler = eng::eulerDegrees({90.0f, heading, 0.0f});
    // Compared as bytes because == on floats takes 0.0 and -0.0 as equal and would let a changed
    // sign pass.
    EXPECT_EQ(std::memcmp(&fast, &euler, sizeof fast), 0);
    // Turning by the negated angle negates the sine and keeps the cosine, which is what the
    // conjugate does to a unit quaternion, so the heading can be undone without working out a
    // second turn.
    const glm::quat back = glm::conjugate(Vexa_VehicleShadow::headingTurn(heading));
    const glm::quat minus = glm::angleAxis(-glm::radians(heading), glm::vec3(0, 1, 0));
    EXPECT_EQ(std::memcmp(&back, &minus, sizeof back), 0);
  }
}
