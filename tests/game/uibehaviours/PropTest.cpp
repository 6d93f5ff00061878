/*
 * Checks that a body with Vexa_Prop sleeps from its first frame and stays exactly where it was
 * placed until another body strikes it. Two equal cones, one without the component, hover just
 * above a ground plane, so the difference between them is the component's doing; a ball then hits
 * the sleeping one.
 */
#include "UiBehavioursFixture.h"

#include "engine/physics/BoxCollider.h"
#include "engine/physics/PlaneCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "ui/Vexa_Prop.h"

namespace {

using uibtest::UiBehavioursTest;

class PropTest : public UiBehavioursTest {
 protected:
  void SetUp() override {
    UiBehavioursTest::SetUp();
    auto& ground = unborn("Ground");
    ground.addComponent<eng::PlaneCollider>();
    live(ground);
  }
  // A cone-sized box standing a little above the ground, as props are placed by hand.
  eng::RigidBody& cone(glm::vec3 position, bool asProp) {
    // The box is 0.6 high with its centre at 0.3, so its underside is at the object's origin and
    // position.y is the gap to the ground.
    auto& object = unborn("Cone");
    object.setLocalPosition(position);
    auto& body = object.addComponent<eng::RigidBody>();
    body.mass = 4;
    auto& box = object.addComponent<eng::BoxCollider>();
    box.size = {0.36f, 0.6f, 0.36f};
    box.center = {0, 0.3f, 0};
    if (asProp) object.addComponent<Vexa_Prop>();
    live(object);
    return body;
  }
};

TEST_F(PropTest, RestsWhereItWasPutUntilSomethingHitsIt) {
  auto& prop = cone({0, 0.05f, 0}, true);
  auto& loose = cone({3, 0.05f, 0}, false);
  frames(1);
  EXPECT_TRUE(prop.isSleeping());
  EXPECT_EQ(prop.gameObject().getComponent<Vexa_Prop>()->rigid.get(), &prop);
  frames(60);
  EXPECT_TRUE(prop.isSleeping());
  EXPECT_FLOAT_EQ(prop.gameObject().position().y, 0.05f) << "asleep, it does not even settle";
  EXPECT_LT(loose.gameObject().position().y, 0.04f) << "a body without it falls the last bit";

  auto& ballObject = unborn("Ball");
  ballObject.setLocalPosition({-2, 0.3f, 0});
  auto& ball = ballObject.addComponent<eng::RigidBody>();
  ball.mass = 50;
  // Without gravity the ball keeps its height and meets the cone's side. The gap is 2 - 0.25 -
  // 0.18 = 1.57, covered at speed 8 in about 0.2 s.
  ball.useGravity = false;
  ballObject.addComponent<eng::SphereCollider>().radius = 0.25f;
  live(ballObject);
  ball.setVelocity({8, 0, 0});
  frames(60);
  EXPECT_GT(prop.gameObject().position().x, 0.3f) << "woken and pushed by the hit";
}

}  // namespace
