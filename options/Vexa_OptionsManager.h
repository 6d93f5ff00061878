#pragma once
// The options panel: shows the stored options each time the panel opens, stores every change
// the player makes at once, switches the mobile controller type and the engine's quality
// level at once, and raises OnOptionsChanged after each change so that the scene's appliers
// (Vexa_QualitySettingsApplier) put the stored values into effect.
//
// The controller and quality toggles are told apart by their objects' names: "Touchscreen",
// "Accelerometer", "SteeringWheel", "Joystick", and "Low", "Medium", "High". They are bound
// through their onValueChanged with the toggle as the sender, so an operation runs after the
// click has flipped the toggle: a toggle that is now on was off and is selected; a toggle that
// is now off was the chosen one and is only switched off (nothing stored, no event).
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Fields.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"

namespace eng {
class Slider;
class Toggle;
}  // namespace eng

class Vexa_OptionsManager : public eng::Component, public eng::SceneSingleton<Vexa_OptionsManager> {
 public:
  using OptionsChanged = eng::Event<>;
  static OptionsChanged OnOptionsChanged;

  eng::Ref<eng::Toggle> touch;
  eng::Ref<eng::Toggle> tilt;
  eng::Ref<eng::Toggle> joystick;
  // Optional, not in the original field list: with it the steering-wheel choice turns the
  // other three off (and they turn it off), as a set of exclusive choices should.
  eng::Ref<eng::Toggle> steeringWheel;
  eng::Ref<eng::Toggle> low;
  eng::Ref<eng::Toggle> med;
  eng::Ref<eng::Toggle> high;
  eng::Ref<eng::Toggle> antiAliasing;   // optional
  eng::Ref<eng::Toggle> shadows;        // optional
  eng::Ref<eng::Slider> drawDistance;   // optional, world units
  eng::Ref<eng::Slider> masterVolume;   // required, 0..1
  eng::Ref<eng::Slider> musicVolume;    // required, 0..1

  static void describeFields(eng::FieldList<Vexa_OptionsManager>& f);

  void onEnabled() override;

  void SetControllerType(eng::Toggle& toggle);
  void SetQuality(eng::Toggle& toggle);
  void SetMasterVolume(eng::Slider& slider);
  void SetMusicVolume(eng::Slider& slider);
  void SetDrawDistance(eng::Slider& slider);
  void SetLensFlare(eng::Toggle& toggle);
  void SetBloom(eng::Toggle& toggle);
  void SetMotionBlur(eng::Toggle& toggle);
  void SetAO(eng::Toggle& toggle);
  void SetAntiAliasing(eng::Toggle& toggle);
  void SetShadows(eng::Toggle& toggle);
  void SetRTReflections(eng::Toggle& toggle);
  void SetSSR(eng::Toggle& toggle);
  void OnUpdate();
  void QuitGame();

  // The stored controller type handed to the vehicle layer, for the start of a run: the
  // choice a player made in an earlier run is the one the on-screen controls show.
  static void applyStoredControllerType();

 private:
  void showStoredOptions();
  void showControllerType();
  void showQualityLevel();
  void storeBoolAndRaise(const char* key, const eng::Toggle& toggle);
  static void raiseOptionsChanged();
};
