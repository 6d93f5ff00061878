#pragma once
// Scene-loading operations for the buttons of a scene's panels.
#include "engine/core/Component.h"

class LoadLevel : public eng::Component {
 public:
  void LoadLevelNumber(int _index);
  void PauseGame(int time_scale);
  void AudioRemove(int audio);
  void Restart();
  void MainMenu();
  void NextLevel();
};
