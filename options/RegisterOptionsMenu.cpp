#include "options/RegisterOptionsMenu.h"

#include "engine/core/ComponentRegistry.h"
#include "options/Vexa_OptionsManager.h"
#include "options/Vexa_QualitySettingsApplier.h"
#include "options/VolumeSettings.h"

void registerOptionsMenuComponents(eng::ComponentRegistry& registry) {
  using Common::MainMenu::SettingsMenu::VolumeSettings;
  registry.add<Vexa_OptionsManager>("Vexa_OptionsManager");
  registry.addAction<Vexa_OptionsManager>("Vexa_OptionsManager", "OnUpdate", &Vexa_OptionsManager::OnUpdate);
  registry.addAction<Vexa_OptionsManager>("Vexa_OptionsManager", "QuitGame", &Vexa_OptionsManager::QuitGame);
  registry.add<Vexa_QualitySettingsApplier>("Vexa_QualitySettingsApplier");
  registry.addAction<Vexa_QualitySettingsApplier>("Vexa_QualitySettingsApplier", "Check", &Vexa_QualitySettingsApplier::Check);
  registry.add<VolumeSettings>("VolumeSettings");
  registry.addAction<VolumeSettings, float>("VolumeSettings", "Set", &VolumeSettings::Set);
}
