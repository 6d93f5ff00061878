#pragma once
// A small build for the mission components: a menu and three levels at build indices 0 to 3,
// the game's own catalog and systems on a memory profile, and objects made in code standing in
// for a scene's panels, the player's car and the enemies a trigger hears about.
#include "TestFiles.h"
#include "game/GameFixture.h"

#include "engine/physics/BoxCollider.h"
#include "profile/Vexa_API.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace missiontest {

constexpr float kStep = 0.02f;  // one physics step a frame

class MissionTest : public gametest::GameRunTest {
 protected:
  void SetUp() override {
    GameRunTest::SetUp();
    root_ = testfiles::freshTestFolder("missions");
    write("project.json", R"({"layers": {"13": "Trigger"}, "tags": ["Player", "Enemy"]})");
    write("build.json", R"({"scenes": [
        {"name": "Menu", "file": "scenes/Empty.json"}, {"name": "Level1", "file": "scenes/Empty.json"},
        {"name": "Level2", "file": "scenes/Empty.json"}, {"name": "Level3", "file": "scenes/Empty.json"}]})");
    write("scenes/Empty.json", R"({"objects": []})");
    write("data/Settings.json", R"({"type": "Vexa_Settings", "startCurrency": 1000, "startDiamonds": 5})");
    startGame(root_, 1);
    sink_ = eng::log::addSink([this](eng::log::Level, std::string_view line) { logLines.emplace_back(line); });
  }
  void TearDown() override {
    eng::log::removeSink(sink_);
    GameRunTest::TearDown();
    std::filesystem::remove_all(root_);
  }

  void write(const std::string& relative, const std::string& text) { testfiles::writeText(root_, relative, text); }
  void enterLevel(int buildIndex) { engine_->loadSceneNow(buildIndex); }
  void frames(int count, float dt = kStep) { GameRunTest::frames(count, dt); }
  eng::Scene& scene() { return engine_->scene(); }

  eng::GameObject& panel(const std::string& name, bool active) {
    eng::GameObject& object = scene().createObject(name);
    object.setActive(active);
    return object;
  }
  // An object with a collider and the tag a trigger tests.
  eng::Collider& tagged(const std::string& tag) {
    eng::GameObject& object = scene().createObject(tag + "Body");
    object.tag = tag;
    return object.addComponent<eng::BoxCollider>();
  }
  bool logged(const std::string& part) const {
    for (const auto& line : logLines)
      if (line.find(part) != std::string::npos) return true;
    return false;
  }

  std::vector<std::string> logLines;

 private:
  std::filesystem::path root_;
  int sink_ = 0;
};

}  // namespace missiontest
