// The day race headless with the autopilot at the wheel:
//  - a whole 100-second race (scene load to the finish, 1/60 s frames) at least 500 times
//    faster than real time on one core;
//  - a frame of the running race within 1.25 times the physics step alone (the cars' step
//    callbacks, the world step and its contacts), so game logic adds at most 25 %; the same
//    with the Coupe fully kitted (every upgrade and part the shop sells stored for it).
#include "BenchRatio.h"
#include "app/ComponentCatalog.h"
#include "app/GameSystems.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorld.h"
#include "profile/Vexa_PlayerCars.h"
#include "race/HeadlessRaceReport.h"
#include "race/Vexa_GameplayManager.h"
#include "vehicle/Autopilot.h"

#include <chrono>
#include <cstdlib>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// The game as the headless executable runs it: every component type, the systems of a
// headless run, a fresh memory profile, and the autopilot switched on.
struct HeadlessGame {
  eng::MemoryPrefsStore prefs;
  std::unique_ptr<eng::Engine> engine;
  std::unique_ptr<drift::GameSystems> systems;

  HeadlessGame() {
    eng::log::setEchoToStderr(false);
    eng::setActivePrefs(&prefs);
    const char* assets = std::getenv("DRIFT_ASSETS");
    engine = std::make_unique<eng::Engine>(eng::Engine::Options{assets ? assets : DRIFT_SOURCE_DIR "/assets", true, 0x5eed});
    drift::registerAllComponents(engine->registry());
    veh::Autopilot::setGlobalEnabled(true);
    engine->loadProjectSettings();
    systems = std::make_unique<drift::GameSystems>(*engine, true);
  }
  ~HeadlessGame() {
    veh::Autopilot::setGlobalEnabled(false);
    systems.reset();
    engine.reset();
    eng::setActivePrefs(nullptr);
  }
  void loadDayTrack() {
    int index = engine->build().indexOf("DayTrack");
    if (index < 0) throw std::runtime_error("build.json has no DayTrack");
    engine->loadSceneNow(index);
    // Its once-a-second line is the executable's output, not wanted among the timings.
    for (auto* report : engine->scene().findAllActive<HeadlessRaceReport>()) report->setEnabled(false);
  }
  Vexa_GameplayManager& race() { return *Vexa_GameplayManager::Instance(); }
  void runUntil(bool (*done)(Vexa_GameplayManager&), float dt) {
    for (int i = 0; i < 60 * 400 && !done(race()); ++i) engine->runFrame(dt);
  }
};

bool started(Vexa_GameplayManager& race) { return race.raceStarted; }
bool finished(Vexa_GameplayManager& race) { return race.raceFinished(); }

void BM_WholeDayRace(benchmark::State& state) {
  double simulated = 0;
  for (auto _ : state) {
    HeadlessGame game;
    game.loadDayTrack();
    game.runUntil(finished, kFrame);
    simulated += game.engine->time().time();
  }
  state.counters["gameSecondsPerRace"] = simulated / double(state.iterations());
}
BENCHMARK(BM_WholeDayRace)->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(3);

// Both frame benchmarks drive the race in 0.02 s frames, one physics step each, from five
// seconds into the race, for the same number of frames.
constexpr int kRaceFrames = 2500;

void startedRace(HeadlessGame& game) {
  game.loadDayTrack();
  game.runUntil(started, eng::Time::kFixedDeltaTime);
  for (int i = 0; i < 250; ++i) game.engine->runFrame(eng::Time::kFixedDeltaTime);
}

// The Coupe chosen, with every part stored for it.
void kitTheCoupe(HeadlessGame& game) {
  const Vexa_PlayerCars* cars = Vexa_PlayerCars::Instance();
  if (!cars) throw std::runtime_error("no PlayerCars asset");
  for (std::size_t i = 0; i < cars->playerCars.size(); ++i)
    if (cars->playerCars[i].car && cars->playerCars[i].car->name == "Coupe") game.prefs.setInt("SelectedPlayerCarIndex", int(i));
  for (const char* key : {"CoupeEngineLevel", "CoupeHandlingLevel", "CoupeBrakeLevel"}) game.prefs.setInt(key, 5);
  game.prefs.setInt("CoupeSelectedSpoiler", 0);
  game.prefs.setInt("CoupeSelectedWheel", 2);
  game.prefs.setInt("CoupeSelectedNeon", 1);
  game.prefs.setInt("CoupeSelectedSiren", 0);
  for (const char* slot : {"CoupeDoorLeft", "CoupeDoorRight", "CoupeBonnet"}) game.prefs.setInt(slot, 2);
}

