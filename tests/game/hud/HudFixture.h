#pragma once
// A drift race with the game's own HUD template on it: the race scene of the race tests (a
// scripted car, settings) plus the HUD object exactly as the tracks carry it, run by the
// game's own catalog and systems on a clean memory profile. The car's speed for the gauge is
// set by the test rather than measured.
#include "TestFiles.h"
#include "game/GameFixture.h"
#include "game/race/RaceFixture.h"

#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "race/Vexa_UICanvasManager.h"

#include <fstream>
#include <sstream>

namespace hudtest {

// A file that cannot be opened gives an empty string and no error here, so a wrong path shows up
// only where the text is used.
inline std::string readSource(const std::string& relative) {
  std::ifstream in(std::string(DRIFT_SOURCE_DIR) + "/" + relative);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The scorer of the race tests, with the forward speed held where the test puts it.
class GaugeScorer : public racetest::ScriptedScorer {
 public:
  float gaugeSpeed = 0;
  // The speed changes only when a physics step runs, so a test that sets gaugeSpeed must run
  // enough frames to contain one.
  void onPhysicsStep() override { speed = gaugeSpeed; }
};

class HudFixture : public gametest::GameRunTest {
 protected:
  void SetUp() override {
    GameRunTest::SetUp();
    root_ = testfiles::freshTestFolder("hud");
    write("project.json", R"({"layers": {"8": "Vexa_DriftAssister", "9": "Vehicle", "13": "Trigger"}, "tags": ["Player"]})");
    write("build.json", R"({"scenes": [{"name": "Menu", "file": "scenes/Menu.json"}, {"name": "Race", "file": "scenes/Race.json"}]})");
    write("scenes/Menu.json", R"({"objects": []})");
    write("templates/TestCar.json", racetest::testCar("TestCar").dump());
    write("templates/ui/RaceHud.json", readSource("assets/templates/ui/RaceHud.json"));
    write("data/Settings.json", R"({"type": "Vexa_Settings", "driftPointsMP": 1, "driftTime": 3.0, "crashedAudioClips": []})");
    write("data/PlayerCars.json", R"({"type": "Vexa_PlayerCars", "playerCars": [{"car": "templates/TestCar.json", "price": 0}]})");
    raceManager = {{"type", "Vexa_GameplayManager"}, {"spawnPoint", "Spawn"}, {"record", false},
                   {"targetScore1", 2500}, {"targetScore2", 5000}, {"targetScore3", 10000}};
  }

  void TearDown() override {
    GameRunTest::TearDown();
    std::filesystem::remove_all(root_);
  }

  void write(const std::string& relative, const std::string& text) {
    testfiles::writeText(root_, relative, text);
  }

  void loadRace() {
    nlohmann::json objects = nlohmann::json::array();
    objects.push_back({{"name", "Race"}, {"components", {raceManager}}});
    objects.push_back({{"name", "Spawn"}, {"position", {0, 1, 0}}});
    objects.push_back({{"name", "HUD"}, {"template", "templates/ui/RaceHud.json"}});
    write("scenes/Race.json", nlohmann::json{{"objects", objects}}.dump());
    startGame(root_, 1, [](eng::ComponentRegistry& registry) {
      registry.add<GaugeScorer>("ScriptedScorer");
    });
    engine_->loadSceneNow(1);
  }

  void runUntilStarted(float dt = 1.0f / 60.0f) {
    for (int i = 0; i < 600 && !race()->raceStarted; ++i) engine_->runFrame(dt);
    ASSERT_TRUE(race()->raceStarted);
  }

  Vexa_GameplayManager* race() { return Vexa_GameplayManager::Instance(); }
  Vexa_UICanvasManager* hud() { return Vexa_UICanvasManager::Instance(); }
  GaugeScorer* scorer() {
    auto* car = race()->currentPlayerCar.get();
    return car ? car->gameObject().getComponent<GaugeScorer>() : nullptr;
  }
  eng::GameObject& object(const std::string& path) {
    eng::GameObject* found = engine_->scene().find("HUD/" + path);
    if (!found) throw std::runtime_error("no HUD object " + path);
    return *found;
  }
  std::string text(const std::string& path) { return object(path).getComponent<eng::Label>()->text; }
  bool shown(const std::string& path) { return object(path).activeInHierarchy(); }

  // Banks a drift of this many points as the scorer does: a drift past its scoring time that
  // dies away.
  void bankDrift(float points) {
    GaugeScorer* s = scorer();
    s->scriptedDrifting = false;
    // Just over the driftTime of 3.0 written to Settings.json. The 0.05 s above it is three frames
    // at 1/60 s, and the loop allows ten for the points to be banked.
    s->driftingTime = 3.05f;
    s->currentDriftPoints = points;
    for (int i = 0; i < 10 && s->currentDriftPoints > 0; ++i) frames(1);
    ASSERT_EQ(s->currentDriftPoints, 0.0f) << "the drift was not banked";
  }

  nlohmann::json raceManager;

 private:
  std::filesystem::path root_;
};

}  // namespace hudtest
