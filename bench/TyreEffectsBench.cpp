// What tyre smoke and skid marks cost in the day race with the autopilot drifting:
//  - game logic: a running race frame (headless, 0.02 s frames) of a game that draws with the
//    effects against the same frames with them switched off (goal: at most 5 % more), and
//    against the physics step alone, the race-frame goal's floor (goal: at most 1.25 times).
//    A headless run that draws nothing skips smoke and marks altogether; these frames count
//    them as the windowed game and a run taking screenshots pay for them, without the drawing;
//  - drawing: a mid-drift frame, full of smoke and marks, drawn at 1280x720 at each quality
//    level with the effects against without (goal at High: at most 1.25 times).
// Offscreen unless a display is available (DISPLAY set, SDL_VIDEODRIVER not "offscreen").
// Each figure is the fastest of its repetitions, which take turns: on a shared machine the
// others also measure the neighbours.
#include "BenchGame.h"
#include "engine/render/DecalStrips.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/QualitySettings.h"
#include "vehicle/TyreEffects.h"

#include <epoxy/gl.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

const glm::ivec2 kFrameSize{1280, 720};
constexpr int kRaceFrames = 1500;       // 30 s of the race, from five seconds after the start
constexpr float kMidDriftSeconds = 8.0f;  // after the start: the autopilot's first long slide

using benchgame::displayAvailable;

// The day race as the executable runs it, the autopilot driving; with a window when drawn.
struct RaceGame : benchgame::HeadlessGame {
  explicit RaceGame(bool drawn) : HeadlessGame(benchgame::autopilotDriving()) {
    if (drawn) {
      openWindow(kFrameSize);
      systems->renderer()->setDrawEveryFrame(false);
    }
    loadDayTrack();
    runUntilStarted(eng::Time::kFixedDeltaTime);
    eng::Scene& scene = engine->scene();
    for (auto* c : scene.findAllActive<veh::TyreEffects>()) effects.push_back(c);
    for (auto* c : scene.findAllActive<eng::ParticleSystem>()) effects.push_back(c);
    for (auto* c : scene.findAllActive<eng::DecalStrips>()) effects.push_back(c);
    if (effects.size() < 3) throw std::runtime_error("the race car has no tyre effects");
  }
  void run(float seconds) {
    for (int i = 0; i < int(seconds / eng::Time::kFixedDeltaTime + 0.5f); ++i) engine->runFrame(eng::Time::kFixedDeltaTime);
  }
  // Smoke, marks and what makes them, on or off.
  void setEffects(bool on) {
    for (eng::Component* c : effects) c->setEnabled(on);
  }
  std::vector<eng::Component*> effects;
  // The game draws only the frames it keeps while it runs; a timed draw is always drawn.
  void draw() {
    systems->renderer()->setDrawEveryFrame(true);
    systems->renderer()->render();
    glFinish();
    systems->renderer()->setDrawEveryFrame(false);
  }
};

void dropMidDrift();

void runRaceFrames(benchmark::State& state, bool effects) {
  dropMidDrift();
  RaceGame game(false);
  game.engine->setSceneMayBeDrawn(true);  // as in a game that draws, though these frames are not drawn
  game.setEffects(effects);
  game.run(5.0f);
  for (auto _ : state) game.engine->runFrame(eng::Time::kFixedDeltaTime);
}
void BM_RaceFrameWithEffects(benchmark::State& state) { runRaceFrames(state, true); }
void BM_RaceFrameWithoutEffects(benchmark::State& state) { runRaceFrames(state, false); }
BENCHMARK(BM_RaceFrameWithEffects)->Unit(benchmark::kMicrosecond)->Iterations(kRaceFrames)->Repetitions(7);
BENCHMARK(BM_RaceFrameWithoutEffects)->Unit(benchmark::kMicrosecond)->Iterations(kRaceFrames)->Repetitions(7);

