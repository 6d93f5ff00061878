// Showing a car (the showroom hides and shows its copies) and spawning one (the race), with
// its upgrade managers and every part stored, against the same car with no upgrade
// components: the kitted car costs at most 2× the bare one.
#include "BenchGame.h"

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

benchgame::Setup carAlone() {
  benchgame::Setup setup;
  setup.systems = benchgame::Setup::Systems::PhysicsOnly;
  setup.storedProfile = storeEveryPart;
  return setup;
}

// A car on its own in a physics world, nothing else ticking.
struct Showroom : benchgame::HeadlessGame {
  eng::GameObject* car = nullptr;
  eng::Template coupe;

  explicit Showroom(bool kitted) : HeadlessGame(carAlone()) {
    coupe = *engine->assets().load<eng::Template>("templates/cars/Coupe.json");
    if (!kitted) stripUpgrades(coupe.object);
    car = &engine->instantiate(coupe, {0, 0.5f, 0}, glm::quat(1, 0, 0, 0));
    engine->runFrame(benchgame::kFrame);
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
    room.engine->runFrame(benchgame::kFrame);
    state.ResumeTiming();
  }
}
void BM_SpawnKittedCar(benchmark::State& state) { spawn(state, true); }
void BM_SpawnBareCar(benchmark::State& state) { spawn(state, false); }
BENCHMARK(BM_SpawnKittedCar)->Unit(benchmark::kMicrosecond)->Iterations(40)->Repetitions(5);
BENCHMARK(BM_SpawnBareCar)->Unit(benchmark::kMicrosecond)->Iterations(40)->Repetitions(5);

}  // namespace

int main(int argc, char** argv) {
  benchgame::initializeInterleaved(argc, argv);
  benchgame::FastestRunReporter reporter;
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
