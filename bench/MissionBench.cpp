// The mission levels headless with the autopilot at the wheel:
//  - every mission from its load to its win (1/60 s frames) at least 500 times faster than
//    real time on one core, as the drift race;
//  - loading a mission scene (and its first frame, which puts the car on the start) against
//    loading the day track the same way; a mission is the smaller scene, so at most 1.
#include "BenchRatio.h"
#include "app/ComponentCatalog.h"
#include "app/GameSystems.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "missions/HeadlessMissionReport.h"
#include "race/HeadlessRaceReport.h"
#include "vehicle/Autopilot.h"

#include <cstdlib>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr double kGiveUpSeconds = 150.0;

// The game as the headless executable runs it, with the autopilot switched on.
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
  int indexOf(const std::string& name) const {
    int index = engine->build().indexOf(name);
    if (index < 0) throw std::runtime_error("build.json has no " + name);
    return index;
  }
  // Loads the scene and runs its first frame; the headless reports keep quiet (their lines are
  // the executable's output, not wanted among the timings).
  HeadlessMissionReport* missionReport = nullptr;
  void load(int index) {
    engine->loadSceneNow(index);
    auto reports = engine->scene().findAllActive<HeadlessMissionReport>();
    missionReport = reports.empty() ? nullptr : reports.front();
    for (auto* report : reports) report->setEnabled(false);
    for (auto* report : engine->scene().findAllActive<HeadlessRaceReport>()) report->setEnabled(false);
    engine->runFrame(kFrame);
  }
  std::vector<int> missions() const {
    std::vector<int> out;
    for (int i = 0; i < engine->build().count(); ++i)
      if (engine->build().at(i)->kind == "mission") out.push_back(i);
    return out;
  }
};

// Game seconds from the load to the outcome.
double playToTheEnd(HeadlessGame& game, int index) {
  game.load(index);
  if (!game.missionReport) throw std::runtime_error("a mission without its HeadlessMissionReport");
  HeadlessMissionReport& report = *game.missionReport;
  double start = game.engine->time().time();
  while (report.outcome().empty() && game.engine->time().time() - start < kGiveUpSeconds) game.engine->runFrame(kFrame);
  if (report.outcome() != "won") throw std::runtime_error("the autopilot did not win " + game.engine->scene().name());
  return game.engine->time().time() - start;
}

void BM_EveryMissionWon(benchmark::State& state) {
  double simulated = 0;
  for (auto _ : state) {
    HeadlessGame game;
    for (int index : game.missions()) simulated += playToTheEnd(game, index);
  }
  state.counters["gameSecondsPerRun"] = simulated / double(state.iterations());
}
BENCHMARK(BM_EveryMissionWon)->Unit(benchmark::kMillisecond)->Iterations(2)->Repetitions(3);

void BM_LoadMission(benchmark::State& state) {
  HeadlessGame game;
  int index = game.indexOf("Mission08");
  for (auto _ : state) game.load(index);
}
BENCHMARK(BM_LoadMission)->Unit(benchmark::kMillisecond)->Iterations(20)->Repetitions(5);

void BM_LoadDayTrack(benchmark::State& state) {
  HeadlessGame game;
  int index = game.indexOf("DayTrack");
  for (auto _ : state) game.load(index);
}
BENCHMARK(BM_LoadDayTrack)->Unit(benchmark::kMillisecond)->Iterations(20)->Repetitions(5);

// The fastest of the repetitions: on a shared machine the others measure the neighbours too.
class FastestRunReporter : public benchratio::CollectingReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.run_type != Run::RT_Iteration) continue;
      const std::string& name = run.run_name.function_name;
      double time = run.GetAdjustedRealTime();
      if (!fastest.count(name) || time < fastest[name]) fastest[name] = time;
    }
    CollectingReporter::ReportRuns(runs);
  }
  std::map<std::string, double> fastest;
};

}  // namespace

int main(int argc, char** argv) {
  std::vector<char*> args(argv, argv + argc);
  std::string interleave = "--benchmark_enable_random_interleaving=true";
  args.insert(args.begin() + 1, interleave.data());
  int count = int(args.size());
  benchmark::Initialize(&count, args.data());
  FastestRunReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  auto& t = reporter.fastest;
  double wallSeconds = t["BM_EveryMissionWon"] / 1000.0;
  double gameSeconds = 0;
  for (auto& [name, value] : reporter.counters)
    if (name.find("BM_EveryMissionWon") == 0 && name.find("gameSecondsPerRun") != std::string::npos) gameSeconds = value;
  benchratio::report({
      {"missions.speed: game time of every mission won / its wall time", gameSeconds / wallSeconds, false, 500.0},
      {"missions.load: a mission scene's load / the day track's load", t["BM_LoadMission"] / t["BM_LoadDayTrack"], true,
       1.0},
  });
  return 0;
}
