// The garage's goals, on the shipped main menu headless:
//  - a main-menu frame with the shop open and every item refreshing (all nine category panels
//    shown at once) costs at most 2 times a frame with the shop closed;
//  - showing another car (SpawnPlayer, every stored part applied as the copy becomes active)
//    takes less than one 60 Hz frame (16.7 ms);
//  - while the day track loads in the background, no main-thread frame takes more than 50 ms
//    (the last one, which builds the scene's objects, included).
#include "BenchGame.h"
#include "garage/Vexa_MainMenuManager.h"
#include "garage/Vexa_ModHandler.h"

#include <algorithm>
#include <chrono>
#include <stdexcept>
#include <string>

namespace {

using benchgame::kFrame;

// A player with every car and some parts bought, so that showing a car applies them.
void ownEveryCar(eng::PrefsStore& prefs) {
  for (const char* car : {"Hatchback", "Coupe", "Muscle", "Rally"}) {
    std::string name = car;
    prefs.setInt(name + "Owned", 1);
    prefs.setInt(name + "EngineLevel", 3);
    prefs.setInt(name + "SelectedWheel", 2);
    prefs.setInt(name + "SelectedSpoiler", 0);
    prefs.setInt(name + "SelectedNeon", 1);
  }
}

benchgame::Setup returningPlayer() {
  benchgame::Setup setup;
  setup.storedProfile = ownEveryCar;
  return setup;
}

struct HeadlessMenu : benchgame::HeadlessGame {
  HeadlessMenu() : HeadlessGame(returningPlayer()) {
    Vexa_MainMenuManager::playCount = 1;  // a later start: the car browser opens
    engine->loadSceneNow(sceneIndex("MainMenu"));
    frames(30);
  }
  Vexa_MainMenuManager& menu() { return *Vexa_MainMenuManager::Instance(); }
  void openEveryCategory() {
    Vexa_ModHandler& shop = *Vexa_ModHandler::Instance();
    for (auto* panel : {&shop.colorClass, &shop.wheelClass, &shop.modificationClass, &shop.upgradesClass, &shop.decalsClass,
                        &shop.neonsClass, &shop.spoilerClass, &shop.sirenClass, &shop.flagsClass})
      if (panel->get()) panel->get()->setActive(true);
    frames(5);
  }
};

constexpr int kMenuFrames = 600;

void BM_MenuFrameShopClosed(benchmark::State& state) {
  HeadlessMenu game;
  for (auto _ : state) game.engine->runFrame(kFrame);
}
BENCHMARK(BM_MenuFrameShopClosed)->Unit(benchmark::kMicrosecond)->Iterations(kMenuFrames)->Repetitions(5);

void BM_MenuFrameShopOpen(benchmark::State& state) {
  HeadlessMenu game;
  game.openEveryCategory();
  for (auto _ : state) game.engine->runFrame(kFrame);
}
BENCHMARK(BM_MenuFrameShopOpen)->Unit(benchmark::kMicrosecond)->Iterations(kMenuFrames)->Repetitions(5);

void BM_ShowAnotherCar(benchmark::State& state) {
  HeadlessMenu game;
  for (auto _ : state) game.menu().SelectNext();
}
BENCHMARK(BM_ShowAnotherCar)->Unit(benchmark::kMillisecond)->Iterations(40)->Repetitions(5);

// The slowest main-thread frame from the click until the day track has replaced the menu.
void BM_LongestFrameDuringLoad(benchmark::State& state) {
  double longest = 0;
  for (auto _ : state) {
    HeadlessMenu game;
    int day = game.sceneIndex("DayTrack");
    game.menu().OpenScene(day);
    for (int i = 0; i < 100000 && game.engine->scene().buildIndex() != day; ++i) {
      auto start = std::chrono::steady_clock::now();
      game.engine->runFrame(kFrame);
      double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
      longest = std::max(longest, ms);
    }
  }
  state.counters["longestFrameMs"] = longest;
}
BENCHMARK(BM_LongestFrameDuringLoad)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);

}  // namespace

int main(int argc, char** argv) {
  benchgame::initializeInterleaved(argc, argv);
  benchgame::FastestRunReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  auto& t = reporter.fastest;
  benchratio::report({
      {"garage.shop: menu frame with every shop item refreshing / menu frame with the shop closed",
       t["BM_MenuFrameShopOpen"] / t["BM_MenuFrameShopClosed"], true, 2.0},
      {"garage.showCar: SpawnPlayer with every part applied / 16.7 ms", t["BM_ShowAnotherCar"] / (1000.0 / 60.0), true, 1.0},
      {"garage.load: longest main-thread frame while the day track loads / 50 ms",
       reporter.smallestCounters["BM_LongestFrameDuringLoad/longestFrameMs"] / 50.0, true, 1.0},
  });
  return 0;
}
