// Knocks and repairs: a hard hit from the side tears a wheel off and breaks the car's
// stability; lighter or head-on hits do not; a repair puts the car back together.
#include "VehicleFixture.h"

#include "engine/physics/BoxCollider.h"
#include "vehicle/VehicleDamage.h"
#include "vehicle/WheelCollider.h"

namespace vehicle_test {
namespace {

class VehicleDamageTest : public VehicleFixture {
 protected:
  // A long wall along z with its face at x = 1.15.
  void buildWall() {
    eng::GameObject& wall = scene().createObject("Wall");
    wall.setActive(false);
    wall.setLocalPosition({1.65f, 1.5f, 0});
    wall.addComponent<eng::BoxCollider>().size = {1, 3, 30};
    wall.setActive(true);
  }
  // The car settles 0.3 m from the wall, then slides at the speed towards it.
  veh::VehicleController& throwAtWall(float yawDegrees, float speed) {
    buildWall();
    const float halfExtentTowardsWall = yawDegrees == 0 ? 0.85f : 2.15f;
    veh::VehicleController& car = spawnCar({1.15f - 0.3f - halfExtentTowardsWall, 0, 0}, yawDegrees);
    simulate(1.0f);
    car.rigidBody()->setVelocity({speed, 0, 0});
    simulate(1.5f);
    return car;
  }
};

TEST_F(VehicleDamageTest, OnlyAHardHitFromTheSideTearsOffAWheel) {
  struct Case {
    const char* what;
    float yawDegrees;  // 0: the wall is on the car's right; 90: ahead of it
    float speed;       // m/s towards the wall
    bool losesWheel;
  };
  const Case cases[] = {
      {"sliding sideways into the wall at 54 km/h", 0, 15, true},
      {"nudging the wall sideways at 11 km/h", 0, 3, false},
      {"nose first into the wall at 54 km/h", 90, 15, false},
      {"tail first into the wall at 54 km/h", -90, 15, false},
  };
  for (const Case& c : cases) {
    restartEngine();
    veh::VehicleController& car = throwAtWall(c.yawDegrees, c.speed);
    veh::VehicleDamage& damage = *car.damage();
    EXPECT_EQ(car.isStabilityBroken(), c.losesWheel) << c.what;
    EXPECT_EQ(damage.detachedWheelCount(), c.losesWheel ? 1 : 0) << c.what;
    if (c.speed > damage.minimumImpact) {
      EXPECT_GT(damage.totalDamage(), 0.0f) << c.what;
    }
  }
}

TEST_F(VehicleDamageTest, AHardLandingIsNoSideImpact) {
  veh::VehicleController& car = spawnCar({0, 3.0f, 0});
  simulate(3.0f);
  EXPECT_FALSE(car.isStabilityBroken());
  for (veh::WheelCollider* wheel : car.wheels()) EXPECT_TRUE(wheel->isGrounded()) << wheel->gameObject().name;
  EXPECT_LT(car.speed(), 0.5f);
}

TEST_F(VehicleDamageTest, ATornOffWheelFliesLooseUntilARepairPutsItBack) {
  veh::VehicleController& car = throwAtWall(0, 15);
  ASSERT_TRUE(car.isStabilityBroken());
  veh::WheelCollider* lost = nullptr;
  for (veh::WheelCollider* wheel : car.wheels())
    if (wheel->isDetached()) lost = wheel;
  ASSERT_NE(lost, nullptr);
  // The wheel on the side that hit the wall.
  EXPECT_GT(car.gameObject().inverseTransformPoint(lost->gameObject().position()).x, 0.0f);
  eng::GameObject& looseModel = *lost->model;
  EXPECT_EQ(looseModel.parent(), nullptr);
  EXPECT_NE(looseModel.getComponent<eng::RigidBody>(), nullptr);
  EXPECT_FALSE(lost->isGrounded());
  simulate(3.0f);  // the loose wheel comes to rest on the ground on its own
  EXPECT_NEAR(looseModel.position().y, lost->radius, 0.05f);

  car.repair();
  simulate(2.0f);
  EXPECT_FALSE(car.isStabilityBroken());
  EXPECT_EQ(car.damage()->detachedWheelCount(), 0);
  EXPECT_EQ(car.damage()->totalDamage(), 0.0f);
  EXPECT_EQ(looseModel.parent(), car.gameObject().find("Models"));
  EXPECT_EQ(looseModel.getComponent<eng::RigidBody>(), nullptr);
  for (veh::WheelCollider* wheel : car.wheels()) {
    EXPECT_FALSE(wheel->isDetached()) << wheel->gameObject().name;
    EXPECT_TRUE(wheel->isGrounded()) << wheel->gameObject().name;
  }
  // And it drives again.
  simulate(3.0f, [&](float) { car.input = {.throttle = 1}; });
  EXPECT_GT(car.speed(), 30.0f);
}

}  // namespace
}  // namespace vehicle_test
