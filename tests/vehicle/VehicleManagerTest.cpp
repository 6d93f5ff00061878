// Spawning cars from templates and the one player vehicle.
#include "VehicleFixture.h"

#include "engine/core/ContentError.h"
#include "vehicle/WheelCollider.h"

#include <string>
#include <vector>

namespace vehicle_test {
namespace {

using VehicleManagerTest = VehicleFixture;

TEST_F(VehicleManagerTest, ASpawnedCarKeepsTheTemplatesNameAndTheAskedForState) {
  auto tmpl = engine_->assets().load<eng::Template>("templates/cars/TestCar.json");
  // Empty options leave the car without control, with its engine off and not registered as the
  // player's. The second spawn asks for all three, so the two cars show that the options are
  // applied per car.
  veh::VehicleController* first = veh::VehicleManager::spawn(*tmpl, {0, 0, 0}, glm::quat(1, 0, 0, 0), {});
  veh::VehicleController* second = veh::VehicleManager::spawn(
      *tmpl, {10, 0, 5}, glm::angleAxis(1.0f, glm::vec3(0, 1, 0)), {.registerAsPlayer = true, .canControl = true, .engineRunning = true});
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(first->gameObject().name, "TestCar");
  EXPECT_EQ(second->gameObject().name, "TestCar");
  EXPECT_FALSE(first->canControl);
  EXPECT_FALSE(first->engineRunning);
  EXPECT_TRUE(second->canControl);
  EXPECT_TRUE(second->engineRunning);
  EXPECT_NEAR(glm::distance(second->gameObject().position(), glm::vec3(10, 0, 5)), 0.0f, 1e-5f);
  EXPECT_EQ(veh::VehicleManager::activePlayerVehicle(), second);
  EXPECT_EQ(first->wheels().size(), 4u);
}

TEST_F(VehicleManagerTest, RegisteringAndReleasingThePlayerVehicle) {
  veh::VehicleController& car = spawnCar();
  // Releasing does two things: it clears the player vehicle and takes control away from the car.
  // The car itself lives on and can be registered again.
  veh::VehicleManager::releasePlayerVehicle();
  EXPECT_EQ(veh::VehicleManager::activePlayerVehicle(), nullptr);
  EXPECT_FALSE(car.canControl);
  veh::VehicleManager::registerPlayerVehicle(car, true, true);
  EXPECT_EQ(veh::VehicleManager::activePlayerVehicle(), &car);
  EXPECT_TRUE(car.canControl);
  scene().destroy(car.gameObject());
  // The frame lets the destruction go through. After it the manager must hold no pointer to the
  // dead car, and the reference car must not be used any more.
  simulate(0.02f);
  EXPECT_EQ(veh::VehicleManager::activePlayerVehicle(), nullptr);
}

TEST_F(VehicleManagerTest, BadCarContentNamesTheFileAndTheField) {
  struct Case {
    const char* field;
    eng::json value;
    const char* pointer;
  };
  // The first case is matched by its path alone; the other two also require the reason in the
  // message. The path has the same indices as the JSON access below, so a change in the template's
  // layout has to be made in both places.
  const Case cases[] = {
      {"sidewaysFriction", {{"extremumSlip", 0.5}, {"asymptoteSlip", 0.2}}, "/children/0/children/0/components/0/sidewaysFriction"},
      {"radius", -0.3, "/children/0/children/0/components/0/radius: must be above 0"},
      {"sidewaysFriction", {{"stiffness", -1}}, "/children/0/children/0/components/0/sidewaysFriction/stiffness: cannot be below 0"},
  };
  for (const Case& c : cases) {
    // A copy, so that the damage done for one case does not reach the loaded template or the next
    // case.
    eng::Template broken = *engine_->assets().load<eng::Template>("templates/cars/TestCar.json");
    broken.file = "templates/cars/Broken.json";
    broken.object["children"][0]["children"][0]["components"][0][c.field] = c.value;
    std::vector<std::string> errors;
    int sink = eng::log::addSink([&](eng::log::Level level, std::string_view line) {
      if (level == eng::log::Level::Error) errors.emplace_back(line);
    });
    veh::VehicleController* car = veh::VehicleManager::spawn(broken, {0, 0, 0}, glm::quat(1, 0, 0, 0), {});
    // The sink writes into errors, which dies at the end of this pass. It is removed before the
    // assertions because a failed ASSERT returns from the test at once.
    eng::log::removeSink(sink);
    EXPECT_EQ(car, nullptr) << c.field;
    ASSERT_EQ(errors.size(), 1u) << c.field;
    EXPECT_NE(errors[0].find("templates/cars/Broken.json"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find(c.pointer), std::string::npos) << errors[0];
  }
}

}  // namespace
}  // namespace vehicle_test
