// Engine, handling and brake upgrades on a real car: the interpolation, the stored level on
// every enable without compounding, the rising maximum and the level bounds.
#include "UpgradeFixture.h"
#include "upgrades/Vexa_VehicleUpgrade_Brake.h"
#include "upgrades/Vexa_VehicleUpgrade_Engine.h"
#include "upgrades/Vexa_VehicleUpgrade_Handling.h"
#include "upgrades/Vexa_VehicleUpgrade_UpgradeManager.h"

namespace upgradetest {
namespace {

using Upgrade = upgrades::UpgradeStat;

// Checks how a level from 0 to 5 becomes torque, traction assist or brake torque, first as bare
// arithmetic and then on a spawned car. Stored levels go in before spawn(), because enabling
// applies them; later steps go through the upgrade manager, which moves one level at a time,
// stores the result and keeps its own copy of the level beside the part's. The tests run a frame
// before they read the manager's parts or a part's raised maximum.
TEST(UpgradeLevelValue, InterpolatesAFifthOfTheWayPerLevelAndClampsTheFraction) {
  struct Case {
    float own, maximum;
    int level;
    float expected;
  } cases[] = {
      {400, 750, 3, 610},     // 400 + 0.6 × 350
      {0.1f, 0.4f, 5, 0.4f},  // the maximum at level 5
      {0.1f, 0.4f, 0, 0.1f},  // the car's own value at 0
      {2000, 4000, 1, 2400},
      {900, 750, 2, 840},     // a maximum below the own value lowers it
      {400, 750, -3, 400},    // negative levels clamp to the own value
      {400, 750, 9, 750},     // levels above 5 clamp to the maximum
  };
  for (const Case& c : cases)
    EXPECT_FLOAT_EQ(Upgrade::valueForLevel(c.own, c.maximum, c.level), c.expected)
        << c.own << " to " << c.maximum << " at level " << c.level;
}

class PerformanceUpgrades : public UpgradeFixture {};

TEST_F(PerformanceUpgrades, EnablingAppliesTheStoredLevelsFromTheCarsOwnValuesAndWritesNothing) {
  prefs.setInt("KartEngineLevel", 3);
  prefs.setInt("KartHandlingLevel", 5);
  prefs.setInt("KartBrakeLevel", 1);
  // Forgets the three setInt calls above, so that the final check sees only writes made by
  // enabling.
  prefs.writes.clear();
  eng::GameObject& kart = spawn();
  veh::VehicleController& car = controller(kart);
  EXPECT_FLOAT_EQ(car.maxEngineTorque, 610);            // 400 → 750 default maximum
  EXPECT_FLOAT_EQ(car.tractionHelperStrength, 0.4f);    // 0.1 → 0.4
  EXPECT_FLOAT_EQ(car.brakeTorque, 2400);               // 2000 → 4000
  // Shown, hidden and shown again: the same values, not compounded.
  reshow(kart);
  // Were the level applied to the current torque instead of the car's own 400, the second enable
  // would give 610 + 0.6 × 140 = 694.
  reshow(kart);
  EXPECT_FLOAT_EQ(car.maxEngineTorque, 610);
  EXPECT_FLOAT_EQ(car.tractionHelperStrength, 0.4f);
  EXPECT_FLOAT_EQ(car.brakeTorque, 2400);
  EXPECT_TRUE(prefs.writes.empty()) << "enabling must not write the store";
}

// Only the upper bound is enforced on loading: 6 falls back to level 0, while -2 is kept as the
// level and merely clamps to the car's own torque.
TEST_F(PerformanceUpgrades, StoredLevelsOutOfRange) {
  struct Case {
    const char* name;
    int stored;
    float torque;    // after enabling
    int level;       // the engine level in memory
    int nextStored;  // what one upgrade stores
  } cases[] = {
      {"absent", -100, 400, 0, 1},  // -100 marks "not stored"
      {"six is ignored", 6, 400, 0, 1},
      {"a negative level is taken", -2, 400, -2, -1},
      {"five", 5, 750, 5, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    prefs = CountingPrefs{};
    if (c.stored != -100) prefs.setInt("KartEngineLevel", c.stored);
    eng::GameObject& kart = spawn();
    auto* manager = applier(kart).upgradeManager();
    ASSERT_NE(manager, nullptr);
    EXPECT_FLOAT_EQ(controller(kart).maxEngineTorque, c.torque);
    frames(1);
    ASSERT_NE(manager->engine(), nullptr);
    // The level lives both in the part and in the manager's field, and the two must agree after
    // loading.
    EXPECT_EQ(manager->engine()->engineLevel(), c.level);
    EXPECT_EQ(manager->engineLevel, c.level);
    if (c.stored == 6) {
      EXPECT_EQ(prefs.getInt("KartEngineLevel"), 6) << "left in the store until the next upgrade";
    }
    // The step starts from the level in memory, not from the store: the ignored 6 is overwritten
    // by 1, and -2 becomes -1.
    manager->UpgradeEngine();
    EXPECT_EQ(prefs.getInt("KartEngineLevel", -100), c.nextStored);
    EXPECT_EQ(manager->engineLevel, c.nextStored);
    kart.scene().destroy(kart);
    frames(1);
  }
}

TEST_F(PerformanceUpgrades, TheLevelRefusesValuesAboveFiveAndTheManagerStopsAtFive) {
  eng::GameObject& kart = spawn();
  frames(1);
  auto* manager = applier(kart).upgradeManager();
  Vexa_VehicleUpgrade_Brake& brake = *manager->brake();
  // A refused level returns false and leaves the old one in place; there is no lower bound, so -4
  // is accepted.
  EXPECT_FALSE(brake.setBrakeLevel(6));
  EXPECT_EQ(brake.brakeLevel(), 0);
  EXPECT_TRUE(brake.setBrakeLevel(-4));
  EXPECT_EQ(brake.brakeLevel(), -4);
  // Back to 0 so that seven upgrades run past the cap: five reach level 5 and two more stay there.
  // From -4, seven steps would end at 3.
  brake.setBrakeLevel(0);
  for (int i = 0; i < 7; ++i) manager->UpgradeBrake();
  EXPECT_EQ(manager->brakeLevel, 5);
  EXPECT_FLOAT_EQ(controller(kart).brakeTorque, 4000);
  EXPECT_EQ(prefs.getInt("KartBrakeLevel"), 5);
  EXPECT_EQ(prefs.writes["KartBrakeLevel"], 7) << "a call at level 5 stores 5 again";
  manager->UpgradeHandling();
  EXPECT_EQ(manager->handlingLevel, 1);
  // One level of five: 0.1 + 0.2 × (0.4 − 0.1) = 0.16. The engine level checked next shows that
  // the categories do not move together.
  EXPECT_FLOAT_EQ(controller(kart).tractionHelperStrength, 0.16f);
  EXPECT_EQ(manager->engineLevel, 0);
}

TEST_F(PerformanceUpgrades, TheMaximumRisesToWhatTheCarHas) {
  // A car whose own torque (900) is above the default maximum (750).
  car["object"]["components"][2]["maxEngineTorque"] = 900;
  eng::GameObject& kart = spawn();
  auto* engine = kart.find("Upgrades/Engine")->getComponent<Vexa_VehicleUpgrade_Engine>();
  EXPECT_FLOAT_EQ(controller(kart).maxEngineTorque, 900);
  frames(1);
  EXPECT_FLOAT_EQ(engine->maxEngine(), 900);
  // With the maximum already raised to 900, own value and maximum are equal, so every level gives
  // 900.
  applier(kart).upgradeManager()->UpgradeEngine();
  EXPECT_FLOAT_EQ(controller(kart).maxEngineTorque, 900) << "later upgrades leave it at 900";
  kart.scene().destroy(kart);
  frames(1);

  prefs = CountingPrefs{};
  // With a stored level the order matters: enabling first applies level 2 against the default 750,
  // and only then does the maximum rise, to the 840 the car has by that time. Level 3 is therefore
  // reckoned towards 840, not 900.
  prefs.setInt("KartEngineLevel", 2);
  eng::GameObject& again = spawn();
  engine = again.find("Upgrades/Engine")->getComponent<Vexa_VehicleUpgrade_Engine>();
  EXPECT_FLOAT_EQ(controller(again).maxEngineTorque, 840);  // 900 + 0.4 × (750 − 900)
  frames(1);
  EXPECT_FLOAT_EQ(engine->maxEngine(), 840);
  applier(again).upgradeManager()->UpgradeEngine();
  EXPECT_FLOAT_EQ(controller(again).maxEngineTorque, 864);  // 900 + 0.6 × (840 − 900)
}

TEST_F(PerformanceUpgrades, AManagerWithoutAnEngineUpgradeLogsAndChangesNothing) {
  // Child 3 is "Upgrades", whose first child is "Engine"; the manager itself stays on the car.
  car["object"]["children"][3]["children"].erase(0);  // no "Engine" child
  eng::GameObject& kart = spawn();
  frames(1);
  auto* manager = applier(kart).upgradeManager();
  manager->UpgradeEngine();
  EXPECT_FALSE(prefs.hasKey("KartEngineLevel"));
  EXPECT_EQ(errorsMentioning("no engine upgrade"), 1);
  EXPECT_FLOAT_EQ(controller(kart).maxEngineTorque, 400);
}

}  // namespace
}  // namespace upgradetest
