/*
 * Gives panel buttons direct access to the running engine: scene changes by build index, time
 * scale and listener volume. Nothing is stored here, so one instance can serve several buttons.
 */
#include "missions/LoadLevel.h"

#include "engine/audio/AudioListener.h"
#include "engine/core/Engine.h"

void LoadLevel::LoadLevelNumber(int _index) { eng::engine().loadScene(_index); }

// The argument is the time scale itself: 0 stops game time, 1 runs it normally.
void LoadLevel::PauseGame(int time_scale) { eng::engine().time().setTimeScale(float(time_scale)); }

void LoadLevel::AudioRemove(int audio) { eng::AudioListener::setVolume(float(audio)); }

void LoadLevel::Restart() { eng::engine().loadScene(eng::engine().scene().buildIndex()); }

void LoadLevel::MainMenu() { eng::engine().loadScene(0); }

void LoadLevel::NextLevel() { eng::engine().loadScene(eng::engine().scene().buildIndex() + 1); }
