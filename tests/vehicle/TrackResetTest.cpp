// The reset key's move: a car off the line, turned round and moving, lands on the nearest point
// of the driving line, facing along it, standing on its wheels; a scene without a line leaves
// the car alone.
#include "VehicleFixture.h"

#include "vehicle/TrackReset.h"
#include "vehicle/WaypointPath.h"
#include "vehicle/WheelCollider.h"

namespace vehicle_test {
namespace {

class TrackResetTest : public VehicleFixture {
 protected:
  // A straight line along +x from x = 0 to 60 at z = 20, then back, closed.
  void buildLine() {
    eng::GameObject& line = scene().createObject("DrivingLine");
    line.addComponent<veh::WaypointPath>();
    const glm::vec3 points[] = {{0, 0, 20}, {30, 0, 20}, {60, 0, 20}, {60, 0, 60}, {0, 0, 60}};
    int i = 0;
    for (glm::vec3 p : points) scene().createObject("Waypoint" + std::to_string(i++), &line).setLocalPosition(p);
  }
};

TEST_F(TrackResetTest, PutsTheCarOnTheNearestPointOfTheLineFacingAlongIt) {
  buildLine();
  veh::VehicleController& car = spawnCar({28, 0, 14}, 200);
  simulate(0.5f);
  car.rigidBody()->setVelocity({5, 0, 3});
  car.rigidBody()->setAngularVelocity({0, 2, 0});
  int heard = 0;
  eng::Subscription listen(veh::TrackReset::OnCarReset, [&](veh::VehicleController* c) { heard += c == &car; });

  ASSERT_TRUE(veh::TrackReset::putBackOnTrack(car));
  EXPECT_EQ(heard, 1);
  EXPECT_NEAR(car.gameObject().position().z, 20.0f, 0.5f);
  EXPECT_NEAR(car.gameObject().position().x, 28.0f, 1.0f);
  EXPECT_GT(car.gameObject().forward().x, 0.99f) << "facing along the line";
  simulate(2.0f);
  EXPECT_LT(car.speed(), 1.0f);
  EXPECT_GT(car.gameObject().up().y, 0.99f);
  for (veh::WheelCollider* wheel : car.wheels()) EXPECT_TRUE(wheel->isGrounded()) << wheel->gameObject().name;
}

TEST_F(TrackResetTest, WithoutALineTheCarStaysWhereItIs) {
  veh::VehicleController& car = spawnCar({5, 0, 5}, 30);
  simulate(0.5f);
  const glm::vec3 before = car.gameObject().position();
  EXPECT_FALSE(veh::TrackReset::putBackOnTrack(car));
  EXPECT_EQ(car.gameObject().position(), before);
}

}  // namespace
}  // namespace vehicle_test
