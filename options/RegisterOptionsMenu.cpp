/*
 * Names the options panel, the quality applier and the stand-alone volume slider for scene data. A
 * control calls a setter of Vexa_OptionsManager, which stores the value and raises
 * OnOptionsChanged; the applier answers with Check, which puts the stored values into effect.
 * VolumeSettings stays outside that path and sets the listener volume itself.
 */
#include "options/RegisterOptionsMenu.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/RunState.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "options/Vexa_OptionsManager.h"
#include "options/Vexa_QualitySettingsApplier.h"
#include "options/VolumeSettings.h"

#include <string>

void registerOptionsMenuComponents(eng::ComponentRegistry& registry) {
  using Common::MainMenu::SettingsMenu::VolumeSettings;
  // The event is static and outlives the scenes, so listeners left from one run would otherwise
  // still be called in the next.
  eng::addRunStateReset("options events", [] { Vexa_OptionsManager::OnOptionsChanged.clear(); });
  registry.add<Vexa_OptionsManager>("Vexa_OptionsManager");
  // Each setter gets the control that was operated: the selections tell their toggles apart by name.
  const std::string options = "Vexa_OptionsManager";
  registry.addAction(options, "SetControllerType", &Vexa_OptionsManager::SetControllerType);
  registry.addAction(options, "SetQuality", &Vexa_OptionsManager::SetQuality);
  registry.addAction(options, "SetMasterVolume", &Vexa_OptionsManager::SetMasterVolume);
  registry.addAction(options, "SetMusicVolume", &Vexa_OptionsManager::SetMusicVolume);
  registry.addAction(options, "SetDrawDistance", &Vexa_OptionsManager::SetDrawDistance);
  registry.addAction(options, "SetLensFlare", &Vexa_OptionsManager::SetLensFlare);
  registry.addAction(options, "SetBloom", &Vexa_OptionsManager::SetBloom);
  registry.addAction(options, "SetMotionBlur", &Vexa_OptionsManager::SetMotionBlur);
  registry.addAction(options, "SetAO", &Vexa_OptionsManager::SetAO);
  registry.addAction(options, "SetAntiAliasing", &Vexa_OptionsManager::SetAntiAliasing);
  registry.addAction(options, "SetShadows", &Vexa_OptionsManager::SetShadows);
  registry.addAction(options, "SetRTReflections", &Vexa_OptionsManager::SetRTReflections);
  registry.addAction(options, "SetSSR", &Vexa_OptionsManager::SetSSR);
  // This and QuitGame take no control, unlike the setters above.
  registry.addAction(options, "OnUpdate", &Vexa_OptionsManager::OnUpdate);
  registry.addAction(options, "QuitGame", &Vexa_OptionsManager::QuitGame);
  registry.add<Vexa_QualitySettingsApplier>("Vexa_QualitySettingsApplier");
  // Also runs on its own at start and after each options change; the action lets a scene ask for
  // it directly.
  registry.addAction<Vexa_QualitySettingsApplier>("Vexa_QualitySettingsApplier", "Check", &Vexa_QualitySettingsApplier::Check);
  registry.add<VolumeSettings>("VolumeSettings");
  // Receives the volume as a number, not the slider. The component already subscribes Set to its
  // slider in onStart, so binding that slider here too only repeats the same write.
  registry.addAction("VolumeSettings", "Set", &VolumeSettings::Set);
}
