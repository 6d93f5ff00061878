// Wheel colliders on their own, without a vehicle controller: a cart on four of them.
#include "VehicleFixture.h"

#include "engine/physics/BoxCollider.h"
#include "vehicle/WheelCollider.h"

#include <functional>
#include <vector>

namespace vehicle_test {
namespace {

class WheelColliderTest : public VehicleFixture {
 protected:
  // A 400 kg cart on four wheels at its corners.
  std::vector<veh::WheelCollider*> buildCart() {
    eng::GameObject& cart = scene().createObject("Cart");
    cart.setActive(false);
    cart.setLocalPosition({0, 0.5f, 0});
    cart.addComponent<eng::RigidBody>().mass = 400;
    cart.addComponent<eng::BoxCollider>().center = {0, 0.6f, 0};
    std::vector<veh::WheelCollider*> wheels;
    for (glm::vec3 corner : {glm::vec3(-0.6f, 0.3f, 0.8f), glm::vec3(0.6f, 0.3f, 0.8f), glm::vec3(-0.6f, 0.3f, -0.8f),
                             glm::vec3(0.6f, 0.3f, -0.8f)}) {
      eng::GameObject& mount = scene().createObject("Wheel", &cart);
      mount.setLocalPosition(corner);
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

// The wheel keeps its place on the body between steps; any object between the two that moves,
// turns, scales or changes parent must move the wheel with it, as a fresh walk would.
TEST_F(WheelColliderTest, TheDrawnWheelFollowsEveryChangeBetweenItAndTheBody) {
  struct Case {
    const char* what;
    std::function<void(eng::GameObject& wheel, eng::GameObject& axle)> change;
  };
  const Case cases[] = {
      {"wheel moved", [](eng::GameObject& w, eng::GameObject&) { w.setLocalPosition(w.localPosition() + glm::vec3(0.1f, 0, 0)); }},
      {"axle moved", [](eng::GameObject&, eng::GameObject& a) { a.setLocalPosition(a.localPosition() - glm::vec3(0, 0.05f, 0)); }},
      {"axle turned", [](eng::GameObject&, eng::GameObject& a) { a.setLocalRotation(glm::angleAxis(0.3f, glm::vec3(0, 1, 0))); }},
      {"axle scaled", [](eng::GameObject&, eng::GameObject& a) { a.setLocalScale(glm::vec3(1.5f)); }},
      {"wheel put on the body", [this](eng::GameObject& w, eng::GameObject&) { w.setParent(cart_); }},
      {"wheel put under a chain of new objects",
       [this](eng::GameObject& w, eng::GameObject& a) {
         eng::GameObject* under = &a;
         for (int i = 0; i < 5; ++i) {
           under = &scene().createObject("Link", under);
           under->setLocalPosition({0, 0.01f, 0});
         }
         w.setParent(under);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    buildCart();
    eng::GameObject& axle = scene().createObject("Axle", cart_);
    axle.setLocalPosition({0, 0.05f, 0.1f});
    auto& wheelObject = scene().createObject("Wheel", &axle);
    wheelObject.setLocalPosition({0.7f, 0.3f, 0.8f});
    auto& wheel = wheelObject.addComponent<veh::WheelCollider>();
    wheel.wheelCenter();  // the place on the body as it stands, kept
    c.change(wheelObject, axle);
    for (int twice = 0; twice < 2; ++twice) {  // the second read comes from what the first kept
      const glm::vec3 expected = wheelObject.position() - wheelObject.up() * wheel.suspensionDistance;
      EXPECT_LT(glm::distance(wheel.wheelCenter(), expected), 1e-5f);
      EXPECT_GT(std::fabs(glm::dot(wheel.wheelRotation(), wheelObject.rotation())), 1.0f - 1e-6f);
    }
    // A change after the new place was kept is seen as well.
    wheelObject.setLocalPosition(wheelObject.localPosition() - glm::vec3(0, 0, 0.2f));
    EXPECT_LT(glm::distance(wheel.wheelCenter(), wheelObject.position() - wheelObject.up() * wheel.suspensionDistance), 1e-5f);
    cart_->scene().destroy(*cart_);
    engine_->runFrame(kStep);
  }
}

// A frame without a physics step leaves a wheel's model alone only while nothing it is placed
// from has changed: each change here, made between steps, must show in the next frame. (The car
// moved whole carries its models along, so it is no test of this.)
TEST_F(WheelColliderTest, AFrameWithoutAStepStillPlacesTheModelOfAChangedWheel) {
  struct Case {
    const char* what;
    std::function<void(veh::WheelCollider& wheel)> change;
  };
  const Case cases[] = {
      {"wheel steered", [](veh::WheelCollider& w) { w.steerAngle += 20; }},
      {"wheel leant", [](veh::WheelCollider& w) { w.camber = -4; }},
      {"wheel object moved on the car", [](veh::WheelCollider& w) {
         w.gameObject().setLocalPosition(w.gameObject().localPosition() + glm::vec3(0.1f, 0, 0));
       }},
      {"models' parent moved", [](veh::WheelCollider& w) {
         eng::GameObject* parent = w.model->parent();
         parent->setLocalPosition(parent->localPosition() + glm::vec3(0, 0.2f, 0));
       }},
      {"model moved by something else", [](veh::WheelCollider& w) {
         w.model->setLocalPosition(w.model->localPosition() + glm::vec3(0, 0, 1));
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    veh::VehicleController& car = spawnCar();
    simulate(0.5f);
    veh::WheelCollider& wheel = *car.frontLeftWheel.get();
    ASSERT_TRUE(wheel.model);
    c.change(wheel);
    engine_->runFrame(kStep / 10);  // too short for a physics step
    eng::GameObject& model = *wheel.model.get();
    EXPECT_LT(glm::distance(model.position(), wheel.wheelCenter()), 1e-4f);
    EXPECT_GT(std::fabs(glm::dot(model.rotation(), wheel.wheelRotation() * wheel.modelRotationOffset())), 1.0f - 1e-6f);
    car.scene().destroy(car.gameObject());
    engine_->runFrame(kStep);
  }
}

}  // namespace
}  // namespace vehicle_test
