#pragma once
// The game as the headless executable runs it, for the benchmarks that time the real game:
// the shipped content (or the folder DRIFT_ASSETS names, or one the benchmark writes), every
// component type of the executable's catalog, a fresh in-memory profile, and every
// process-wide state reset before and after, as the executable does between runs. Also what
// their main() functions share: random interleaving of the benchmarks and a reporter that
// keeps the fastest repetition.
#include "BenchRatio.h"
#include "app/ComponentCatalog.h"
#include "app/GameSystems.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/PrefsStore.h"
#include "engine/core/RunState.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Renderer.h"
#include "race/HeadlessRaceReport.h"
#include "race/Vexa_GameplayManager.h"
#include "vehicle/Autopilot.h"

#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace benchgame {

constexpr float kFrame = 1.0f / 60.0f;

struct Setup {
  // The headless executable's systems, or a bare physics world: a car shown or spawned with
  // nothing else ticking.
  enum class Systems { Game, PhysicsOnly };
  Systems systems = Systems::Game;
  bool autopilot = false;
  // What the profile holds before the engine starts (a returning player's purchases).
  std::function<void(eng::PrefsStore&)> storedProfile;
  // A content folder of the benchmark's own; empty: the game's (assetsRoot()).
  std::string assets;
};

inline Setup autopilotDriving() {
  Setup setup;
  setup.autopilot = true;
  return setup;
}

// The shipped content, or the folder DRIFT_ASSETS names.
inline std::string assetsRoot() {
  const char* assets = std::getenv("DRIFT_ASSETS");
  return assets ? assets : DRIFT_SOURCE_DIR "/assets";
}

// A visible window when a display is available (DISPLAY set, SDL_VIDEODRIVER not "offscreen").
inline bool displayAvailable() {
  const char* driver = std::getenv("SDL_VIDEODRIVER");
  return std::getenv("DISPLAY") && !(driver && std::strcmp(driver, "offscreen") == 0);
}

class HeadlessGame {
 public:
  explicit HeadlessGame(const Setup& setup = {}) {
    eng::log::setEchoToStderr(false);
    eng::resetRunState();
    eng::setActivePrefs(&prefs);
    if (setup.storedProfile) setup.storedProfile(prefs);
    engine = std::make_unique<eng::Engine>(eng::Engine::Options{setup.assets.empty() ? assetsRoot() : setup.assets, true, 0x5eed});
    drift::registerAllComponents(engine->registry());
    if (setup.autopilot) veh::Autopilot::setGlobalEnabled(true);
    engine->loadProjectSettings();
    if (setup.systems == Setup::Systems::Game)
      systems = std::make_unique<drift::GameSystems>(*engine, true);
    else
      world = std::make_unique<eng::PhysicsWorld>(*engine);
  }
  ~HeadlessGame() {
    systems.reset();
    world.reset();
    engine.reset();
    eng::resetRunState();
  }
  HeadlessGame(const HeadlessGame&) = delete;
  HeadlessGame& operator=(const HeadlessGame&) = delete;

  // Draws into a window of its own (offscreen unless a display is available) at a fixed size,
  // every frame.
  void openWindow(glm::ivec2 size) {
    std::string error;
    if (!systems || !systems->openWindow(!displayAvailable(), error)) throw std::runtime_error("no window: " + error);
    systems->renderer()->setOutputSize(size);
    systems->renderer()->setDrawEveryFrame(true);
  }

  int sceneIndex(const std::string& name) const {
    int index = engine->build().indexOf(name);
    if (index < 0) throw std::runtime_error("build.json has no " + name);
    return index;
  }
  void frames(int count, float dt = kFrame) {
    for (int i = 0; i < count; ++i) engine->runFrame(dt);
  }

  // Loads a scene with the race's once-a-second report line switched off: it is the
  // executable's output, not wanted among the timings.
  void loadQuietly(int index) {
    engine->loadSceneNow(index);
    for (auto* report : engine->scene().findAllActive<HeadlessRaceReport>()) report->setEnabled(false);
  }
  void loadDayTrack() { loadQuietly(sceneIndex("DayTrack")); }

  // The loaded scene's race.
  static Vexa_GameplayManager& race() {
    Vexa_GameplayManager* race = Vexa_GameplayManager::Instance();
    if (!race) throw std::runtime_error("the scene has no race");
    return *race;
  }
  // Frames of `dt` until `done` holds, at most 24,000 of them; whether it holds.
  bool runUntil(bool (*done)(const Vexa_GameplayManager&), float dt = kFrame) {
    for (int i = 0; i < 60 * 400 && !done(race()); ++i) engine->runFrame(dt);
    return done(race());
  }
  static bool started(const Vexa_GameplayManager& race) { return race.raceStarted; }
  static bool finished(const Vexa_GameplayManager& race) { return race.raceFinished(); }
  void runUntilStarted(float dt = kFrame) { runUntil(started, dt); }
  void runToTheFinish(float dt = kFrame) {
    if (!runUntil(finished, dt)) throw std::runtime_error("the race did not finish");
  }

  eng::MemoryPrefsStore prefs;
  std::unique_ptr<eng::Engine> engine;
  std::unique_ptr<drift::GameSystems> systems;
  std::unique_ptr<eng::PhysicsWorld> world;  // only with Systems::PhysicsOnly
};

// The fastest of a benchmark's repetitions, by its function name with its arguments
// ("BM_Frame/2"): on a shared machine the others measure the neighbours too. A counter keeps
// its smallest value, that of the run least disturbed. By wall time, or by processor time where
// the wall clock of a single-threaded run measures the neighbours as much as the run.
class FastestRunReporter : public benchratio::CollectingReporter {
 public:
  enum class Clock { Wall, Processor };
  explicit FastestRunReporter(Clock clock = Clock::Wall) : clock_(clock) {}

  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.run_type != Run::RT_Iteration) continue;
      std::string name = run.run_name.function_name + (run.run_name.args.empty() ? "" : "/" + run.run_name.args);
      double time = clock_ == Clock::Wall ? run.GetAdjustedRealTime() : run.GetAdjustedCPUTime();
      if (!fastest.count(name) || time < fastest[name]) fastest[name] = time;
      for (auto& [counter, value] : run.counters) {
        std::string key = name + "/" + counter;
        if (!smallestCounters.count(key) || value < smallestCounters[key]) smallestCounters[key] = value;
      }
    }
    CollectingReporter::ReportRuns(runs);
  }
  std::map<std::string, double> fastest;
  std::map<std::string, double> smallestCounters;

 private:
  Clock clock_;
};

// Initializes the benchmark library with random interleaving of the runs switched on, so that
// a neighbour's busy spell spreads over every benchmark instead of spoiling one.
inline void initializeInterleaved(int argc, char** argv) {
  static std::string interleave = "--benchmark_enable_random_interleaving=true";
  static std::vector<char*> args;  // the library may keep pointers into it
  args.assign(argv, argv + argc);
  args.insert(args.begin() + 1, interleave.data());
  int count = int(args.size());
  benchmark::Initialize(&count, args.data());
}

}  // namespace benchgame
