/*
 * Checks the options panel from the player's side: what it shows when opened, what a click or a
 * slider stores, and how the camera, the music and the vehicle layer follow. Most tests build the
 * panel, open it, act on a control and then compare three things: the toggles, the preference
 * store and the number of change events. Table tests call start for each row, and since that
 * resets the static settings, a row sets its own mobile switch or quality level after it.
 */
#include "OptionsMenuFixture.h"

#include "profile/TypedPrefs.h"

namespace {

using optionstest::OptionsMenuTest;
using veh::MobileControllerSettings;
using veh::MobileControllerType;

TEST_F(OptionsMenuTest, FirstOpenWithAnEmptyStoreShowsTheDefaultsAndStoresNothing) {
  MobileControllerSettings::setMobileControlsEnabled(true);
  buildPanel();
  // Turned against the expected result without notifying, so the checks pass only if opening the
  // panel sets both toggles itself.
  at("Touchscreen").setIsOnWithoutNotify(false);
  at("Joystick").setIsOnWithoutNotify(true);
  open();
  EXPECT_TRUE(at("Touchscreen").isOn());
  EXPECT_FALSE(at("Accelerometer").isOn());
  EXPECT_FALSE(at("Joystick").isOn());
  EXPECT_TRUE(at("High").isOn()) << "the engine runs at level 2";
  EXPECT_FALSE(at("Low").isOn());
  EXPECT_FALSE(at("Medium").isOn());
  EXPECT_TRUE(at("AntiAliasing").isOn());
  EXPECT_FALSE(at("Shadows").isOn());
  // The sliders were built at 500 and 0.25, so these numbers can only come from the panel.
  EXPECT_FLOAT_EQ(sliderAt("DrawDistance").value(), 300.0f);
  EXPECT_FLOAT_EQ(sliderAt("MasterVolume").value(), 1.0f);
  EXPECT_FLOAT_EQ(sliderAt("MusicVolume").value(), 1.0f);
  EXPECT_TRUE(prefs.entries().empty()) << "opening the panel is not a choice";
  EXPECT_EQ(eventsRaised, 0);
  close();
  open();
  EXPECT_TRUE(prefs.entries().empty()) << "nor is opening it again";
}

// Showing a stored type must neither rewrite it nor count as a choice, so each row also checks
// that the key is unchanged and no event was raised.
TEST_F(OptionsMenuTest, TheStoredControllerTypeShowsOnlyWithMobileControls) {
  struct Case {
    bool mobile;
    int stored;
    bool steeringField;
    bool touch, tilt, wheel, joystick;  // expected; the scene starts with touch and wheel on
  };
  // The columns are mobile, stored type, wheel field, then the four expected toggles. In the
  // second row type 1 switches touch off and tilt on, while the wheel stays on because the manager
  // has no field for it.
  const Case cases[] = {
      {true, 0, false, true, false, true, false},
      {true, 1, false, false, true, true, false},
      {true, 2, false, true, false, true, false},   // no field for the wheel: left as the scene has them
      {true, 2, true, false, false, true, false},   // with one, the wheel is the one shown
      {true, 3, false, false, false, true, true},
      {true, 7, false, true, false, true, false},   // no such type: left alone
      {false, 3, false, true, false, true, false},  // a desktop run does not show it
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("stored " + std::to_string(c.stored) + (c.mobile ? " mobile" : " desktop") +
                 (c.steeringField ? " with the wheel field" : ""));
    start(true, true);
    // Has to follow start, whose TearDown switches mobile controls off.
    MobileControllerSettings::setMobileControlsEnabled(c.mobile);
    prefs.setInt("ControllerType", c.stored);
    buildPanel(c.steeringField);
    // The wheel is built off. Switching it on here makes a panel that leaves it alone tell apart
    // from one that clears it.
    at("SteeringWheel").setIsOnWithoutNotify(true);
    open();
    EXPECT_EQ(at("Touchscreen").isOn(), c.touch);
    EXPECT_EQ(at("Accelerometer").isOn(), c.tilt);
    EXPECT_EQ(at("SteeringWheel").isOn(), c.wheel);
    EXPECT_EQ(at("Joystick").isOn(), c.joystick);
    EXPECT_EQ(prefs.getInt("ControllerType", -1), c.stored);
    EXPECT_EQ(eventsRaised, 0);
  }
}

TEST_F(OptionsMenuTest, TheQualityToggleShownIsTheEnginesLevel) {
  for (int level : {0, 1, 2}) {
    SCOPED_TRACE(level);
    start(true, true);
    // Set after start, which puts the level back to 2.
    eng::QualitySettings::setLevel(level);
    buildPanel();
    open();
    EXPECT_EQ(at("Low").isOn(), level == 0);
    EXPECT_EQ(at("Medium").isOn(), level == 1);
    EXPECT_EQ(at("High").isOn(), level == 2);
  }
  // There is no level 3: asking for it keeps the level, and the panel keeps showing the real one.
  EXPECT_FALSE(eng::QualitySettings::setLevel(3));
  // The loop ended at level 2, so that is the level kept and High is what reopening must show.
  close();
  open();
  EXPECT_TRUE(at("High").isOn());
}

// The event count is followed through the whole test: Joystick makes 1, the wheel 2, Low 3, Medium
// 4 and the unknown name 5. The two clicks that switch a chosen toggle off add nothing, because
// the setter takes an off toggle as no choice.
TEST_F(OptionsMenuTest, ClickingAnOffChoiceSelectsItOnceAndClickingTheChosenOneOnlySwitchesItOff) {
  MobileControllerSettings::setMobileControlsEnabled(true);
  buildPanel();
  open();

  click("Joystick");
  EXPECT_EQ(prefs.getInt("ControllerType", -1), 3);
  EXPECT_EQ(MobileControllerSettings::controllerType(), MobileControllerType::Joystick);
  EXPECT_FALSE(at("Touchscreen").isOn());
  EXPECT_FALSE(at("Accelerometer").isOn());
  EXPECT_TRUE(at("Joystick").isOn());
  EXPECT_EQ(eventsRaised, 1) << "one choice, one event, though two toggles changed";

  click("Joystick");
  EXPECT_FALSE(at("Joystick").isOn());
  EXPECT_EQ(prefs.getInt("ControllerType", -1), 3) << "switching the chosen one off stores nothing";
  EXPECT_EQ(MobileControllerSettings::controllerType(), MobileControllerType::Joystick);
  EXPECT_EQ(eventsRaised, 1);

  click("SteeringWheel");  // no field: the wheel is chosen, the others keep their state
  EXPECT_EQ(prefs.getInt("ControllerType", -1), 2);
  EXPECT_EQ(MobileControllerSettings::controllerType(), MobileControllerType::SteeringWheel);
  EXPECT_EQ(eventsRaised, 2);

  click("Low");
  EXPECT_EQ(eng::QualitySettings::level(), 0);
  EXPECT_TRUE(at("Low").isOn());
  EXPECT_FALSE(at("High").isOn());
  EXPECT_FALSE(at("Medium").isOn());
  // The chosen level is held by the engine's quality settings and is not written under this key.
  EXPECT_FALSE(prefs.hasKey("QualityLevel"));
  EXPECT_EQ(eventsRaised, 3);

  click("Low");
  EXPECT_FALSE(at("Low").isOn());
  EXPECT_EQ(eng::QualitySettings::level(), 0);
  EXPECT_EQ(eventsRaised, 3);

  click("Medium");
  EXPECT_EQ(eng::QualitySettings::level(), 1);
  EXPECT_EQ(eventsRaised, 4);

  click("Sideways");  // a name the panel does not know changes nothing but still tells
  EXPECT_EQ(eng::QualitySettings::level(), 1);
  EXPECT_TRUE(at("Medium").isOn());
  EXPECT_EQ(eventsRaised, 5);

  // Reopening fills the quality toggles from the engine's level, which is still 1 after the
  // unknown name.
  close();
  open();
  EXPECT_TRUE(at("Medium").isOn()) << "coming back shows what was chosen";
  EXPECT_EQ(eventsRaised, 5);
}

// Each click must raise one event although the manager also switches another toggle off, so two
// clicks give 2.
TEST_F(OptionsMenuTest, WithTheWheelFieldTheFourControllerChoicesExcludeEachOther) {
  MobileControllerSettings::setMobileControlsEnabled(true);
  buildPanel(true);
  open();
  click("SteeringWheel");
  EXPECT_TRUE(at("SteeringWheel").isOn());
  EXPECT_FALSE(at("Touchscreen").isOn());
  click("Accelerometer");
  EXPECT_FALSE(at("SteeringWheel").isOn());
  EXPECT_EQ(prefs.getInt("ControllerType", -1), 1);
  EXPECT_EQ(eventsRaised, 2);
}

TEST_F(OptionsMenuTest, SlidersStoreAndTakeEffectAtOnceThroughTheApplier) {
  eng::Camera& camera = addCameraAndMusic();
  buildPanel();
  open();
  frames(1);
  EXPECT_FLOAT_EQ(camera.farClip, 300.0f) << "an empty store: the default draw distance";
  EXPECT_FLOAT_EQ(eng::AudioListener::volume(), 1.0f);
  // The stored music volume defaults to 1 and is halved, which gives 0.5.
  EXPECT_FLOAT_EQ(Vexa_SoundtrackManager::Instance()->audioSource->volume(), 0.5f);

  struct Case {
    float slider;
    int stored;
  };
  // The distance is stored as a whole number with the fraction cut off, not rounded: 299.9 becomes
  // 299. The far clip follows the stored number and not the slider.
  for (Case c : {Case{299.9f, 299}, Case{450.0f, 450}}) {
    sliderAt("DrawDistance").setValue(c.slider);
    EXPECT_EQ(prefs.getInt("DrawDistance", -1), c.stored) << c.slider;
    EXPECT_FLOAT_EQ(camera.farClip, float(c.stored)) << "the far clip follows at once";
  }
  sliderAt("MasterVolume").setValue(0.6f);
  EXPECT_FLOAT_EQ(prefs.getFloat("MasterVolume", -1), 0.6f);
  EXPECT_FLOAT_EQ(eng::AudioListener::volume(), 0.6f);
  sliderAt("MusicVolume").setValue(0.4f);
  EXPECT_FLOAT_EQ(prefs.getFloat("MusicVolume", -1), 0.4f);
  // 0.4 stored, times one half, gives 0.2.
  EXPECT_FLOAT_EQ(Vexa_SoundtrackManager::Instance()->audioSource->volume(), 0.2f) << "music at half the stored volume";
  // Two draw distances, one master volume and one music volume: one event for each setValue.
  EXPECT_EQ(eventsRaised, 4);
}

TEST_F(OptionsMenuTest, EffectSwitchesAreStoredAndNeverShownBack) {
  buildPanel();
  open();
  click("Bloom");
  EXPECT_TRUE(TypedPrefs::LoadBool("Bloom", false));
  EXPECT_EQ(eventsRaised, 1);
  // The look is put against the stored value without notifying. If opening the panel read the
  // Bloom key, the toggle would come back on.
  at("Bloom").setIsOnWithoutNotify(false);
  close();
  open();
  EXPECT_FALSE(at("Bloom").isOn()) << "the six effect switches keep whatever the scene gives them";

  click("Shadows");  // on in the scene but false when shown: the click switches it on
  EXPECT_TRUE(TypedPrefs::LoadBool("Shadows", false));
  close();
  open();
  EXPECT_TRUE(at("Shadows").isOn()) << "anti-aliasing and shadows do show their stored state";
}

TEST_F(OptionsMenuTest, OnUpdateRaisesTheEventOnlyForSubscribers) {
  buildPanel();
  open();
  manager->OnUpdate();
  EXPECT_EQ(eventsRaised, 1);
  // This drops the fixture's own counter too, so the count stays at 1 and hasHandlers is false at
  // the end. TearDown still unsubscribes that id, which must do no harm.
  Vexa_OptionsManager::OnOptionsChanged.clear();
  manager->OnUpdate();  // nobody listens: nothing happens, nothing breaks
  EXPECT_EQ(eventsRaised, 1);
  EXPECT_FALSE(Vexa_OptionsManager::OnOptionsChanged.hasHandlers());
}

TEST_F(OptionsMenuTest, ADisabledApplierDoesNotReactToOptionChanges) {
  eng::Camera& camera = addCameraAndMusic();
  buildPanel();
  open();
  frames(1);
  // The manager goes on storing while the applier is off: 700 reaches the store but the far clip
  // stays at 300. Once enabled again, the applier picks up the next change, 800.
  applier->setEnabled(false);
  sliderAt("DrawDistance").setValue(700);
  EXPECT_EQ(prefs.getInt("DrawDistance", -1), 700);
  EXPECT_FLOAT_EQ(camera.farClip, 300.0f);
  applier->setEnabled(true);
  sliderAt("DrawDistance").setValue(800);
  EXPECT_FLOAT_EQ(camera.farClip, 800.0f);
}

TEST_F(OptionsMenuTest, TheApplierSetsUpItsCameraOnceFromTheMobileSwitches) {
  struct Case {
    bool mobile, disablePostProcessing, disableAntiAliasing;
    bool postProcessing;
    eng::AntiAliasing antiAliasing;
  };
  // The scene's camera has post-processing off and SMAA: a switch left clear keeps that.
  const Case cases[] = {
      {false, true, true, true, eng::AntiAliasing::FXAA},
      {true, true, true, false, eng::AntiAliasing::None},
      {false, true, false, true, eng::AntiAliasing::SMAA},
      {true, false, true, false, eng::AntiAliasing::None},
      {false, false, false, false, eng::AntiAliasing::SMAA},
      {true, false, false, false, eng::AntiAliasing::SMAA},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.mobile ? "mobile" : "desktop") + " pp " + std::to_string(c.disablePostProcessing) +
                 " aa " + std::to_string(c.disableAntiAliasing));
    start(c.disablePostProcessing, c.disableAntiAliasing);
    MobileControllerSettings::setMobileControlsEnabled(c.mobile);
    eng::Camera& camera = addCameraAndMusic();
    // Checked before a frame has run, so the choice has to be made while the camera object comes
    // to life.
    EXPECT_EQ(camera.postProcessing, c.postProcessing);
    EXPECT_EQ(camera.antiAliasing, c.antiAliasing);
    // Puts SMAA back by hand. In the first row a second choice would turn it into FXAA again, and
    // Check must not do that.
    camera.antiAliasing = eng::AntiAliasing::SMAA;
    applier->Check();
    EXPECT_EQ(camera.antiAliasing, eng::AntiAliasing::SMAA) << "the choice is made once, not on every check";
  }
}

TEST_F(OptionsMenuTest, TheStoredControllerTypeReachesTheVehicleLayerAtStart) {
  // No panel is built here: the static call alone takes the number from the store to the vehicle
  // settings, where 1 is Tilt.
  prefs.setInt("ControllerType", 1);
  Vexa_OptionsManager::applyStoredControllerType();
  EXPECT_EQ(MobileControllerSettings::controllerType(), MobileControllerType::Tilt);
  prefs.setInt("ControllerType", 9);
  Vexa_OptionsManager::applyStoredControllerType();
  EXPECT_EQ(MobileControllerSettings::controllerType(), MobileControllerType::Tilt) << "an unknown number is ignored";
}

}  // namespace
