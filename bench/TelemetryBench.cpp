// What telemetry costs a headless race: the whole day race with the autopilot at the wheel
// (scene load to the finish, 1/60 s frames), once with its telemetry recorded every physics
// step and written out as CSV, as `--telemetry` does, and once with the recorder switched off.
// Goal: the race with telemetry takes at most 5 % longer.
#include "BenchGame.h"
#include "race/RaceTelemetry.h"

#include <filesystem>
#include <memory>
#include <string>

namespace {

// The day track loaded, the autopilot at the wheel, its telemetry recorder on or off.
struct HeadlessDayRace : benchgame::HeadlessGame {
  explicit HeadlessDayRace(bool telemetry) : HeadlessGame(benchgame::autopilotDriving()) {
    loadDayTrack();
    if (!telemetry)
      for (auto* recorder : engine->scene().findAllActive<RaceTelemetry>()) recorder->setEnabled(false);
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
BENCHMARK(BM_DayRaceWithoutTelemetry)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(15);
BENCHMARK(BM_DayRaceWithTelemetry)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(15);

}  // namespace

int main(int argc, char** argv) {
  benchgame::initializeInterleaved(argc, argv);
  // By processor time, as the replay benchmark: on a machine shared with other builds the wall
  // clock of a single-threaded race measures the neighbours as much as the race (0.94 to 1.10
  // over runs); the CSV's writing is the process's own work and counts all the same.
  benchgame::FastestRunReporter reporter(benchgame::FastestRunReporter::Clock::Processor);
  benchmark::RunSpecifiedBenchmarks(&reporter);
  auto& t = reporter.fastest;
  benchratio::report({
      {"telemetry.cost: day race recording and writing telemetry / the same race without",
       t["BM_DayRaceWithTelemetry"] / t["BM_DayRaceWithoutTelemetry"], true, 1.05},
  });
  return 0;
}
