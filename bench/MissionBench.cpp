// The mission levels headless with the autopilot at the wheel:
//  - every mission from its load to its win (1/60 s frames) at least 500 times faster than
//    real time on one core, as the drift race;
//  - loading a mission scene (and its first frame, which puts the car on the start) against
//    loading the day track the same way; a mission is the smaller scene, so at most 1.
#include "BenchGame.h"
#include "missions/HeadlessMissionReport.h"
#include "race/HeadlessRaceReport.h"

#include <stdexcept>
#include <string>
#include <vector>

namespace {

using benchgame::kFrame;
constexpr double kGiveUpSeconds = 150.0;

benchgame::Setup autopilotDriving() {
  benchgame::Setup setup;
  setup.autopilot = true;
  return setup;
}

// The headless game with the autopilot at the wheel.
struct MissionGame : benchgame::HeadlessGame {
  MissionGame() : HeadlessGame(autopilotDriving()) {}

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
double playToTheEnd(MissionGame& game, int index) {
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
    MissionGame game;
    for (int index : game.missions()) simulated += playToTheEnd(game, index);
  }
  state.counters["gameSecondsPerRun"] = simulated / double(state.iterations());
}
BENCHMARK(BM_EveryMissionWon)->Unit(benchmark::kMillisecond)->Iterations(2)->Repetitions(3);

void BM_LoadMission(benchmark::State& state) {
  MissionGame game;
  int index = game.sceneIndex("Mission08");
  for (auto _ : state) game.load(index);
}
BENCHMARK(BM_LoadMission)->Unit(benchmark::kMillisecond)->Iterations(20)->Repetitions(5);

void BM_LoadDayTrack(benchmark::State& state) {
  MissionGame game;
  int index = game.sceneIndex("DayTrack");
  for (auto _ : state) game.load(index);
}
BENCHMARK(BM_LoadDayTrack)->Unit(benchmark::kMillisecond)->Iterations(20)->Repetitions(5);

}  // namespace

int main(int argc, char** argv) {
  benchgame::initializeInterleaved(argc, argv);
  benchgame::FastestRunReporter reporter;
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
