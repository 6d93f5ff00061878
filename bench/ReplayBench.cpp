// Recorded runs, headless on the day track:
//  - recording a race's inputs (and, at the finish, its content signature and bytes) costs at
//    most 5 % of the race's speed: the recorded race's time within 1.05 times the same race
//    unrecorded;
//  - playing back a recording of a 100-second race (scene load to the finish) runs at least
//    500 times faster than real time.
#include "BenchGame.h"
#include "vehicle/InputPlayback.h"
#include "vehicle/InputRecorder.h"

#include <memory>

namespace {

using benchgame::kFrame;

// The headless game with nobody at the wheel but the script below.
struct HeadlessGame : benchgame::HeadlessGame {
  int dayTrack() { return sceneIndex("DayTrack"); }
  bool finished() { return race().raceFinished(); }
};

// A player's hands as a script holds them: throttle, a flick into a slide every eight seconds.
void drive(eng::Input& input, int frame) {
  float t = float(frame) * kFrame;
  float inLap = t - 8.0f * float(int(t / 8.0f));
  input.setAxis("Throttle", t > 4.0f ? (inLap < 5.0f ? 1.0f : 0.7f) : 0.0f);
  input.setAxis("Steer", inLap > 5.0f ? 0.6f : 0.0f);
  input.setAxis("Handbrake", inLap > 5.0f && inLap < 5.3f ? 1.0f : 0.0f);
}

// The whole race, scene load to the finish; with a recorder from the load when asked.
double race(bool recorded, veh::InputRecording* keep = nullptr) {
  HeadlessGame game;
  std::unique_ptr<veh::InputRecorder> recorder;
  if (recorded) recorder = std::make_unique<veh::InputRecorder>(*game.engine, game.dayTrack());
  game.loadDayTrack();
  for (int i = 0; i < 60 * 200 && !game.finished(); ++i) {
    drive(game.engine->input(), i);
    game.engine->runFrame(kFrame);
  }
  if (recorder) {
    const veh::InputRecording& done = recorder->finish("bench");
    benchmark::DoNotOptimize(done.toBytes());
    if (keep) *keep = done;
  }
  return game.engine->time().time();
}

void BM_RaceUnrecorded(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(race(false));
}
BENCHMARK(BM_RaceUnrecorded)->Unit(benchmark::kMillisecond)->Iterations(2)->Repetitions(11);

void BM_RaceRecorded(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(race(true));
}
BENCHMARK(BM_RaceRecorded)->Unit(benchmark::kMillisecond)->Iterations(2)->Repetitions(11);

const veh::InputRecording& hundredSecondRecording() {
  static veh::InputRecording recording;
  if (recording.frames.empty()) race(true, &recording);
  return recording;
}

void BM_Playback(benchmark::State& state) {
  const veh::InputRecording& recording = hundredSecondRecording();
  double simulated = 0;
  for (auto _ : state) {
    HeadlessGame game;
    game.prefs.writeAll(recording.profile);
    veh::InputPlayback playback(*game.engine, recording);
    playback.prepareEngine();
    game.loadQuietly(recording.sceneIndex);
    while (!playback.done()) {
      game.engine->runFrame(playback.beginFrame().dt);
      playback.endFrame();
    }
    if (playback.firstDifferingSecond()) state.SkipWithError("the playback drove differently from the recording");
    simulated += game.engine->time().time();
  }
  state.counters["gameSeconds"] = simulated / double(state.iterations());
}
BENCHMARK(BM_Playback)->Unit(benchmark::kMillisecond)->Iterations(2)->Repetitions(5);

}  // namespace

int main(int argc, char** argv) {
  // Recorded and unrecorded repetitions take turns, so both meet the same state of the machine.
  benchgame::initializeInterleaved(argc, argv);
  // By processor time: on a machine shared with other builds the wall clock of a
  // single-threaded race measures the neighbours as much as the race.
  benchgame::FastestRunReporter reporter(benchgame::FastestRunReporter::Clock::Processor);
  benchmark::RunSpecifiedBenchmarks(&reporter);
  auto& t = reporter.fastest;
  double playbackSeconds = t["BM_Playback"] / 1000.0;
  benchratio::report({
      {"replay.record: recorded race's time / the same race unrecorded", t["BM_RaceRecorded"] / t["BM_RaceUnrecorded"],
       true, 1.05},
      {"replay.playback: game time of a played-back 100 s race / its processor time",
       reporter.smallestCounters["BM_Playback/gameSeconds"] / playbackSeconds, false, 500.0},
  });
  return 0;
}
