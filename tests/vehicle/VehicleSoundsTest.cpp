/*
 * Checks that a car's engine loop and tyre squeal follow what the car is doing, by reading the
 * pitch and volume of the sound sources while it drives. The fixture adds an audio system without
 * output to the running engine. In the tests a car is spawned first, then given its sounds, and
 * only then driven, because the sources are made when the component is attached.
 */
#include "VehicleFixture.h"

#include "engine/audio/AudioSystem.h"
#include "vehicle/VehicleSounds.h"

namespace {

class VehicleSoundsTest : public vehicle_test::VehicleFixture {
 protected:
  VehicleSoundsTest() {
    audio_ = std::make_unique<eng::AudioSystem>(*engine_, eng::AudioSystem::Options{eng::AudioSystem::Output::None});
  }
  // The audio system was built on the engine, so it has to go before the base destructor stops the
  // engine.
  ~VehicleSoundsTest() override { audio_.reset(); }

  // Filled in before it is attached, as a car template's fields are before the car comes alive.
  veh::VehicleSounds& addSounds(veh::VehicleController& car) {
    auto component = std::make_unique<veh::VehicleSounds>();
    component->engineClip = engine_->assets().load<eng::AudioClip>("sounds/engine_loop.wav");
    component->squealClip = engine_->assets().load<eng::AudioClip>("sounds/tyre_squeal.wav");
    // The car's object takes over ownership; the returned reference is good only as long as the
    // car lives.
    return static_cast<veh::VehicleSounds&>(car.gameObject().addComponent(std::move(component), "VehicleSounds"));
  }

  std::unique_ptr<eng::AudioSystem> audio_;
};

TEST_F(VehicleSoundsTest, EngineLoopRisesWithTheRevsAndTheThrottle) {
  auto& car = spawnCar();
  auto& sounds = addSounds(car);
  ASSERT_NE(sounds.engineSource(), nullptr);
  EXPECT_EQ(sounds.engineSource()->gameObject().parent(), &car.gameObject()) << "the emitter rides with the car";
  EXPECT_TRUE(sounds.engineSource()->isPlaying());
  EXPECT_TRUE(sounds.engineSource()->loop());
  simulate(1.0f);  // idling
  float idlePitch = sounds.engineSource()->pitch();
  float idleVolume = sounds.engineSource()->volume();
  // The pitch is the ratio of the engine's revs to those of the clip: at half of engineClipRPM it
  // would be 0.5.
  EXPECT_NEAR(idlePitch, car.engineRPM() / sounds.engineClipRPM, 0.05f);
  EXPECT_GT(idleVolume, 0.0f);

  // Under full throttle the revs swing with the gear changes; the pitch glides after them,
  // so on average it sits where the revs are.
  accelerateTo(car, 60.0f);
  float pitchSum = 0, revPitchSum = 0;
  simulate(2.0f, [&](float) {
    car.input = {.throttle = 1};
    pitchSum += sounds.engineSource()->pitch();
    revPitchSum += car.engineRPM() / sounds.engineClipRPM;
  });
  EXPECT_GT(car.engineRPM(), 2000.0f) << "the car did rev up";
  // Comparing sums evens out the lag after each gear change; the averages may differ by 10 %.
  EXPECT_NEAR(pitchSum / revPitchSum, 1.0f, 0.1f);
  EXPECT_GT(sounds.engineSource()->pitch(), idlePitch * 2);
  EXPECT_GT(sounds.engineSource()->volume(), idleVolume * 1.4f);

  car.engineRunning = false;
  simulate(1.0f, [&](float) { car.input = {}; });
  EXPECT_LT(sounds.engineSource()->volume(), 0.01f) << "an engine switched off falls silent";
}

TEST_F(VehicleSoundsTest, TyresSquealWhileTheRearSlidesAndNotWhenDrivingStraight) {
  auto& car = spawnCar();
  auto& sounds = addSounds(car);
  ASSERT_NE(sounds.squealSource(), nullptr);
  accelerateTo(car, 70.0f);
  simulate(0.5f, [&](float) { car.input = {.throttle = 0.3f}; });
  EXPECT_LT(sounds.squealSource()->volume(), 0.05f) << "straight driving does not squeal";

  float loudest = 0;
  bool drifted = false;
  simulate(1.5f, [&](float) {
    car.input = {.throttle = 0.6f, .steer = 1, .handbrake = 1};
    drifted = drifted || car.isDrifting();
    loudest = std::max(loudest, sounds.squealSource()->volume());
  });
  ASSERT_TRUE(drifted) << "the handbrake turn should make the car slide";
  // Measured against squealVolume, so a different volume setting does not break the test.
  EXPECT_GT(loudest, 0.5f * sounds.squealVolume);
}

}  // namespace
