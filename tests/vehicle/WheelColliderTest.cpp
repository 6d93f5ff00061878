// Wheel colliders on their own, without a vehicle controller: a cart on four of them.
#include "VehicleFixture.h"

#include "engine/physics/BoxCollider.h"
#include "vehicle/WheelCollider.h"

#include <vector>

namespace vehicle_test {
namespace {

class WheelColliderTest : public VehicleFixture {
 protected:
  // A 400 kg cart on four wheels at its corners.
  std::vector<veh::WheelCollider*> buildCart() {
    eng::GameObject& cart = scene().createObject("Cart");
    // The cart stays inactive until its body, box and wheels have their values, so that it comes
    // alive complete.
    cart.setActive(false);
    cart.localPosition = {0, 0.5f, 0};
    cart.addComponent<eng::RigidBody>().mass = 400;
    cart.addComponent<eng::BoxCollider>().center = {0, 0.6f, 0};
    std::vector<veh::WheelCollider*> wheels;
    for (glm::vec3 corner : {glm::vec3(-0.6f, 0.3f, 0.8f), glm::vec3(0.6f, 0.3f, 0.8f), glm::vec3(-0.6f, 0.3f, -0.8f),
                             glm::vec3(0.6f, 0.3f, -0.8f)}) {
      eng::GameObject& mount = scene().createObject("Wheel", &cart);
      // The mounts sit 0.3 m above the cart's origin, which starts at 0.5 m, so the wheels begin
      // at 0.8 m and the cart has to settle first.
      mount.localPosition = corner;
      auto& wheel = mount.addComponent<veh::WheelCollider>();
      wheel.radius = 0.25f;
      wheel.spring = 15000;
      wheel.damper = 1500;
      wheels.push_back(&wheel);
    }
    cart.setActive(true);
    cart_ = &cart;
    return wheels;
  }
  eng::GameObject* cart_ = nullptr;
};

TEST_F(WheelColliderTest, ACartStandsOnItsWheelsAndRollsWhereTheyPush) {
  std::vector<veh::WheelCollider*> wheels = buildCart();
  simulate(3.0f);
  for (veh::WheelCollider* wheel : wheels) {
    ASSERT_TRUE(wheel->isGrounded());
    // A quarter of the weight: 400 * 9.81 / 4 is 981 N, give or take 40 N.
    EXPECT_NEAR(wheel->groundHit().force, 400 * 9.81f / 4, 40.0f);
    EXPECT_NEAR(wheel->wheelCenter().y, wheel->radius, 0.01f);  // the tyre touches the ground
  }
  // 60 Nm at a radius of 0.25 m push with 240 N per wheel, 960 N together. That is 2.4 m/s² for
  // 400 kg, or about 7 m/s after 3 s without losses, well above the 3 m/s asked for.
  for (veh::WheelCollider* wheel : wheels) wheel->motorTorque = 60;
  simulate(3.0f);
  auto* body = cart_->getComponent<eng::RigidBody>();
  EXPECT_GT(body->velocity().z, 3.0f);
  EXPECT_NEAR(body->velocity().x, 0.0f, 0.05f);
  EXPECT_GT(wheels[0]->rpm(), 0.0f);
  // Brakes stop it and hold it.
  for (veh::WheelCollider* wheel : wheels) {
    wheel->motorTorque = 0;
    wheel->brakeTorque = 800;
  }
  simulate(4.0f);
  EXPECT_LT(glm::length(body->velocity()), 0.05f);
  // Exactly zero: the brakes must lock the wheel, not leave it creeping.
  EXPECT_EQ(wheels[0]->rpm(), 0.0f);
}

}  // namespace
}  // namespace vehicle_test
