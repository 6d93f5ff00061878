#pragma once
// The game as a player gets it, for tests: the shipped assets, every component type of the
// executable's catalog, the systems of a headless run and a fresh in-memory profile. Every
// process-wide state is reset before and after, as the executable does between runs.
#include "app/ComponentCatalog.h"
#include "app/GameSystems.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/PrefsStore.h"
#include "engine/core/RunState.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace gametest {

class GameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    eng::log::setEchoToStderr(false);
    eng::resetRunState();
    eng::setActivePrefs(&prefs_);
    engine_ = std::make_unique<eng::Engine>(eng::Engine::Options{DRIFT_SOURCE_DIR "/assets", true, 0x5eed});
    drift::registerAllComponents(engine_->registry());
    engine_->loadProjectSettings();
    systems_ = std::make_unique<drift::GameSystems>(*engine_, true);
  }
  void TearDown() override {
    systems_.reset();
    engine_.reset();
    eng::resetRunState();
    eng::log::setEchoToStderr(true);
  }

  // The build index of a scene by its name in build.json; fails the test when there is none.
  int sceneIndex(const std::string& name) {
    int index = engine_->build().indexOf(name);
    EXPECT_GE(index, 0) << "build.json has no scene " << name;
    return index;
  }
  void loadScene(const std::string& name) { engine_->loadSceneNow(sceneIndex(name)); }
  void frames(int count, float dt = 1.0f / 60.0f) {
    for (int i = 0; i < count; ++i) engine_->runFrame(dt);
  }
  eng::Engine& engine() { return *engine_; }
  drift::GameSystems& systems() { return *systems_; }

  eng::MemoryPrefsStore prefs_;
  std::unique_ptr<eng::Engine> engine_;
  std::unique_ptr<drift::GameSystems> systems_;
};

}  // namespace gametest