void BM_RaceFrame(benchmark::State& state) {
  HeadlessGame game;
  startedRace(game);
  for (auto _ : state) game.engine->runFrame(eng::Time::kFixedDeltaTime);
}
// Seven repetitions each, of which the fastest counts: a run of 2,500 frames is short enough
// for a busy neighbour to spoil all of three.
BENCHMARK(BM_RaceFrame)->Unit(benchmark::kMicrosecond)->Iterations(kRaceFrames)->Repetitions(7);

void BM_PhysicsStepAlone(benchmark::State& state) {
  HeadlessGame game;
  startedRace(game);
  eng::Time& time = game.engine->time();
  for (auto _ : state) {
    time.setInPhysicsStep(true);
    game.engine->scene().runPhysicsStepCallbacks();
    game.systems->physics().stepWorld(eng::Time::kFixedDeltaTime);
    game.systems->physics().dispatchContacts();
    time.setInPhysicsStep(false);
  }
}
BENCHMARK(BM_PhysicsStepAlone)->Unit(benchmark::kMicrosecond)->Iterations(kRaceFrames)->Repetitions(7);

void BM_KittedRaceFrame(benchmark::State& state) {
  HeadlessGame game;
  kitTheCoupe(game);
  startedRace(game);
  for (auto _ : state) game.engine->runFrame(eng::Time::kFixedDeltaTime);
}
BENCHMARK(BM_KittedRaceFrame)->Unit(benchmark::kMicrosecond)->Iterations(kRaceFrames)->Repetitions(7);

void BM_KittedPhysicsStepAlone(benchmark::State& state) {
  HeadlessGame game;
  kitTheCoupe(game);
  startedRace(game);
  eng::Time& time = game.engine->time();
  for (auto _ : state) {
    time.setInPhysicsStep(true);
    game.engine->scene().runPhysicsStepCallbacks();
    game.systems->physics().stepWorld(eng::Time::kFixedDeltaTime);
    game.systems->physics().dispatchContacts();
    time.setInPhysicsStep(false);
  }
}
BENCHMARK(BM_KittedPhysicsStepAlone)->Unit(benchmark::kMicrosecond)->Iterations(kRaceFrames)->Repetitions(7);

// The fastest of the repetitions: on a shared machine the others measure the neighbours too.
class FastestRunReporter : public benchratio::CollectingReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.run_type != Run::RT_Iteration) continue;
      const std::string& name = run.run_name.function_name;
      double time = run.GetAdjustedRealTime();
      if (!fastest.count(name) || time < fastest[name]) fastest[name] = time;
      for (auto& [counter, value] : run.counters) counters[name + "/" + counter] = value;
    }
    CollectingReporter::ReportRuns(runs);
  }
  std::map<std::string, double> fastest;
};

}  // namespace

int main(int argc, char** argv) {
  // The repetitions of the benchmarks take turns, so that the frame and the physics step it is
  // compared with meet the same state of the machine.
  std::vector<char*> args(argv, argv + argc);
  std::string interleave = "--benchmark_enable_random_interleaving=true";
  args.insert(args.begin() + 1, interleave.data());
  int count = int(args.size());
  benchmark::Initialize(&count, args.data());
  FastestRunReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  auto& t = reporter.fastest;
  double raceWallSeconds = t["BM_WholeDayRace"] / 1000.0;
  double raceGameSeconds = reporter.counters["BM_WholeDayRace/gameSecondsPerRace"];
  benchratio::report({
      {"race.speed: game time of a whole day race / its wall time", raceGameSeconds / raceWallSeconds, false, 500.0},
      {"race.frame: running race frame / physics step alone",
       t["BM_RaceFrame"] / t["BM_PhysicsStepAlone"], true, 1.25},
      {"race.frame.kitted: running race frame, kitted Coupe / its physics step alone",
       t["BM_KittedRaceFrame"] / t["BM_KittedPhysicsStepAlone"], true, 1.25},
  });
  return 0;
}
