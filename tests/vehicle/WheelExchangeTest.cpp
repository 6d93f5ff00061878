/*
 * Checks how a car's wheel models are measured, exchanged for copies of a template and put back.
 * Tyres built in code give the tests known radii, so each expected ride height follows from the
 * difference in radius. The car's own models stay hidden while copies are fitted, so the tests
 * note those models and the settled height first and compare against them later.
 */
#include "CustomizationFixture.h"

#include "engine/core/GameObject.h"
#include "engine/render/MeshRenderer.h"
#include "vehicle/WheelCollider.h"
#include "vehicle/WheelExchange.h"

#include <string>

namespace vehicle_test {
namespace {

using veh::WheelExchange;

class WheelExchangeTest : public CustomizationFixture {
 protected:
  // A plain tyre of the given radius, axle along x, as wheel templates are built.
  static eng::Template tyre(float radius) {
    // The quarter turn about z lays the cylinder's y axis along x, so the two 2 * radius scales
    // span the disc and 0.25 scales the width. A radius of 0.34 gives a scale of 0.68, whose half
    // is expected back.
    eng::Template t;
    t.name = "TestTyre";
    t.file = "test/TestTyre.json";
    t.object = {{"name", "TestTyre"},
                {"children",
                 {{{"name", "Tyre"},
                   {"rotation", {0, 0, 90}},
                   {"scale", {2 * radius, 0.25, 2 * radius}},
                   {"components", {{{"type", "MeshRenderer"}, {"mesh", "Cylinder"}}}}}}}};
    return t;
  }
  std::vector<eng::GameObject*> ownModels(veh::VehicleController& car) {
    // Kept in the order of wheels(), so index i names the same wheel in both. Call it before an
    // exchange, which points wheel->model at a copy.
    std::vector<eng::GameObject*> models;
    for (veh::WheelCollider* wheel : car.wheels()) models.push_back(wheel->model.get());
    return models;
  }
  bool onRight(veh::VehicleController& car, veh::WheelCollider& wheel) {
    // Measured in the car's own space, so the answer does not depend on its heading.
    return car.gameObject().inverseTransformPoint(wheel.gameObject().position()).x > 0;
  }
};

TEST_F(WheelExchangeTest, RadiusIsHalfTheModelsLargestSizeAlongItsOwnAxes) {
  struct Case {
    float radius;
    glm::vec3 rootScale;
    float expected;
  };
  // In the last case the root stretches the disc's y and z but not the axle: 0.30 * 1.5 = 0.45.
  const Case cases[] = {
      {0.34f, {1, 1, 1}, 0.34f},
      {0.42f, {1, 1, 1}, 0.42f},
      {0.30f, {-1, 1, 1}, 0.30f},    // mirrored: the size is the same
      {0.30f, {1, 1.5f, 1.5f}, 0.45f},  // the root's own scale counts
  };
  for (const Case& c : cases) {
    // The turn of 0.7 rad matters: a box along the world axes would mix the tyre's width into its
    // diameter.
    eng::GameObject& model = engine_->instantiate(tyre(c.radius), {3, 1, 2}, glm::angleAxis(0.7f, glm::vec3(0, 1, 0)));
    model.setLocalScale(c.rootScale);
    EXPECT_NEAR(WheelExchange::radiusOf(model), c.expected, 1e-4f) << c.radius;
  }
  // Without a mesh there is nothing to measure, and the result is zero rather than an error.
  EXPECT_EQ(WheelExchange::radiusOf(scene().createObject("Empty")), 0.0f);
}

TEST_F(WheelExchangeTest, ShippedWheelsFitTheSizeTheyAreBuiltFor) {
  for (const char* name : {"Classic", "Sport", "Gold", "Turbine", "DeepDish"}) {
    auto wheel = engine_->assets().load<eng::Template>(std::string("templates/wheels/") + name + ".json");
    EXPECT_NEAR(WheelExchange::radiusOf(engine_->instantiate(*wheel, {}, glm::quat(1, 0, 0, 0))), 0.34f, 0.005f) << name;
  }
}

TEST_F(WheelExchangeTest, NewWheelsReplaceTheModelsMirroredOnTheRightAndCarryTheCarAtOnce) {
  veh::VehicleController& car = settledCar();
  const float ownHeight = car.gameObject().position().y;
  const std::vector<eng::GameObject*> own = ownModels(car);
  const eng::Template bigger = tyre(0.40f);

  WheelExchange::changeWheels(car, bigger);
  for (std::size_t i = 0; i < own.size(); ++i) {
    veh::WheelCollider& wheel = *car.wheels()[i];
    SCOPED_TRACE(wheel.gameObject().name);
    EXPECT_FALSE(own[i]->activeSelf()) << "the car's own model is hidden";
    eng::GameObject* copy = wheel.model.get();
    ASSERT_NE(copy, own[i]);
    EXPECT_EQ(copy->name, "TestTyre");
    EXPECT_TRUE(copy->activeInHierarchy());
    EXPECT_TRUE(copy->isDescendantOf(car.gameObject())) << "it goes where the car goes";
    // Copies are mirrored by a negative x scale, while the car's own right-hand models use a half
    // turn.
    EXPECT_EQ(copy->localScale().x, onRight(car, wheel) ? -1.0f : 1.0f);
    EXPECT_FLOAT_EQ(wheel.radius, 0.40f);
  }
  // The axles rise by the difference in radius: 0.40 - 0.34 = 0.06 m.
  EXPECT_NEAR(settledHeight(car) - ownHeight, 0.06f, 0.004f) << "standing on the bigger wheels";

  const glm::quat before = car.wheels()[2]->model->rotation();
  accelerateTo(car, 50, 10);
  EXPECT_GE(car.speed(), 50.0f);
  for (veh::WheelCollider* wheel : car.wheels())
    EXPECT_LT(glm::distance(wheel->model->position(), wheel->wheelCenter()), 1e-3f) << "each copy rides on its wheel";
  // The absolute value is needed because q and -q are the same rotation; 1e-4 corresponds to a
  // turn of about 1.6 degrees.
  EXPECT_GT(1.0f - std::abs(glm::dot(before, car.wheels()[2]->model->rotation())), 1e-4f) << "the copies spin";
}

TEST_F(WheelExchangeTest, ExchangingAgainAndGoingBackLeaveOneModelPerWheel) {
  veh::VehicleController& car = settledCar();
  const float ownHeight = car.gameObject().position().y;
  const std::vector<eng::GameObject*> own = ownModels(car);
  eng::GameObject* models = own.front()->parent();
  const std::size_t ownChildren = models->children().size();

  WheelExchange::changeWheels(car, tyre(0.40f));
  simulate(0.5f);
  WheelExchange::changeWheels(car, tyre(0.30f));
  simulate(0.1f);
  // The hidden own models still count as children, so one set of copies comes on top; leftover
  // first copies would add a second set.
  EXPECT_EQ(models->children().size(), ownChildren + own.size()) << "the first copies are gone";
  for (veh::WheelCollider* wheel : car.wheels()) EXPECT_FLOAT_EQ(wheel->radius, 0.30f);
  // Compared with the original height, not with the 0.40 m wheels in between: 0.30 - 0.34 = -0.04
  // m.
  EXPECT_NEAR(settledHeight(car) - ownHeight, -0.04f, 0.004f);

  WheelExchange::restoreOwnWheels(car);
  simulate(0.1f);
  EXPECT_EQ(models->children().size(), ownChildren);
  for (std::size_t i = 0; i < own.size(); ++i) {
    EXPECT_EQ(car.wheels()[i]->model.get(), own[i]);
    EXPECT_TRUE(own[i]->activeSelf());
    EXPECT_FLOAT_EQ(car.wheels()[i]->radius, 0.34f);
  }
  EXPECT_NEAR(settledHeight(car), ownHeight, 0.002f);
  // The right-hand models keep their own half turn, not whatever spin they were hidden with.
  for (std::size_t i = 0; i < own.size(); ++i) {
    veh::WheelCollider& wheel = *car.wheels()[i];
    // wheelRotation() is read now, so it includes the current spin; multiplying the half turn on
    // the right applies it in the wheel's own frame.
    glm::quat expected = wheel.wheelRotation() * (onRight(car, wheel) ? glm::angleAxis(glm::pi<float>(), glm::vec3(0, 1, 0))
                                                                     : glm::quat(1, 0, 0, 0));
    EXPECT_GT(std::abs(glm::dot(own[i]->rotation(), expected)), 0.9999f) << wheel.gameObject().name;
  }
}

TEST_F(WheelExchangeTest, AModelWithoutMeshesIsReportedAndTheWheelsKeepTheirSize) {
  veh::VehicleController& car = settledCar();
  eng::Template empty;
  empty.name = "Nothing";
  empty.file = "test/Nothing.json";
  empty.object = {{"name", "Nothing"}};
  WheelExchange::changeWheels(car, empty);
  EXPECT_TRUE(reported("test/Nothing.json"));
  // The measured radius of such a model is zero, which must not reach the wheel colliders.
  for (veh::WheelCollider* wheel : car.wheels()) EXPECT_FLOAT_EQ(wheel->radius, 0.34f);
}

}  // namespace
}  // namespace vehicle_test
