#include "missions/RegisterMissionComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "missions/LoadLevel.h"

void registerMissionComponents(eng::ComponentRegistry& registry) {
  registry.add<LoadLevel>("LoadLevel");
  registry.addAction<LoadLevel>("LoadLevel", "LoadLevelNumber", &LoadLevel::LoadLevelNumber);
  registry.addAction<LoadLevel>("LoadLevel", "PauseGame", &LoadLevel::PauseGame);
  registry.addAction<LoadLevel>("LoadLevel", "AudioRemove", &LoadLevel::AudioRemove);
  registry.addAction<LoadLevel>("LoadLevel", "Restart", &LoadLevel::Restart);
  registry.addAction<LoadLevel>("LoadLevel", "MainMenu", &LoadLevel::MainMenu);
  registry.addAction<LoadLevel>("LoadLevel", "NextLevel", &LoadLevel::NextLevel);
}
