// Showing a car (the showroom hides and shows its copies) and spawning one (the race), with
// its upgrade managers and every part stored, against the same car with no upgrade
// components: the kitted car costs at most 2× the bare one.
#include "BenchRatio.h"
#include "app/ComponentCatalog.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/PrefsStore.h"
#include "engine/physics/PhysicsWorld.h"
#include "profile/TypedPrefs.h"

#include <cstdlib>
#include <map>
#include <vector>
#include <memory>
#include <string>

namespace {

// The Coupe with every part the shop sells stored for it.
void storeEveryPart(eng::PrefsStore& prefs) {
  prefs.setInt("CoupeEngineLevel", 5);
  prefs.setInt("CoupeHandlingLevel", 5);
  prefs.setInt("CoupeBrakeLevel", 5);
  prefs.setInt("CoupeSelectedSpoiler", 0);
  prefs.setInt("CoupeSelectedWheel", 2);
  prefs.setInt("CoupeSelectedNeon", 1);
  prefs.setInt("CoupeSelectedSiren", 0);
  prefs.setInt("CoupeDoorLeft", 2);
  prefs.setInt("CoupeDoorRight", 2);
  prefs.setInt("CoupeBonnet", 1);
}

bool isUpgradePart(const std::string& type) {
  return type.rfind("Vexa_VehicleUpgrade_", 0) == 0 || type == "Vexa_ModApplier" || type == "Vexa_FlashingLights";
}

// The template with every upgrade component taken off (the objects they sat on stay).
void stripUpgrades(nlohmann::json& object) {
  if (object.contains("components")) {
    auto& list = object["components"];
    for (std::size_t i = list.size(); i-- > 0;)
      if (isUpgradePart(list[i].value("type", std::string()))) list.erase(i);
  }
  if (object.contains("children"))
    for (auto& child : object["children"]) stripUpgrades(child);
}

struct Showroom {
  eng::MemoryPrefsStore prefs;
  std::unique_ptr<eng::Engine> engine;
  std::unique_ptr<eng::PhysicsWorld> world;
  eng::GameObject* car = nullptr;
  eng::Template coupe;

  explicit Showroom(bool kitted) {
    eng::log::setEchoToStderr(false);
    eng::setActivePrefs(&prefs);
    storeEveryPart(prefs);
    const char* assets = std::getenv("DRIFT_ASSETS");
    eng::Engine::Options options;
    options.assetsRoot = assets ? assets : DRIFT_SOURCE_DIR "/assets";
    engine = std::make_unique<eng::Engine>(options);
    drift::registerAllComponents(engine->registry());
    engine->loadProjectSettings();
    world = std::make_unique<eng::PhysicsWorld>(*engine);
    coupe = *engine->assets().load<eng::Template>("templates/cars/Coupe.json");
    if (!kitted) stripUpgrades(coupe.object);
    car = &engine->instantiate(coupe, {0, 0.5f, 0}, glm::quat(1, 0, 0, 0));
    engine->runFrame(1.0f / 60.0f);
  }
  ~Showroom() {
    world.reset();
    engine.reset();
    eng::setActivePrefs(nullptr);
  }
};

void showAgain(benchmark::State& state, bool kitted) {
  Showroom room(kitted);
  for (auto _ : state) {
    room.car->setActive(false);
    room.car->setActive(true);
  }
}
void BM_ShowKittedCar(benchmark::State& state) { showAgain(state, true); }
void BM_ShowBareCar(benchmark::State& state) { showAgain(state, false); }
BENCHMARK(BM_ShowKittedCar)->Unit(benchmark::kMicrosecond)->Iterations(300)->Repetitions(5);
BENCHMARK(BM_ShowBareCar)->Unit(benchmark::kMicrosecond)->Iterations(300)->Repetitions(5);

// A race spawns a new copy: created and enabled, then gone with the scene.
void spawn(benchmark::State& state, bool kitted) {
  Showroom room(kitted);
  for (auto _ : state) {
    eng::GameObject& copy = room.engine->instantiate(room.coupe, {5, 0.5f, 0}, glm::quat(1, 0, 0, 0));
    state.PauseTiming();
    room.engine->scene().destroy(copy);
    room.engine->runFrame(1.0f / 60.0f);
    state.ResumeTiming();
  }
}
void BM_SpawnKittedCar(benchmark::State& state) { spawn(state, true); }
void BM_SpawnBareCar(benchmark::State& state) { spawn(state, false); }
BENCHMARK(BM_SpawnKittedCar)->Unit(benchmark::kMicrosecond)->Iterations(40)->Repetitions(5);
BENCHMARK(BM_SpawnBareCar)->Unit(benchmark::kMicrosecond)->Iterations(40)->Repetitions(5);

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
      {"upgrades.enable: showing the kitted Coupe / showing it without upgrade components",
       t["BM_ShowKittedCar"] / t["BM_ShowBareCar"], true, 2.0},
      {"upgrades.spawn: spawning the kitted Coupe / spawning it without upgrade components",
       t["BM_SpawnKittedCar"] / t["BM_SpawnBareCar"], true, 2.0},
  });
  return 0;
}
