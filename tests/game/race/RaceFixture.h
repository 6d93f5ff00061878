#pragma once
// A drift race in miniature: a content folder with settings, one or more test cars and a race
// scene, run by the game's own catalog and systems on a clean memory profile, and the log
// lines of the run. The test
// car's scorer reads the car's real control flag but takes its speed and drifting flag from
// the test, so a drift can be scripted to the frame.
#include "TestFiles.h"
#include "game/GameFixture.h"

#include "engine/anim/Animator.h"
#include "engine/audio/AudioListener.h"
#include "race/Vexa_GameplayManager.h"
#include "race/Vexa_PlayerManager.h"
#include "vehicle/VehicleController.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace racetest {

class ScriptedScorer : public Vexa_PlayerManager {
 public:
  float scriptedSpeed = 0;  // km/h
  bool scriptedDrifting = false;

 protected:
  bool readCar(CarReadings& readings) override {
    if (!Vexa_PlayerManager::readCar(readings)) return false;
    readings.speed = scriptedSpeed;
    readings.drifting = scriptedDrifting;
    return true;
  }
};

// A car of the test content: body, controller, damage model, four wheels, scripted scorer.
inline nlohmann::json testCar(const std::string& name) {
  auto wheel = [](const char* wheelName, float x, float z) {
    return nlohmann::json{{"name", wheelName}, {"position", {x, 0.0, z}}, {"components", {{{"type", "WheelCollider"}}}}};
  };
  return {{"object",
           {{"name", name},
            {"tag", "Player"},
            {"layer", "Vehicle"},
            {"components",
             {{{"type", "RigidBody"}, {"mass", 1200}, {"useGravity", false}},
              {{"type", "BoxCollider"}, {"size", {1.8, 0.8, 4.2}}, {"center", {0, 0.6, 0}}},
              {{"type", "VehicleController"},
               {"frontLeftWheel", "FL"},
               {"frontRightWheel", "FR"},
               {"rearLeftWheel", "RL"},
               {"rearRightWheel", "RR"}},
              {{"type", "VehicleDamage"}},
              {{"type", "ScriptedScorer"}}}},
            {"children", {wheel("FL", -0.8f, 1.3f), wheel("FR", 0.8f, 1.3f), wheel("RL", -0.8f, -1.3f), wheel("RR", 0.8f, -1.3f)}}}}};
}

class RaceFixture : public gametest::GameRunTest {
 protected:
  void SetUp() override {
    GameRunTest::SetUp();
    root_ = testfiles::freshTestFolder("race");
    write("project.json", R"({"layers": {"8": "Vexa_DriftAssister", "9": "Vehicle", "10": "Track", "11": "Barrier", "13": "Trigger"},
        "tags": ["Player"], "ignoreCollisions": [["Vexa_DriftAssister", "Default"], ["Vexa_DriftAssister", "Vehicle"]]})");
    write("build.json", R"({"scenes": [{"name": "Menu", "file": "scenes/Menu.json"}, {"name": "Race", "file": "scenes/Race.json"}]})");
    write("scenes/Menu.json", R"({"objects": []})");
    settings = {{"type", "Vexa_Settings"},
                {"driftPointsMP", 1},
                {"driftTime", 3.0},
                {"minimumCollision", 5.0},
                {"ignoreLayers", {"Track"}},
                {"crashedAudioClips", nlohmann::json::array()}};
    cars = {{"type", "Vexa_PlayerCars"}, {"playerCars", {{{"car", "templates/TestCar.json"}, {"price", 0}}}}};
    write("templates/TestCar.json", testCar("TestCar").dump());
    raceManager = {{"type", "Vexa_GameplayManager"}, {"spawnPoint", "Spawn"}, {"record", false}};
    extraObjects = nlohmann::json::array();
    sink_ = eng::log::addSink([this](eng::log::Level level, std::string_view line) {
      logLines.push_back(std::string(eng::log::levelName(level)) + ": " + std::string(line));
    });
  }

  void TearDown() override {
    GameRunTest::TearDown();
    eng::log::removeSink(sink_);
    std::filesystem::remove_all(root_);
  }

  void write(const std::string& relative, const std::string& text) {
    testfiles::writeText(root_, relative, text);
  }
  void write(const std::string& relative, const std::vector<std::uint8_t>& bytes) {
    testfiles::writeBytes(root_, relative, bytes);
  }

  // Writes the content as the test left it, starts the engine and loads the race scene; the
  // first frame (the spawn) has not run yet.
  void loadRace() {
    write("data/Settings.json", settings.dump());
    write("data/PlayerCars.json", cars.dump());
    nlohmann::json objects = nlohmann::json::array();
    objects.push_back({{"name", "Race"}, {"components", {raceManager}}});
    objects.push_back({{"name", "Spawn"}, {"position", {0, 1, 0}}});
    for (auto& o : extraObjects) objects.push_back(o);
    write("scenes/Race.json", nlohmann::json{{"objects", objects}}.dump());
    startGame(root_, 1, [this](eng::ComponentRegistry& registry) {
      registry.add<ScriptedScorer>("ScriptedScorer");
      if (registerMore) registerMore(registry);
    });
    engine_->loadSceneNow(1);
  }

  // Ends the run of the engine, keeping the profile, so that a case can load the race anew.
  void unloadRace() { stopGame(); }

  // Runs frames until the race has started (at most ten seconds' worth).
  void runUntilStarted(float dt = 1.0f / 60.0f) {
    for (int i = 0; i < 600 && !race()->raceStarted; ++i) engine_->runFrame(dt);
    ASSERT_TRUE(race()->raceStarted);
  }

  Vexa_GameplayManager* race() { return Vexa_GameplayManager::Instance(); }
  veh::VehicleController* car() { return race()->currentPlayerCar.get(); }
  ScriptedScorer* scorer() { return car() ? car()->gameObject().getComponent<ScriptedScorer>() : nullptr; }

  int countLines(const std::string& line) const { return int(std::count(logLines.begin(), logLines.end(), line)); }

  nlohmann::json settings, cars, raceManager, extraObjects;
  std::function<void(eng::ComponentRegistry&)> registerMore;  // component types of the case's own
  std::vector<std::string> logLines;

 private:
  std::filesystem::path root_;
  int sink_ = 0;
};

}  // namespace racetest
