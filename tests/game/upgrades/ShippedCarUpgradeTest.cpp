// The shop cars as shipped, on a long flat runway: every car carries its managers, and its
// engine level 5 takes it from 0 to 100 km/h clearly quicker than level 0. The driver holds
// the throttle where the tyres keep their grip (these cars are tuned to spin their rear
// wheels at full throttle, where more torque only buys more wheelspin).
#include "game/GameFixture.h"

#include "engine/physics/PlaneCollider.h"
#include "garage/Vexa_ModApplier.h"
#include "vehicle/VehicleController.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

namespace {

class ShippedCarUpgrades : public gametest::GameRunTest, public ::testing::WithParamInterface<const char*> {
 protected:
  // Seconds from rest to 100 km/h at the given engine level, or 99 if it never gets there.
  float zeroToHundred(int engineLevel) {
    stopGame();
    prefs = eng::MemoryPrefsStore{};
    prefs.setInt(std::string(GetParam()) + "EngineLevel", engineLevel);
    startGame(DRIFT_SOURCE_DIR "/assets");
    eng::Engine& engine = *engine_;
    auto& ground = engine.scene().createObject("Runway");
    ground.layer = engine.layers().indexOf("Track");
    ground.addComponent<eng::PlaneCollider>();
    auto tmpl = engine.assets().load<eng::Template>(std::string("templates/cars/") + GetParam() + ".json");
    eng::GameObject& car = engine.instantiate(*tmpl, {0, 0.1f, 0}, glm::quat(1, 0, 0, 0));
    auto* controller = car.getComponent<veh::VehicleController>();
    for (int i = 0; i < 60; ++i) engine.runFrame(1.0f / 60.0f);  // settle on the springs
    float seconds = 0;
    for (; seconds < 40 && controller->speed() < 100; seconds += 1.0f / 60.0f) {
      controller->input.throttle = kGripThrottle;
      engine.runFrame(1.0f / 60.0f);
    }
    return controller->speed() >= 100 ? seconds : 99;
  }

  static constexpr float kGripThrottle = 0.3f;
};

TEST_P(ShippedCarUpgrades, CarriesEveryManagerItsShopCategoriesNeed) {
  startGame(DRIFT_SOURCE_DIR "/assets");
  eng::Engine& engine = *engine_;
  auto tmpl = engine.assets().load<eng::Template>(std::string("templates/cars/") + GetParam() + ".json");
  eng::GameObject& car = engine.instantiate(*tmpl, {0, 0.5f, 0}, glm::quat(1, 0, 0, 0));
  Vexa_ModApplier* mods = car.getComponent<Vexa_ModApplier>();
  ASSERT_NE(mods, nullptr);
  EXPECT_NE(mods->upgradeManager(), nullptr);
  EXPECT_NE(mods->paintManager(), nullptr);
  EXPECT_NE(mods->wheelManager(), nullptr);
  EXPECT_NE(mods->decalManager(), nullptr);
  EXPECT_NE(mods->spoilerManager(), nullptr);
  EXPECT_NE(mods->neonManager(), nullptr);
  if (std::string(GetParam()) == "Hatchback")
    EXPECT_EQ(mods->sirenManager(), nullptr) << "one car without sirens, for the shop's categories";
  else
    EXPECT_NE(mods->sirenManager(), nullptr);
}

TEST_P(ShippedCarUpgrades, EngineLevelFiveIsClearlyQuickerFromZeroToAHundred) {
  float stock = zeroToHundred(0);
  float tuned = zeroToHundred(5);
  std::printf("%s 0-100 km/h at %.0f %% throttle: level 0 %.2f s, level 5 %.2f s\n", GetParam(), kGripThrottle * 100,
              stock, tuned);
  ASSERT_LT(stock, 99) << GetParam() << " never reached 100 km/h";
  EXPECT_LT(tuned, 0.85f * stock) << GetParam() << ": level 0 " << stock << " s, level 5 " << tuned << " s";
}

INSTANTIATE_TEST_SUITE_P(Cars, ShippedCarUpgrades, ::testing::Values("Hatchback", "Coupe", "Muscle", "Rally"));

}  // namespace