// The race-frame goal's floor: the cars' step callbacks, the world step and its contacts.
void BM_PhysicsStepAlone(benchmark::State& state) {
  dropMidDrift();
  RaceGame game(false);
  game.run(5.0f);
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

// One mid-drift moment drawn again and again: the same picture with the effects and without.
std::unique_ptr<RaceGame> midDriftGame;
std::unique_ptr<RaceGame>& midDrift() {
  if (!midDriftGame) {
    midDriftGame = std::make_unique<RaceGame>(true);
    midDriftGame->run(kMidDriftSeconds);
  }
  return midDriftGame;
}
// Only one engine may exist at a time, and the interleaved runs come in any order: the drawn
// game goes before a race-frame run builds its own (and is built again when next drawn).
void dropMidDrift() { midDriftGame.reset(); }

void drawMidDrift(benchmark::State& state, bool effects) {
  RaceGame& game = *midDrift();
  eng::QualitySettings::setLevel(int(state.range(0)));
  game.setEffects(effects);
  game.draw();  // the level's targets made outside the timing
  for (auto _ : state) game.draw();
  const eng::Renderer::Stats& stats = game.systems->renderer()->stats();
  state.counters["particles"] = double(stats.particles);
  state.counters["segments"] = double(stats.decalSegments);
  state.counters["drawCalls"] = stats.drawCalls;
  game.setEffects(true);
}
void BM_DrawnWithEffects(benchmark::State& state) { drawMidDrift(state, true); }
void BM_DrawnWithoutEffects(benchmark::State& state) { drawMidDrift(state, false); }
BENCHMARK(BM_DrawnWithEffects)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(30)->Repetitions(5);
BENCHMARK(BM_DrawnWithoutEffects)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(30)->Repetitions(5);

}  // namespace

int main(int argc, char** argv) {
  benchgame::initializeInterleaved(argc, argv);
  benchgame::FastestRunReporter reporter;
  try {
    benchmark::RunSpecifiedBenchmarks(&reporter);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "tyre effects benchmark cannot run: %s\n", e.what());
    return 1;
  }
  midDrift().reset();
  auto& t = reporter.fastest;
  auto& c = reporter.smallestCounters;
  std::printf("\n%s window, %dx%d; race frames %.1f us with the effects, %.1f us without, physics step %.1f us\n",
              displayAvailable() ? "visible" : "offscreen", kFrameSize.x, kFrameSize.y, t["BM_RaceFrameWithEffects"],
              t["BM_RaceFrameWithoutEffects"], t["BM_PhysicsStepAlone"]);
  for (int level = 0; level < eng::QualitySettings::kLevelCount; ++level) {
    std::string with = "BM_DrawnWithEffects/" + std::to_string(level), without = "BM_DrawnWithoutEffects/" + std::to_string(level);
    std::printf("mid-drift frame at quality %d (%s): %.2f ms with %.0f puffs and %.0f mark segments, %.2f ms without\n",
                level, eng::QualitySettings::levelName(level).c_str(), t[with], c[with + "/particles"], c[with + "/segments"],
                t[without]);
  }
  benchratio::report({
      {"effects.logic: race frame with smoke and marks / without", t["BM_RaceFrameWithEffects"] / t["BM_RaceFrameWithoutEffects"],
       true, 1.05},
      {"effects.logic.floor: race frame with smoke and marks / physics step alone",
       t["BM_RaceFrameWithEffects"] / t["BM_PhysicsStepAlone"], true, 1.25},
      {"effects.drawn: mid-drift frame drawn at High with smoke and marks / without",
       t["BM_DrawnWithEffects/2"] / t["BM_DrawnWithoutEffects/2"], true, 1.25},
      {"effects.drawn: the same at Low, marks only (no goal)", t["BM_DrawnWithEffects/0"] / t["BM_DrawnWithoutEffects/0"], true,
       1.25},
  });
  return 0;  // a short figure is reported, not treated as a crash
}
