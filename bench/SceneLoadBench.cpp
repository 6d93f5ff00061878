// Scene loading against its floors:
//  - a background load of the day track keeps the frame responsive: its longest main-thread
//    frame while loading (the track's first frame and the frames freeing the menu included)
//    within 3 times an ordinary (median) frame of the main menu (both headless, the game's own
//    catalog and systems). The same pair drawn into an offscreen window is printed beside it;
//  - loading is linear in the number of objects: 100,000 template objects within 12 times
//    the time of 10,000 (each the loading thread's CPU time, the fastest of rounds that load both);
//  - loading the day track (its templates, colliders, meshes and every component brought to
//    life) within 3 times reading and parsing the JSON files that load reads.
#include "BenchGame.h"
#include "profile/Vexa_Ads.h"
#include "profile/Vexa_PlayerCars.h"
#include "profile/Vexa_SelectableWheels.h"
#include "profile/Vexa_Settings.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

constexpr float kFrame = 1.0f / 60.0f;

using benchgame::HeadlessGame;

const glm::ivec2 kDrawnSize{1280, 720};  // the drawn figures' window

// The game on a content folder of the benchmark's own.
benchgame::Setup onContent(const std::filesystem::path& root) {
  benchgame::Setup setup;
  setup.assets = root.string();
  return setup;
}

