// What telemetry costs a headless race: the whole day race with the autopilot at the wheel
// (scene load to the finish, 1/60 s frames), once with its telemetry recorded every physics
// step and written out as CSV, as `--telemetry` does, and once with the recorder switched off.
// Goal: the race with telemetry takes at most 5 % longer.
#include "BenchRatio.h"
#include "app/ComponentCatalog.h"
#include "app/GameSystems.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "race/HeadlessRaceReport.h"
#include "race/RaceTelemetry.h"
#include "race/Vexa_GameplayManager.h"
#include "vehicle/Autopilot.h"

#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

constexpr float kFrame = 1.0f / 60.0f;

struct HeadlessDayRace {
  eng::MemoryPrefsStore prefs;
  std::unique_ptr<eng::Engine> engine;
  std::unique_ptr<drift::GameSystems> systems;

  explicit HeadlessDayRace(bool telemetry) {
    eng::log::setEchoToStderr(false);
    eng::setActivePrefs(&prefs);
    const char* assets = std::getenv("DRIFT_ASSETS");
    engine = std::make_unique<eng::Engine>(eng::Engine::Options{assets ? assets : DRIFT_SOURCE_DIR "/assets", true, 0x5eed});
    drift::registerAllComponents(engine->registry());
    veh::Autopilot::setGlobalEnabled(true);
    engine->loadProjectSettings();
    systems = std::make_unique<drift::GameSystems>(*engine, true);
    int index = engine->build().indexOf("DayTrack");
    if (index < 0) throw std::runtime_error("build.json has no DayTrack");
    engine->loadSceneNow(index);
    for (auto* report : engine->scene().findAllActive<HeadlessRaceReport>()) report->setEnabled(false);
    if (!telemetry)
      for (auto* recorder : engine->scene().findAllActive<RaceTelemetry>()) recorder->setEnabled(false);
  }
  ~HeadlessDayRace() {
    veh::Autopilot::setGlobalEnabled(false);
    systems.reset();
    engine.reset();
    RaceTelemetry::forgetLatest();
    eng::setActivePrefs(nullptr);
  }
  void runToTheFinish() {
    for (int i = 0; i < 60 * 400; ++i) {
      Vexa_GameplayManager* race = Vexa_GameplayManager::Instance();
      if (race && race->raceFinished()) return;
      engine->runFrame(kFrame);
    }
    throw std::runtime_error("the day race did not finish");
  }
};

void BM_DayRaceWithoutTelemetry(benchmark::State& state) {
  for (auto _ : state) {
    HeadlessDayRace race(false);
    race.runToTheFinish();
  }
}

void BM_DayRaceWithTelemetry(benchmark::State& state) {
  const std::string csv = (std::filesystem::temp_directory_path() / "drift-telemetry-bench.csv").string();
  std::size_t rows = 0;
  for (auto _ : state) {
    HeadlessDayRace race(true);
    race.runToTheFinish();
    auto trace = RaceTelemetry::latest();
    std::string error;
    if (!trace || !RaceTelemetry::writeCsv(*trace, csv, error)) {
      state.SkipWithError(("no telemetry written: " + error).c_str());
      return;
    }
    rows = trace->rows.size();
  }
  state.counters["rows"] = double(rows);
  std::filesystem::remove(csv);
}

// The CSV writing alone, of a whole race's rows: the part of the cost that is not recording.
void BM_WriteRaceCsv(benchmark::State& state) {
  std::shared_ptr<const RaceTrace> trace;
  {
    HeadlessDayRace race(true);
    race.runToTheFinish();
    trace = RaceTelemetry::latest();
  }
  const std::string csv = (std::filesystem::temp_directory_path() / "drift-telemetry-bench-alone.csv").string();
  std::string error;
  for (auto _ : state)
    if (!trace || !RaceTelemetry::writeCsv(*trace, csv, error)) state.SkipWithError("no telemetry written");
  std::filesystem::remove(csv);
}
BENCHMARK(BM_WriteRaceCsv)->Unit(benchmark::kMillisecond)->Iterations(5)->Repetitions(3);

// Repetitions take turns (random interleaving in main), so both meet the same machine.
BENCHMARK(BM_DayRaceWithoutTelemetry)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(9);
BENCHMARK(BM_DayRaceWithTelemetry)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(9);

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
  benchratio::report({
      {"telemetry.cost: day race recording and writing telemetry / the same race without",
       t["BM_DayRaceWithTelemetry"] / t["BM_DayRaceWithoutTelemetry"], true, 1.05},
  });
  return 0;
}
