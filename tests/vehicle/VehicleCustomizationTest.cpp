/*
 * Writes customization values into an in-memory preference store, applies them to a spawned car,
 * and measures the outcome on the car itself: its settled height, the lean of its visual wheels,
 * its lamp colours and its smoke colour. Problems are collected by the fixture, so the tests can
 * check that a bad value is reported under its own key. Applying must give the same result when
 * repeated and must not write to the store. The last test covers the colour text format alone,
 * without a car.
 */
#include "CustomizationFixture.h"

#include "engine/core/GameObject.h"
#include "vehicle/VehicleCustomization.h"
#include "vehicle/WheelCollider.h"

#include <glm/gtc/constants.hpp>

#include <cmath>

namespace vehicle_test {
namespace {

using veh::VehicleCustomization;

class VehicleCustomizationTest : public CustomizationFixture {
 protected:
  // Settings are stored per car, under the car's name followed by the setting's suffix.
  std::string key(std::string_view suffix) { return "TestCar" + std::string(suffix); }

  // How far, in degrees, the visual wheel leans with its top towards the car.
  static float inwardLean(const veh::WheelCollider& wheel, const veh::VehicleController& car) {
    // Taking off the model's own rotation offset leaves the wheel's frame, in which x runs along
    // the axle however the mesh was built.
    glm::quat wheelFrame = wheel.model->rotation() * glm::inverse(wheel.modelRotationOffset());
    glm::vec3 axle = wheelFrame * glm::vec3(1, 0, 0);
    bool onRight = car.gameObject().inverseTransformPoint(wheel.gameObject().position()).x > 0;
    glm::vec3 inwards = onRight ? -axle : axle;
    // When the top leans in, the end of the axle that points to the car dips. A 4 degree lean
    // gives a dot product of about -0.07, and the minus sign turns it into +4.
    return -glm::degrees(std::asin(glm::dot(inwards, car.gameObject().up())));
  }
};

TEST_F(VehicleCustomizationTest, NothingStoredLeavesTheCarAsItIs) {
  veh::VehicleController& car = settledCar();
  const float height = car.gameObject().position().y;
  VehicleCustomization::applyStoredCustomization(car);
  EXPECT_NEAR(settledHeight(car), height, 0.001f);
  for (veh::WheelCollider* wheel : car.wheels()) EXPECT_NEAR(inwardLean(*wheel, car), 0.0f, 0.01f);
  for (eng::Light* lamp : lamps(car)) EXPECT_EQ(lamp->color, kOwnLampColor);
  EXPECT_TRUE(prefs_.entries().empty()) << "applying never writes";
  EXPECT_TRUE(problems_.empty());
}

TEST_F(VehicleCustomizationTest, StoredSettingsAreAppliedOnceHoweverOftenAsked) {
  veh::VehicleController& car = settledCar();
  const float ownHeight = car.gameObject().position().y;
  prefs_.setFloat(key(VehicleCustomization::kRideHeightSuffix), 0.05f);
  // Negative camber means tops in, so the stored -4 is expected as an inward lean of +4 on both
  // sides.
  prefs_.setFloat(key(VehicleCustomization::kCamberSuffix), -4.0f);
  prefs_.setString(key(VehicleCustomization::kHeadlightColorSuffix), "0.2,0.4,1,1");
  prefs_.setString(key(VehicleCustomization::kSmokeColorSuffix), "1, 0, 0, 0.5");

  // The second pass would show an offset that is added to the current height instead of the car's
  // own: the rise would be 0.10 rather than 0.05.
  for (int time = 0; time < 2; ++time) {
    VehicleCustomization::applyStoredCustomization(car);
    EXPECT_NEAR(settledHeight(car) - ownHeight, 0.05f, 0.004f) << "application " << time;
  }
  for (veh::WheelCollider* wheel : car.wheels())
    EXPECT_NEAR(inwardLean(*wheel, car), 4.0f, 0.05f) << wheel->gameObject().name << ": tops lean in on both sides";
  for (eng::Light* lamp : lamps(car)) EXPECT_EQ(lamp->color, glm::vec4(0.2f, 0.4f, 1, 1));
  EXPECT_EQ(car.gameObject().getComponent<VehicleCustomization>()->smokeColor(), glm::vec4(1, 0, 0, 0.5f));

  // The lean is only looks: the car still runs straight and true.
  accelerateTo(car, 60, 10);
  EXPECT_GE(car.speed(), 60.0f);
  EXPECT_NEAR(car.gameObject().position().x, 0.0f, 0.3f);
  EXPECT_TRUE(problems_.empty());
}

// The rows cover a wrong type, a number that is not finite, too few or too many channels, and a
// channel above 1. The car is shared by all rows and its height and lamps are measured once at the
// end, so a change made by any height or headlight row and left in place would show.
TEST_F(VehicleCustomizationTest, BadStoredValuesAreReportedByKeyAndChangeNothing) {
  struct Case {
    std::string_view suffix;
    eng::PrefValue value;
  };
  const Case cases[] = {
      {VehicleCustomization::kRideHeightSuffix, eng::PrefValue(std::string("high"))},
      {VehicleCustomization::kCamberSuffix, eng::PrefValue(std::nanf(""))},
      {VehicleCustomization::kHeadlightColorSuffix, eng::PrefValue(std::string("1,1"))},
      {VehicleCustomization::kHeadlightColorSuffix, eng::PrefValue(std::string("1,1,2,1"))},
      {VehicleCustomization::kHeadlightColorSuffix, eng::PrefValue(std::int32_t(7))},
      {VehicleCustomization::kSmokeColorSuffix, eng::PrefValue(std::string("0.1,0.2,0.3,0.4,0.5"))},
  };
  veh::VehicleController& car = settledCar();
  const float height = car.gameObject().position().y;
  for (const Case& c : cases) {
    // Cleared for each row, so that a report counts only if this row caused it.
    problems_.clear();
    prefs_.write(key(c.suffix), c.value);
    VehicleCustomization::applyStoredCustomization(car);
    EXPECT_TRUE(reported(key(c.suffix))) << c.suffix;
    prefs_ = eng::MemoryPrefsStore();  // one bad value at a time
  }
  EXPECT_NEAR(settledHeight(car, 1), height, 0.001f);
  for (eng::Light* lamp : lamps(car)) EXPECT_EQ(lamp->color, kOwnLampColor);
}

// Unlike an unreadable value, a height that is merely too large is still used: 5.0 is reported,
// then applied as kMaxRideHeight.
TEST_F(VehicleCustomizationTest, RideHeightBeyondTheTravelIsBroughtIntoRange) {
  veh::VehicleController& car = settledCar();
  const float ownHeight = car.gameObject().position().y;
  prefs_.setFloat(key(VehicleCustomization::kRideHeightSuffix), 5.0f);
  VehicleCustomization::applyStoredCustomization(car);
  EXPECT_TRUE(reported(key(VehicleCustomization::kRideHeightSuffix)));
  EXPECT_NEAR(settledHeight(car) - ownHeight, VehicleCustomization::kMaxRideHeight, 0.005f);
}

// Three channels are enough, and alpha is then 1. Spaces around numbers are accepted, but one
// channel outside 0 to 1 or not a number rejects the whole text.
TEST(VehicleCustomizationColor, ReadsThreeOrFourChannelsOfZeroToOne) {
  struct Case {
    const char* text;
    std::optional<glm::vec4> expected;
  };
  const Case cases[] = {
      {"0.5,0.25,1,0.75", glm::vec4(0.5f, 0.25f, 1, 0.75f)},
      {" 1 , 0 , 0 ", glm::vec4(1, 0, 0, 1)},
      {"1,0", std::nullopt},
      {"1,0,0,1,1", std::nullopt},
      {"1,0,-0.1,1", std::nullopt},
      {"1,0,x,1", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(VehicleCustomization::parseColor(c.text), c.expected) << '"' << c.text << '"';
  glm::vec4 color(0.1f, 0.2f, 0.3f, 0.4f);
  // The comparison is exact, so formatColor must write enough digits to give back the same floats.
  EXPECT_EQ(VehicleCustomization::parseColor(VehicleCustomization::formatColor(color)), color) << "what is stored reads back";
}

}  // namespace
}  // namespace vehicle_test
