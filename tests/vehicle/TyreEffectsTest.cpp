/*
 * Drives a car with smoke and skid marks attached and checks when each appears, how much of it
 * there is, and that neither alters the drive. The effects sit together on a child of the car, and
 * the tests read the live particles and mark segments once a manoeuvre is over. Tests that compare
 * runs restart the engine before each one, so every run begins from a fresh scene and references
 * from the run before must not be used again.
 */
#include "VehicleFixture.h"

#include "engine/render/DecalStrips.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/QualitySettings.h"
#include "vehicle/TyreEffects.h"
#include "vehicle/VehicleCustomization.h"

#include <functional>

namespace {

class TyreEffectsTest : public vehicle_test::VehicleFixture {
 protected:
  struct Effects {
    eng::ParticleSystem* smoke;
    eng::DecalStrips* marks;
    veh::TyreEffects* tyres;
  };
  // The returned pointers belong to the scene's objects and last no longer than the engine they
  // were made in.
  Effects addEffects(veh::VehicleController& car) {
    auto& object = scene().createObject("TyreEffects", &car.gameObject());
    Effects e{&object.addComponent<eng::ParticleSystem>(), &object.addComponent<eng::DecalStrips>(), nullptr};
    e.smoke->maxParticles = 1000;
    e.tyres = &object.addComponent<veh::TyreEffects>();
    return e;
  }
  // Up to speed, then a handbrake turn held with throttle: the rear slides hard.
  void drift(veh::VehicleController& car) {
    accelerateTo(car, 70.0f);
    simulate(1.5f, [&](float) { car.input = {.throttle = 0.6f, .steer = 1, .handbrake = 1}; });
  }
  glm::vec3 poseAfterDrift(bool withEffects) {
    restartEngine();
    auto& car = spawnCar();
    if (withEffects) addEffects(car);
    drift(car);
    // Adding the forward vector lets one value show a change of heading as well as of place.
    return car.gameObject().position() + car.gameObject().forward();
  }
};

TEST_F(TyreEffectsTest, ASlidingCarLaysRubberAndSmokesInItsStoredColour) {
  auto& car = spawnCar();
  Effects effects = addEffects(car);
  veh::VehicleCustomization::Settings red;
  red.smokeColor = glm::vec4(0.95f, 0.2f, 0.15f, 1.0f);
  veh::VehicleCustomization::of(car).apply(red);

  accelerateTo(car, 70.0f);  // a full-throttle start may spin the wheels: not what this looks at
  simulate(0.5f, [&](float) { car.input = {.throttle = 0.3f}; });
  // Drops whatever the launch left behind, after half a second of gentle throttle to calm the
  // wheels, so the next half second counts rolling alone.
  effects.marks->clear();
  effects.smoke->clear();
  simulate(0.5f, [&](float) { car.input = {.throttle = 0.3f}; });
  EXPECT_EQ(effects.marks->segmentCount(), 0u) << "rolling straight leaves no marks";
  EXPECT_TRUE(effects.smoke->particles().empty()) << "nor smoke";

  simulate(1.5f, [&](float) { car.input = {.throttle = 0.6f, .steer = 1, .handbrake = 1}; });
  // Without a real slide the counts below would prove nothing, so the test stops here.
  ASSERT_TRUE(car.isDrifting());
  EXPECT_GT(effects.marks->segmentCount(), 20u);
  ASSERT_FALSE(effects.smoke->particles().empty());
  for (const auto& puff : effects.smoke->particles()) {
    // Compared exactly, but without alpha, which the stored colour does not settle here.
    EXPECT_EQ(glm::vec3(puff.color), glm::vec3(0.95f, 0.2f, 0.15f));
    EXPECT_LT(puff.position.y, 4.0f) << "smoke starts at the tyres";
  }
  for (const auto& s : effects.marks->segments()) EXPECT_LT(s.from.y, 0.1f) << "marks lie on the road";
}

// Smoke that ignored the road speed is the same rule with the whole rate at a standstill.
TEST_F(TyreEffectsTest, AStandingStartPuffsLittleWhileADriftSmokesAsItWould) {
  struct Run {
    const char* what;
    std::function<void(veh::VehicleController&)> drive;
  };
  Run launch{"a full-throttle standing start", [&](veh::VehicleController& car) {
               simulate(1.0f, [&](float) { car.input = {.throttle = 1}; });
             }};
  Run slide{"a drift", [&](veh::VehicleController& car) { drift(car); }};
  auto puffs = [&](const Run& run, float standingShare) {
    restartEngine();
    auto& car = spawnCar();
    Effects effects = addEffects(car);
    effects.tyres->standingSmokeShare = standingShare;
    // Raised well above the usual 1000: if both runs filled the limit, their counts would match
    // whatever the share.
    effects.smoke->maxParticles = 4000;
    run.drive(car);
    // Counts the puffs still alive when the drive ends, not all that were emitted.
    return effects.smoke->particles().size();
  };
  // The share comes from a default-made TyreEffects, so the test follows the default if it is
  // tuned.
  std::size_t launchByRoadSpeed = puffs(launch, veh::TyreEffects().standingSmokeShare);
  std::size_t launchBySlideAlone = puffs(launch, 1.0f);
  ASSERT_GT(launchBySlideAlone, 20u) << launch.what << " spins the wheels hard";
  EXPECT_GT(launchByRoadSpeed, 0u) << launch.what << " still puffs a little";
  // Under a third: against 300 puffs by slide alone, 99 pass and 100 fail.
  EXPECT_LT(launchByRoadSpeed * 3, launchBySlideAlone) << launch.what << " burns one patch of road: a modest puff";
  std::size_t driftByRoadSpeed = puffs(slide, veh::TyreEffects().standingSmokeShare);
  std::size_t driftBySlideAlone = puffs(slide, 1.0f);
  EXPECT_GT(driftByRoadSpeed, 20u);
  // At least nine tenths, in whole numbers to avoid rounding: 200 puffs by slide alone ask for
  // 180.
  EXPECT_GE(driftByRoadSpeed * 10, driftBySlideAlone * 9) << slide.what << " at speed smokes as before";
}

TEST_F(TyreEffectsTest, AtLowQualityTheSlideMakesNoSmokeButStillMarks) {
  // Set before the car and its effects exist, so the whole run is at the low level.
  ASSERT_TRUE(eng::QualitySettings::setLevel(0));
  auto& car = spawnCar();
  Effects effects = addEffects(car);
  drift(car);
  EXPECT_TRUE(effects.smoke->particles().empty());
  EXPECT_GT(effects.marks->segmentCount(), 20u);
}

TEST_F(TyreEffectsTest, TheEffectsChangeNothingOfHowTheCarDrives) {
  glm::vec3 without = poseAfterDrift(false);
  glm::vec3 with = poseAfterDrift(true);
  // Exact equality, with no tolerance: the simulation must repeat itself to the bit, and the
  // effects may not nudge it at all.
  EXPECT_EQ(with, without);
}

}  // namespace
