#pragma once
// The game as a player gets it, for tests: every component type of the executable's catalog,
// the systems of a headless run and a fresh in-memory profile, on the shipped assets
// (GameTest) or on a small content folder a fixture writes (GameRunTest::startGame). Every
// process-wide state is reset before and after, as the executable does between runs, so no
// fixture lists component types or systems or puts globals back by hand.
#include "app/ComponentCatalog.h"
#include "app/GameSystems.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/PrefsStore.h"
#include "engine/core/RunState.h"
#include "engine/render/Renderer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

namespace gametest {

// Profile: the store the run reads and writes (a fixture may count the writes).
template <class Profile = eng::MemoryPrefsStore>
class BasicGameRunTest : public ::testing::Test {
 protected:
  // Types of a case's own (a scorer that takes its readings from the test), beside the catalog's.
  using MoreComponents = std::function<void(eng::ComponentRegistry&)>;

  void SetUp() override {
    eng::log::setEchoToStderr(false);
    eng::resetRunState();
    eng::setActivePrefs(&prefs);
  }
  void TearDown() override {
    stopGame();
    eng::resetRunState();
    eng::log::setEchoToStderr(true);
  }

  // Starts the engine on this content as the executable does: catalog, project settings,
  // then the headless run's systems. No scene is loaded yet.
  void startGame(const std::filesystem::path& assets, std::uint64_t seed = 0x5eed, const MoreComponents& more = {}) {
    stopGame();
    engine_ = std::make_unique<eng::Engine>(eng::Engine::Options{assets.string(), true, seed});
    drift::registerAllComponents(engine_->registry());
    if (more) more(engine_->registry());
    engine_->loadProjectSettings();
    systems_ = std::make_unique<drift::GameSystems>(*engine_, true);
  }
  // Ends the engine's run, keeping the profile and every process-wide state, as a case that
  // starts the game again in the same run needs.
  void stopGame() {
    systems_.reset();
    engine_.reset();
  }

  // Draws offscreen at this size from now on, UI included, as a headless screenshot run does:
  // a frame is drawn when a screenshot asks for it.
  eng::Renderer& openRenderer(glm::ivec2 size) {
    std::string error;
    if (!systems_->openWindow(true, error)) throw std::runtime_error("no offscreen window: " + error);
    eng::Renderer& renderer = *systems_->renderer();
    renderer.setOutputSize(size);
    engine_->input().setScreenSize(size);
    return renderer;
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

  Profile prefs;
  std::unique_ptr<eng::Engine> engine_;
  std::unique_ptr<drift::GameSystems> systems_;
};

class GameRunTest : public BasicGameRunTest<> {};

// On the shipped assets, started before the case runs.
class GameTest : public GameRunTest {
 protected:
  void SetUp() override {
    GameRunTest::SetUp();
    startGame(DRIFT_SOURCE_DIR "/assets");
  }
};

}  // namespace gametest
