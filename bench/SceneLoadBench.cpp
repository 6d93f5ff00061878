// Scene loading against its floors:
//  - a background load of the day track keeps the frame responsive: its longest main-thread
//    frame while loading within 3 times an ordinary frame of the main menu (both headless,
//    the game's own catalog and systems);
//  - loading is linear in the number of objects: 100,000 template objects within 12 times
//    the time of 10,000.
#include "BenchRatio.h"
#include "app/ComponentCatalog.h"
#include "app/GameSystems.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/PrefsStore.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>

namespace {

using Clock = std::chrono::steady_clock;
constexpr float kFrame = 1.0f / 60.0f;

double secondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

struct HeadlessGame {
  eng::MemoryPrefsStore prefs;
  std::unique_ptr<eng::Engine> engine;
  std::unique_ptr<drift::GameSystems> systems;

  explicit HeadlessGame(std::filesystem::path assets) {
    eng::log::setEchoToStderr(false);
    eng::setActivePrefs(&prefs);
    engine = std::make_unique<eng::Engine>(eng::Engine::Options{std::move(assets), true, 0x5eed});
    drift::registerAllComponents(engine->registry());
    engine->loadProjectSettings();
    systems = std::make_unique<drift::GameSystems>(*engine, true);
  }
  ~HeadlessGame() {
    systems.reset();
    engine.reset();
    eng::setActivePrefs(nullptr);
  }
  int index(const char* name) {
    int i = engine->build().indexOf(name);
    if (i < 0) throw std::runtime_error(std::string("build.json has no ") + name);
    return i;
  }
};

std::filesystem::path gameAssets() {
  const char* assets = std::getenv("DRIFT_ASSETS");
  return assets ? assets : DRIFT_SOURCE_DIR "/assets";
}

// The slowest of a settled menu's frames.
void BM_MenuFrame(benchmark::State& state) {
  HeadlessGame game(gameAssets());
  game.engine->loadSceneNow(game.index("MainMenu"));
  for (int i = 0; i < 30; ++i) game.engine->runFrame(kFrame);
  double longest = 0;
  for (auto _ : state) {
    auto start = Clock::now();
    game.engine->runFrame(kFrame);
    longest = std::max(longest, secondsSince(start));
  }
  state.counters["longestMs"] = longest * 1e3;
}
BENCHMARK(BM_MenuFrame)->Unit(benchmark::kMillisecond)->Iterations(120)->Repetitions(3);

// From the menu to the day track in the background, as the scene list does it; the longest
// frame from the request to the first frame of the track.
void BM_BackgroundLoadFrame(benchmark::State& state) {
  double longest = 0, frames = 0;
  for (auto _ : state) {
    state.PauseTiming();
    HeadlessGame game(gameAssets());
    game.engine->loadSceneNow(game.index("MainMenu"));
    for (int i = 0; i < 30; ++i) game.engine->runFrame(kFrame);
    game.engine->setLoadSlice(0.002f, 0);  // slice by time, as in the window
    game.engine->assets().clearCache();    // the track's files are read by this load
    state.ResumeTiming();
    auto load = game.engine->loadSceneAsync(game.index("DayTrack"));
    int n = 0;
    while (!load->isDone() && n < 10000) {
      auto start = Clock::now();
      game.engine->runFrame(kFrame);
      longest = std::max(longest, secondsSince(start));
      ++n;
    }
    if (load->failed()) state.SkipWithError(load->error().c_str());
    frames += n;
  }
  state.counters["longestMs"] = longest * 1e3;
  state.counters["frames"] = frames / double(state.iterations());
}
BENCHMARK(BM_BackgroundLoadFrame)->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(3);

// N roots, each from a template of two objects with a component each.
std::filesystem::path writeManyObjects(int count) {
  auto root = std::filesystem::temp_directory_path() / ("drift-load-bench-" + std::to_string(count));
  std::filesystem::create_directories(root / "templates");
  std::ofstream(root / "build.json") << R"({"scenes":[{"name":"Many","file":"many.json"}]})";
  std::ofstream(root / "templates/Prop.json")
      << R"({"object":{"name":"Prop","components":[{"type":"BoxCollider","size":[1,1,1]}],
          "children":[{"name":"Body","components":[{"type":"MeshRenderer","mesh":"Box"}]}]}})";
  std::ofstream scene(root / "many.json");
  scene << R"({"objects":[)";
  for (int i = 0; i < count; ++i)
    scene << (i ? "," : "") << R"({"template":"templates/Prop.json","name":"P)" << i << R"(","position":[)"
          << i % 100 << ",0," << i / 100 << "]}";
  scene << "]}";
  return root;
}

void loadMany(benchmark::State& state, int count) {
  auto root = writeManyObjects(count);
  for (auto _ : state) {
    HeadlessGame game(root);
    game.engine->loadSceneNow(0);
    benchmark::DoNotOptimize(game.engine->scene().componentCount());
  }
  std::filesystem::remove_all(root);
}
void BM_Load10k(benchmark::State& state) { loadMany(state, 10000); }
void BM_Load100k(benchmark::State& state) { loadMany(state, 100000); }
BENCHMARK(BM_Load10k)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Load100k)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchratio::CollectingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  auto& c = reporter.counters;
  auto& t = reporter.perIteration;
  double menu = c["BM_MenuFrame/iterations:120/repeats:3/longestMs"];
  double loading = c["BM_BackgroundLoadFrame/iterations:3/repeats:3/longestMs"];
  std::printf("\nmenu frame (longest of 120) %.3f ms; longest frame while loading the day track %.3f ms over %.0f frames\n",
              menu, loading, c["BM_BackgroundLoadFrame/iterations:3/repeats:3/frames"]);
  benchratio::report({
      {"sceneLoad.background: longest frame loading the day track / menu frame", loading / menu, true, 3.0},
      {"sceneLoad.linear: 100,000 template objects / 10,000", t["BM_Load100k/iterations:1"] / t["BM_Load10k/iterations:3"], true, 12.0},
  });
  return 0;
}
