/*
 * Works the garage panel as a scene and a player would, calling its operations by name and moving
 * its sliders and buttons, then checks three places that must agree: the preference store, the
 * active car and the panel's own captions. Changes flow from a control to the store and the car;
 * Reload goes the other way, from the store to the car and the controls. Without an active car, or
 * with a colour that cannot be read, nothing may be stored.
 */
#include "CustomizationFixture.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Slider.h"
#include "vehicle/VehicleCustomization.h"
#include "vehicle/VehicleCustomizerPanel.h"
#include "vehicle/WheelCollider.h"

namespace vehicle_test {
namespace {

using veh::VehicleCustomization;
using veh::VehicleCustomizerPanel;

class VehicleCustomizerPanelTest : public CustomizationFixture {
 protected:
  VehicleCustomizerPanel& addPanel() {
    return scene().createObject("Garage UI").addComponent<VehicleCustomizerPanel>();
  }
  // As a scene's control calls it.
  void call(VehicleCustomizerPanel& panel, const std::string& operation, const eng::json& argument = nullptr) {
    // Going through the registry also tests that the operation is registered under this name and
    // takes its argument as JSON. Operations without an argument get null.
    engine_->registry().invokeAction("VehicleCustomizerPanel", operation, panel, argument);
  }
  template <class T>
  T& control(VehicleCustomizerPanel& panel, const std::string& path) {
    // A missing control throws, since there is no reference to return. The test then fails with
    // the path instead of crashing on a null pointer.
    eng::GameObject* object = panel.page()->find(path);
    if (!object || !object->getComponent<T>()) throw std::runtime_error("the panel has no control " + path);
    return *object->getComponent<T>();
  }
  // Null if the key was not stored, so check the result before reading through it.
  const eng::PrefValue* stored(std::string_view suffix) { return prefs_.find("TestCar" + std::string(suffix)); }
};

TEST_F(VehicleCustomizerPanelTest, ControlsStoreTheLayersOwnKeysAndChangeTheActiveCar) {
  veh::VehicleController& car = settledCar();
  const float ownHeight = car.gameObject().position().y;
  VehicleCustomizerPanel& panel = addPanel();
  call(panel, "Show");

  control<eng::Slider>(panel, "Panel/Ride Height").setValue(0.03f);
  control<eng::Slider>(panel, "Panel/Camber").setValue(-2.5f);
  control<eng::Button>(panel, "Panel/Headlights/Ice").onClick.invoke();
  control<eng::Button>(panel, "Panel/Smoke/Red").onClick.invoke();

  ASSERT_NE(stored(VehicleCustomization::kRideHeightSuffix), nullptr);
  EXPECT_EQ(*stored(VehicleCustomization::kRideHeightSuffix), eng::PrefValue(0.03f));
  EXPECT_EQ(*stored(VehicleCustomization::kCamberSuffix), eng::PrefValue(-2.5f));
  // The test does not spell out the shades of Ice and Red. It reads them back from the store and
  // expects the lamps and the smoke to match.
  auto headlights = VehicleCustomization::parseColor(std::get<std::string>(*stored(VehicleCustomization::kHeadlightColorSuffix)));
  auto smoke = VehicleCustomization::parseColor(std::get<std::string>(*stored(VehicleCustomization::kSmokeColorSuffix)));
  ASSERT_TRUE(headlights && smoke);
  EXPECT_EQ(prefs_.entries().size(), 4u) << "nothing but the layer's own keys";

  EXPECT_NEAR(settledHeight(car) - ownHeight, 0.03f, 0.004f);
  for (veh::WheelCollider* wheel : car.wheels()) EXPECT_EQ(wheel->camber, -2.5f);
  for (eng::Light* lamp : lamps(car)) EXPECT_EQ(lamp->color, *headlights);
  EXPECT_EQ(car.gameObject().getComponent<VehicleCustomization>()->smokeColor(), *smoke);
  // The slider works in metres and the caption in signed millimetres, so 0.03 reads as +30 mm.
  EXPECT_EQ(control<eng::Label>(panel, "Panel/Ride Height Caption").text, "Ride height +30 mm");

  call(panel, "ResetToOwn");
  // Resetting stores a zero rather than removing the key, which is why the entry can still be read
  // here.
  EXPECT_EQ(*stored(VehicleCustomization::kRideHeightSuffix), eng::PrefValue(0.0f));
  EXPECT_EQ(control<eng::Slider>(panel, "Panel/Camber").value(), 0.0f);
  EXPECT_NEAR(settledHeight(car), ownHeight, 0.002f);
  for (eng::Light* lamp : lamps(car)) EXPECT_EQ(lamp->color, kOwnLampColor);
}

TEST_F(VehicleCustomizerPanelTest, ReloadAppliesWhatIsStoredToTheActiveCarAndShowsIt) {
  // The panel exists before the car does, so Reload has to look up the active car when called.
  VehicleCustomizerPanel& panel = addPanel();
  veh::VehicleController& car = settledCar();
  const float ownHeight = car.gameObject().position().y;
  // Stored by the panel in an earlier run; this car was just spawned.
  prefs_.setFloat("TestCar_Veh_RideHeight", -0.04f);
  // The keys are written out in full here, not built from the suffix constants. A renamed suffix
  // would therefore fail this test, as it would lose the settings players have already stored.
  prefs_.setFloat("TestCar_Veh_Camber", -6.0f);

  call(panel, "Reload");
  EXPECT_FLOAT_EQ(control<eng::Slider>(panel, "Panel/Ride Height").value(), -0.04f);
  EXPECT_FLOAT_EQ(control<eng::Slider>(panel, "Panel/Camber").value(), -6.0f);
  EXPECT_EQ(control<eng::Label>(panel, "Panel/Car").text, "TestCar");
  EXPECT_NEAR(settledHeight(car) - ownHeight, -0.04f, 0.004f);
  EXPECT_EQ(prefs_.entries().size(), 2u) << "reloading writes nothing";
}

TEST_F(VehicleCustomizerPanelTest, OpensAndClosesThroughItsOperations) {
  VehicleCustomizerPanel& panel = addPanel();
  EXPECT_FALSE(panel.shown()) << "starts hidden";
  call(panel, "Toggle");
  EXPECT_TRUE(panel.page()->activeInHierarchy());
  call(panel, "Toggle");
  EXPECT_FALSE(panel.shown());
  call(panel, "Show");
  // The page's own Close button must leave the same state as the Toggle operation does.
  control<eng::Button>(panel, "Panel/Close").onClick.invoke();
  EXPECT_FALSE(panel.shown());
}

TEST_F(VehicleCustomizerPanelTest, WithoutAnActiveCarOrWithABadColourNothingIsStored) {
  VehicleCustomizerPanel& panel = addPanel();
  veh::VehicleManager::releasePlayerVehicle();
  // With no active car there is no name to build a key from, so the value is dropped and the store
  // stays empty.
  call(panel, "SetRideHeight", 0.05f);
  call(panel, "Reload");
  EXPECT_EQ(control<eng::Label>(panel, "Panel/Car").text, "No car");
  EXPECT_TRUE(prefs_.entries().empty());

  // Now there is a car, so the store can stay empty only because the colour was refused. The
  // report names the operation, not a preference key.
  settledCar();
  call(panel, "SetHeadlightColor", "blue");
  EXPECT_TRUE(reported("SetHeadlightColor"));
  EXPECT_TRUE(prefs_.entries().empty());
}

}  // namespace
}  // namespace vehicle_test
