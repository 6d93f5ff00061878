#pragma once
// The options panel in miniature, built the way the shipped page is: a panel object with the
// manager, its named toggles and sliders bound to the manager's setters (so a click reaches
// the setter with the control as the sender), a main camera, and the run's music. The game's
// own catalog and systems run it; the profile is a clean memory store.
#include "TestFiles.h"
#include "game/GameFixture.h"

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/WavBytes.h"
#include "engine/render/Camera.h"
#include "engine/render/QualitySettings.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "options/Vexa_OptionsManager.h"
#include "options/Vexa_QualitySettingsApplier.h"
#include "options/Vexa_SoundtrackManager.h"
#include "vehicle/MobileControllerSettings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

namespace optionstest {

class OptionsMenuTest : public gametest::GameRunTest {
 protected:
  void SetUp() override { start(true, true); }

  // A fresh run: the settings asset's two mobile switches decide the applier's camera setup.
  void start(bool disablePostProcessingOnMobile, bool disableAntiAliasingOnMobile) {
    if (engine_) TearDown();  // the next row of a case's table
    GameRunTest::SetUp();
    root_ = testfiles::freshTestFolder("options-menu");
    testfiles::writeBytes(root_, "sounds/menu.wav", testwav::steadyClip(2.0f, 8000));
    testfiles::writeText(root_, "data/Settings.json",
                         nlohmann::json{{"type", "Vexa_Settings"},
                                        {"mainMenuSoundtrack", "sounds/menu.wav"},
                                        {"gameplaySoundtrack", "sounds/menu.wav"},
                                        {"disablePostProcessingOnMobile", disablePostProcessingOnMobile},
                                        {"disableAntiAliasingOnMobile", disableAntiAliasingOnMobile}}
                             .dump());
    testfiles::writeText(root_, "project.json", "{}");
    testfiles::writeText(root_, "build.json", R"({"scenes":[{"name":"Menu","kind":"menu","file":"scenes/menu.json"}]})");
    testfiles::writeText(root_, "scenes/menu.json", R"({"objects":[]})");
    startGame(root_, 7);
    eventsRaised = 0;
    counter_ = Vexa_OptionsManager::OnOptionsChanged.subscribe([this] { ++eventsRaised; });
  }

  void TearDown() override {
    Vexa_OptionsManager::OnOptionsChanged.unsubscribe(counter_);
    GameRunTest::TearDown();
    std::filesystem::remove_all(root_);
  }

  eng::Scene& scene() { return engine_->scene(); }

  template <class T>
  T& addNamed(eng::GameObject& object, const std::string& typeName) {
    return static_cast<T&>(object.addComponent(engine_->registry().create(typeName), typeName));
  }

  // The camera (with an applier when asked) and the music; both live before the panel opens.
  eng::Camera& addCameraAndMusic(bool withApplier = true) {
    // An unborn object can be filled in before its components wake. The applier makes its camera
    // choice when the object comes to life, so the two camera fields below have to be set before
    // that.
    eng::GameObject& camera = scene().createUnborn("Main Camera");
    camera.tag = "MainCamera";
    auto& cam = camera.addComponent<eng::Camera>();
    cam.postProcessing = false;  // the scene's own choice, for the switches left clear
    cam.antiAliasing = eng::AntiAliasing::SMAA;
    if (withApplier) applier = &addNamed<Vexa_QualitySettingsApplier>(camera, "Vexa_QualitySettingsApplier");
    scene().bringToLife(camera);
    eng::GameObject& music = scene().createUnborn("Music");
    music.addComponent<eng::AudioSource>().setVolume(0.5f);
    addNamed<Vexa_SoundtrackManager>(music, "Vexa_SoundtrackManager");
    scene().bringToLife(music);
    return cam;
  }

