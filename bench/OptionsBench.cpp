// What the graphics options buy and cost, in the real game with its real content:
//  - a frame of the running day race drawn at each quality level, as a ratio to level 2
//    (goal: Low at most half the cost of High);
//  - the main-menu frame in which the options page opens (the page shows every stored option)
//    against an ordinary main-menu frame (goal: at most twice as long).
// Offscreen at 1280x720 unless a display is available (DISPLAY set, SDL_VIDEODRIVER not
// "offscreen"). Each figure is the fastest of its repetitions: on a shared machine the others
// also measure the neighbours.
#include "BenchGame.h"
#include "engine/render/QualitySettings.h"
#include "race/HeadlessRaceReport.h"
#include "race/Vexa_GameplayManager.h"

#include <epoxy/gl.h>

#include <memory>
#include <stdexcept>
#include <string>

namespace {

const glm::ivec2 kFrameSize{1280, 720};

// The game as the executable runs it, with a window to draw in and a fresh memory profile.
struct DrawnGame : benchgame::HeadlessGame {
  DrawnGame() { openWindow(kFrameSize); }
  void load(const std::string& name) { engine->loadSceneNow(sceneIndex(name)); }
  // A frame of the game, waiting for the GPU to finish it.
  void frame(float dt = benchgame::kFrame) {
    engine->runFrame(dt);
    glFinish();
  }
  void draw() {
    systems->renderer()->render();
    glFinish();
  }
};

// Five seconds into the day race with the autopilot drifting: the view a player races in.
std::unique_ptr<DrawnGame>& race() {
  static std::unique_ptr<DrawnGame> game;
  if (!game) {
    game = std::make_unique<DrawnGame>();
    veh::Autopilot::setGlobalEnabled(true);
    game->load("DayTrack");
    for (auto* report : game->engine->scene().findAllActive<HeadlessRaceReport>()) report->setEnabled(false);
    game->systems->renderer()->setDrawEveryFrame(false);
    for (int i = 0; i < 60 * 60 && !Vexa_GameplayManager::Instance()->raceStarted; ++i) game->engine->runFrame(1.0f / 60.0f);
    for (int i = 0; i < 300; ++i) game->engine->runFrame(1.0f / 60.0f);
    game->systems->renderer()->setDrawEveryFrame(true);  // the warm-up ran without drawing
  }
  return game;
}

void BM_RaceFrameDrawn(benchmark::State& state) {
  DrawnGame& game = *race();
  eng::QualitySettings::setLevel(int(state.range(0)));
  game.draw();  // the level's targets made outside the timing
  for (auto _ : state) game.draw();
  state.counters["drawCalls"] = game.systems->renderer()->stats().drawCalls;
  state.counters["lights"] = game.systems->renderer()->stats().lights;
}
BENCHMARK(BM_RaceFrameDrawn)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(40)->Repetitions(5);

std::unique_ptr<DrawnGame>& menu() {
  static std::unique_ptr<DrawnGame> game;
  if (!game) {
    race().reset();  // one engine at a time
    game = std::make_unique<DrawnGame>();
    game->prefs.setInt("AdsConsent", 2);  // answered: the question's card stays away
    game->load("MainMenu");
    for (int i = 0; i < 30; ++i) game->frame();
  }
  return game;
}

eng::GameObject& optionsMenu(DrawnGame& game) {
  eng::GameObject* page = game.engine->scene().find("MenuCanvas/OptionsMenu");
  if (!page) throw std::runtime_error("the main menu has no MenuCanvas/OptionsMenu");
  return *page;
}

void BM_MenuFrame(benchmark::State& state) {
  DrawnGame& game = *menu();
  for (auto _ : state) game.frame();
}
BENCHMARK(BM_MenuFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(40)->Repetitions(5);

// The frame in which the page opens; closing it again between two iterations is not timed.
void BM_MenuFrameOpeningOptions(benchmark::State& state) {
  DrawnGame& game = *menu();
  eng::GameObject& page = optionsMenu(game);
  for (auto _ : state) {
    page.setActive(true);
    game.frame();
    state.PauseTiming();
    page.setActive(false);
    game.frame();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_MenuFrameOpeningOptions)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(40)->Repetitions(5);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchgame::FastestRunReporter reporter;
  try {
    benchmark::RunSpecifiedBenchmarks(&reporter);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "options benchmark cannot run: %s\n", e.what());
    return 1;
  }
  menu().reset();  // creating the menu's game already ended the race's
  auto& t = reporter.fastest;
  auto& c = reporter.smallestCounters;
  std::printf("\n%s window, %dx%d\n", benchgame::displayAvailable() ? "visible" : "offscreen", kFrameSize.x, kFrameSize.y);
  for (int level = 0; level < eng::QualitySettings::kLevelCount; ++level) {
    std::string name = "BM_RaceFrameDrawn/" + std::to_string(level);
    std::printf("race frame at quality %d (%s): %.2f ms, %.0f draw calls, %.0f lights\n", level,
                eng::QualitySettings::levelName(level).c_str(), t[name], c[name + "/drawCalls"], c[name + "/lights"]);
  }
  double high = t["BM_RaceFrameDrawn/2"];
  benchratio::report({
      {"options.quality: race frame drawn at Low / at High", t["BM_RaceFrameDrawn/0"] / high, true, 0.5},
      {"options.quality: race frame drawn at Medium / at High (no goal)", t["BM_RaceFrameDrawn/1"] / high, true, 1.0},
      {"options.open: main-menu frame opening the options / a main-menu frame", t["BM_MenuFrameOpeningOptions"] / t["BM_MenuFrame"],
       true, 2.0},
  });
  return 0;  // a short figure is reported, not treated as a crash
}