// Main-thread time of a frame, as the thread's own CPU time: a shared machine's preemptions
// would otherwise decide the longest frame of either run.
double threadSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// An ordinary frame of a settled menu: the median of its frames. Argument 1: drawn.
void BM_MenuFrame(benchmark::State& state) {
  HeadlessGame game;
  if (state.range(0)) game.openWindow(kDrawnSize);
  game.engine->loadSceneNow(game.sceneIndex("MainMenu"));
  for (int i = 0; i < 30; ++i) game.engine->runFrame(kFrame);
  std::vector<double> frames;
  for (auto _ : state) {
    double start = threadSeconds();
    game.engine->runFrame(kFrame);
    frames.push_back(threadSeconds() - start);
  }
  std::sort(frames.begin(), frames.end());
  state.counters["medianMs"] = frames[frames.size() / 2] * 1e3;
  state.counters["longestMs"] = frames.back() * 1e3;
}
BENCHMARK(BM_MenuFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(120)->Repetitions(3);

// From the menu to the day track in the background, as the scene list does it, with what the
// menu left in the asset cache (the cars it showed); the longest frame from the request
// through the track's first frame, whose starts (the player's car spawning) belong to it, and
// on until the menu's memory is freed. Also the longest frame that built objects or resolved
// references, the one that switched scenes and the longest that freed the menu. Argument 1:
// drawn.
void BM_BackgroundLoadFrame(benchmark::State& state) {
  double longest = 0, longestSlice = 0, switchFrame = 0, firstFrame = 0, releaseFrame = 0, frames = 0;
  for (auto _ : state) {
    state.PauseTiming();
    HeadlessGame game;
    if (state.range(0)) game.openWindow(kDrawnSize);
    game.engine->loadSceneNow(game.sceneIndex("MainMenu"));
    for (int i = 0; i < 30; ++i) game.engine->runFrame(kFrame);
    game.engine->setLoadSlice(0.002f, 0);  // slice by time, as in the window
    state.ResumeTiming();
    auto load = game.engine->loadSceneAsync(game.sceneIndex("DayTrack"));
    int n = 0;
    auto timedFrame = [&] {
      double start = threadSeconds();
      game.engine->runFrame(kFrame);
      double took = threadSeconds() - start;
      longest = std::max(longest, took);
      ++n;
      return took;
    };
    while (!load->isDone() && n < 10000) {
      double took = timedFrame();
      if (load->isDone()) switchFrame = std::max(switchFrame, took);
      else longestSlice = std::max(longestSlice, took);
    }
    if (load->failed()) state.SkipWithError(load->error().c_str());
    firstFrame = std::max(firstFrame, timedFrame());
    while (game.engine->scene().hasReleasePending() && n < 20000) releaseFrame = std::max(releaseFrame, timedFrame());
    frames += n;
  }
  state.counters["longestMs"] = longest * 1e3;
  state.counters["sliceMs"] = longestSlice * 1e3;
  state.counters["switchMs"] = switchFrame * 1e3;
  state.counters["firstFrameMs"] = firstFrame * 1e3;
  state.counters["releaseMs"] = releaseFrame * 1e3;
  state.counters["frames"] = frames / double(state.iterations());
}
BENCHMARK(BM_BackgroundLoadFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(3);

// N roots, each from a template of two objects with a component each. The folder is the
// process's own: two runs at once must not write or remove each other's content.
std::filesystem::path writeManyObjects(int count) {
  auto root = std::filesystem::temp_directory_path() /
              ("drift-load-bench-" + std::to_string(getpid()) + "-" + std::to_string(count));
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

// A game started on the content, the scene loaded and the game torn down again, as the
// loading thread's CPU time: a load runs wholly on the calling thread, and other processes'
// preemptions on a shared machine do not count.
double loadManyOnce(const std::filesystem::path& root) {
  double start = threadSeconds();
  {
    HeadlessGame game(onContent(root));
    game.engine->loadSceneNow(0);
    benchmark::DoNotOptimize(game.engine->scene().componentCount());
  }
  return threadSeconds() - start;
}

// 10,000 and 100,000 objects loaded in turn in each round, so that both see the same state of
// the machine; the fastest round of each is the figure (the slower ones are the machine's
// noise, not the load's work).
void BM_LoadScaling(benchmark::State& state) {
  auto small = writeManyObjects(10000), large = writeManyObjects(100000);
  std::vector<double> smallTimes, largeTimes;
  for (auto _ : state) {
    smallTimes.push_back(loadManyOnce(small));
    largeTimes.push_back(loadManyOnce(large));
  }
  std::filesystem::remove_all(small);
  std::filesystem::remove_all(large);
  std::sort(smallTimes.begin(), smallTimes.end());
  std::sort(largeTimes.begin(), largeTimes.end());
  state.counters["fastest10kMs"] = smallTimes.front() * 1e3;
  state.counters["fastest100kMs"] = largeTimes.front() * 1e3;
  state.counters["median10kMs"] = smallTimes[smallTimes.size() / 2] * 1e3;
  state.counters["median100kMs"] = largeTimes[largeTimes.size() / 2] * 1e3;
}
BENCHMARK(BM_LoadScaling)->Unit(benchmark::kMillisecond)->Iterations(5);

// Every template file a scene names, through the templates it names in turn, once each (as
// the asset cache reads them).
void collectTemplates(const eng::json& j, eng::Assets& assets, std::set<std::string>& files) {
  if (j.is_object()) {
    if (auto t = j.find("template"); t != j.end() && t->is_string() && files.insert(t->get<std::string>()).second)
      collectTemplates(assets.readJson(t->get<std::string>()), assets, files);
    for (auto& [key, value] : j.items()) collectTemplates(value, assets, files);
  } else if (j.is_array()) {
    for (auto& value : j) collectTemplates(value, assets, files);
  }
}

std::vector<std::string> dayTrackJsonFiles(HeadlessGame& game) {
  std::string scene = game.engine->build().at(game.sceneIndex("DayTrack"))->file;
  std::set<std::string> templates;
  collectTemplates(game.engine->assets().readJson(scene), game.engine->assets(), templates);
  std::vector<std::string> files{scene};
  files.insert(files.end(), templates.begin(), templates.end());
  return files;
}

// The floor: reading and parsing the day track's JSON files, nothing built.
void BM_DayTrackJsonParse(benchmark::State& state) {
  HeadlessGame game;
  auto files = dayTrackJsonFiles(game);
  for (auto _ : state)
    for (auto& file : files) benchmark::DoNotOptimize(game.engine->assets().readJson(file));
  state.counters["files"] = double(files.size());
}
BENCHMARK(BM_DayTrackJsonParse)->Unit(benchmark::kMillisecond);

// The whole load of the day track from its files, into a game just started: the data assets
// the game reads at start-up are loaded (as the executable does before the first scene), none
// of the track's files are.
void BM_DayTrackLoad(benchmark::State& state) {
  std::unique_ptr<HeadlessGame> game;
  for (auto _ : state) {
    state.PauseTiming();
    game.reset();
    game = std::make_unique<HeadlessGame>();
    const int track = game->sceneIndex("DayTrack");
    if (!Vexa_Settings::Instance() || !Vexa_PlayerCars::Instance() || !Vexa_SelectableWheels::Instance() ||
        !Vexa_Ads::Instance())
      state.SkipWithError("the game's data assets do not load");
    state.ResumeTiming();
    game->engine->loadSceneNow(track);
    benchmark::DoNotOptimize(game->engine->scene().componentCount());
  }
  game.reset();  // after the timed loop
}
BENCHMARK(BM_DayTrackLoad)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchratio::CollectingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  auto& c = reporter.counters;
  auto& t = reporter.perIteration;
  auto figures = [&](const char* drawn, const std::string& menuRun, const std::string& loadRun) {
    std::printf("\n%s: menu frame (median of 120) %.4f ms, its longest %.4f ms; loading the day track: longest frame "
                "%.3f ms over %.0f frames (building and resolving slices up to %.3f ms, the switch %.3f ms, the "
                "track's first frame %.3f ms, freeing the menu up to %.3f ms)\n",
                drawn, c[menuRun + "medianMs"], c[menuRun + "longestMs"], c[loadRun + "longestMs"],
                c[loadRun + "frames"], c[loadRun + "sliceMs"], c[loadRun + "switchMs"], c[loadRun + "firstFrameMs"],
                c[loadRun + "releaseMs"]);
    return c[loadRun + "longestMs"] / c[menuRun + "medianMs"];
  };
  const double headless = figures("headless", "BM_MenuFrame/0/iterations:120/repeats:3/",
                                  "BM_BackgroundLoadFrame/0/iterations:3/repeats:3/");
  const double drawn = figures("drawn (offscreen window, main-thread time)", "BM_MenuFrame/1/iterations:120/repeats:3/",
                               "BM_BackgroundLoadFrame/1/iterations:3/repeats:3/");
  std::printf("drawn: longest frame loading the day track / drawn menu frame: ratio %.3f (not the goal's figure)\n",
              drawn);
  auto scaling = [&](const std::string& counter) { return c["BM_LoadScaling/iterations:5/" + counter]; };
  std::printf("loading 10,000 / 100,000 template objects (loading thread's CPU time, 5 rounds): fastest %.1f / %.1f ms, "
              "median %.1f / %.1f ms, median ratio %.3f\n",
              scaling("fastest10kMs"), scaling("fastest100kMs"), scaling("median10kMs"), scaling("median100kMs"),
              scaling("median100kMs") / scaling("median10kMs"));
  benchratio::report({
      {"sceneLoad.background: longest frame loading the day track / menu frame", headless, true, 3.0},
      {"sceneLoad.linear: 100,000 template objects / 10,000", scaling("fastest100kMs") / scaling("fastest10kMs"), true,
       12.0},
      {"sceneLoad.track: day track load / parsing its JSON files", t["BM_DayTrackLoad/iterations:20"] / t["BM_DayTrackJsonParse"], true, 3.0},
  });
  return 0;
}