  // The panel, inactive until open() as in the menu.
  void buildPanel(bool withSteeringWheelField = false) {
    panel = &scene().createUnborn("Options");
    // Set before bringToLife, so the manager does not see an active panel until open.
    panel->setActive(false);
    manager = &addNamed<Vexa_OptionsManager>(*panel, "Vexa_OptionsManager");
    // The four controller toggles share one setter and pass no value of their own, so the name of
    // the sending control is what tells the choices apart. The same holds for the quality toggles.
    manager->touch.reset(&toggle("Touchscreen", "SetControllerType", true));
    manager->tilt.reset(&toggle("Accelerometer", "SetControllerType", false));
    eng::Toggle& wheel = toggle("SteeringWheel", "SetControllerType", false);
    if (withSteeringWheelField) manager->steeringWheel.reset(&wheel);
    manager->joystick.reset(&toggle("Joystick", "SetControllerType", false));
    manager->low.reset(&toggle("Low", "SetQuality", false));
    manager->med.reset(&toggle("Medium", "SetQuality", false));
    manager->high.reset(&toggle("High", "SetQuality", false));
    toggle("Sideways", "SetQuality", false);  // a selection of a name the panel does not know
    manager->antiAliasing.reset(&toggle("AntiAliasing", "SetAntiAliasing", false));
    manager->shadows.reset(&toggle("Shadows", "SetShadows", true));
    toggle("Bloom", "SetBloom", false);
    // The arguments are lowest, highest and starting value. The starting values differ from the
    // defaults the panel shows for an empty store (500 against 300, 0.25 against 1), so a test can
    // tell that opening the panel moved them.
    manager->drawDistance.reset(&slider("DrawDistance", "SetDrawDistance", 100, 1000, 500));
    manager->masterVolume.reset(&slider("MasterVolume", "SetMasterVolume", 0, 1, 0.25f));
    manager->musicVolume.reset(&slider("MusicVolume", "SetMusicVolume", 0, 1, 0.25f));
    scene().bringToLife(*panel);
  }

  void open() {
    // The frame after activation lets the panel finish filling its controls before a test looks at
    // them.
    panel->setActive(true);
    frames(1);
  }
  void close() { panel->setActive(false); }

  // The name must be one that buildPanel gave to a child of the panel.
  eng::Toggle& at(const std::string& name) { return *panel->find(name)->getComponent<eng::Toggle>(); }
  eng::Slider& sliderAt(const std::string& name) { return *panel->find(name)->getComponent<eng::Slider>(); }
  // What the player's click does to a toggle without a group.
  void click(const std::string& name) { at(name).setIsOn(!at(name).isOn()); }

  // These three point at objects owned by the engine's scene. After another start they are stale
  // until buildPanel or addCameraAndMusic sets them again.
  eng::GameObject* panel = nullptr;
  Vexa_OptionsManager* manager = nullptr;
  Vexa_QualitySettingsApplier* applier = nullptr;
  int eventsRaised = 0;

 private:
  eng::Toggle& toggle(const std::string& name, const std::string& setter, bool on) {
    eng::GameObject& object = scene().createUnborn(name, panel);
    auto& t = addNamed<eng::Toggle>(object, "Toggle");
    // The starting state is set without notifying and before the setter is bound, so building the
    // panel stores nothing and raises no event.
    t.setIsOnWithoutNotify(on);
    bind(t.onValueChanged.calls, setter);
    return t;
  }
  eng::Slider& slider(const std::string& name, const std::string& setter, float lo, float hi, float value) {
    eng::GameObject& object = scene().createUnborn(name, panel);
    auto& s = addNamed<eng::Slider>(object, "Slider");
    s.minValue = lo;
    s.maxValue = hi;
    s.setValueWithoutNotify(value);
    bind(s.onValueChanged.calls, setter);
    return s;
  }
  void bind(std::vector<eng::UiCall>& calls, const std::string& setter) {
    eng::UiCall call;
    // The call names its receiver as data: the panel object, then the component type on it, then
    // the setter.
    call.target.reset(panel);
    call.component = "Vexa_OptionsManager";
    call.call = setter;
    calls.push_back(call);
  }

  std::filesystem::path root_;
  eng::Event<>::Id counter_ = 0;
};

}  // namespace optionstest
