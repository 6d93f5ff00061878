/*
 * Builds a whole game's content as JSON text and runs the engine on it, so that a test can alter
 * any part of the car before it exists. Small helpers assemble the car document, and the fixture's
 * set-up writes the project, scene and wheel files to a folder of its own. A test then edits the
 * car JSON and the profile and calls spawn, which writes the car file, starts the engine on the
 * first call and instantiates the template. The remaining helpers read back what a spawned copy
 * shows, while the write counts and log lines gather in shared members for the whole test.
 */
#pragma once
// A small kitted car on the game's own component catalog: a content folder with a wheels asset
// of three wheels and a car template carrying every upgrade manager and part, the game's
// systems, a memory profile that counts its writes, and the log lines of the run.
#include "TestFiles.h"
#include "game/GameFixture.h"
#include "engine/render/MeshRenderer.h"
#include "garage/Vexa_ModApplier.h"
#include "profile/TypedPrefs.h"
#include "race/Vexa_PlayerManager.h"
#include "vehicle/VehicleController.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace upgradetest {

using nlohmann::json;

// Remembers how often each key was written.
class CountingPrefs : public eng::MemoryPrefsStore {
 public:
  // Counts before handing on, so a write that repeats the stored value, or one the base class
  // reports as failed, still adds one.
  bool write(std::string_view key, const eng::PrefValue& value) override {
    ++writes[std::string(key)];
    return MemoryPrefsStore::write(key, value);
  }
  // A key has no entry until its first write; reading it with [] adds one with the value 0.
  std::map<std::string, int> writes;
};

// The order of the materials is their slot number: the second entry is the one a paint part with
// index 1 refers to.
inline json renderer(const char* mesh, std::vector<json> materials) {
  return {{"type", "MeshRenderer"}, {"mesh", mesh}, {"materials", materials}};
}
inline json colour(float r, float g, float b, float a = 1) { return {{"color", {r, g, b, a}}}; }
// The name becomes one step of the paths that other components use to find this object, such as
// "Body/Shell". An inactive part is still in the template, so it can be found and switched on
// later.
inline json part(const std::string& name, std::vector<json> components, std::vector<json> children = {},
                 bool active = true) {
  json o = {{"name", name}, {"components", components}, {"active", active}};
  // A leaf gets no "children" key at all, rather than an empty array.
  if (!children.empty()) o["children"] = children;
  return o;
}

// The car "Kart": torque 400, traction assist 0.1, brakes 2000; a body of two material slots
// (trim 0, paint 1) and a roof, each painted; spoilers "Wing" (paintable) and "Lip" (own
// finish); seven neon lights (the six colours and a seventh); two sirens; decal slots
// "Left/Stripe", "Right/Stripe" (the same slot name twice) and "Hood".
inline json kitCar() {
  // The collider names its visible model by path, so wheel "FL" needs a sibling branch holding
  // "Models/FL".
  auto wheel = [](const char* name, float x, float z) {
    return json{{"name", name},
                {"position", {x, 0.45, z}},
                {"components", {{{"type", "WheelCollider"}, {"radius", 0.3}, {"model", std::string("Models/") + name}}}}};
  };
  // Shares x and z with its wheel but sits at 0.3, one wheel radius above the car's origin and
  // 0.15 below the collider's 0.45.
  auto model = [](const char* name, float x, float z) {
    return json{{"name", name}, {"position", {x, 0.3, z}}, {"template", "wheels/Own.json"}};
  };
  // All lights start inactive, so one that is on after spawning was switched on by the game. Their
  // names must match the paths in the neon manager's list further down.
  std::vector<json> neons;
  for (const char* n : {"Red", "Green", "Blue", "Yellow", "Orange", "White", "Purple"})
    neons.push_back(part(n, {{{"type", "Vexa_VehicleUpgrade_Neon"}}}, {}, false));
  // The sticker's starting colour differs from all three decal materials and from the transparent
  // null material, so a test can tell an untouched slot from an applied or cleared one.
  auto decal = [](const char* name) {
    return part(name, {{{"type", "Vexa_VehicleUpgrade_Decal"}}},
                {part("Sticker", {renderer("Quad", {colour(0.2f, 0.4f, 0.6f)})})});
  };
  std::vector<json> decalMaterials = {colour(1, 0, 0), colour(0, 1, 0), colour(0, 0, 1)};
  // Paths are spelled from the car's root through the nested part names, so renaming or moving a
  // part means changing each path that runs through it.
  return {{"object",
           {{"name", "Kart"},
            {"tag", "Player"},
            {"layer", "Vehicle"},
            {"components",
             {{{"type", "RigidBody"}, {"mass", 1000}},
              {{"type", "BoxCollider"}, {"size", {1.6, 0.6, 3.6}}, {"center", {0, 0.7, 0}}},
              {{"type", "VehicleController"},
               {"frontLeftWheel", "Wheels/FL"},
               {"frontRightWheel", "Wheels/FR"},
               {"rearLeftWheel", "Wheels/RL"},
               {"rearRightWheel", "Wheels/RR"},
               {"maxEngineTorque", 400},
               {"tractionHelperStrength", 0.1},
               {"brakeTorque", 2000}},
              {{"type", "Vexa_PlayerManager"}},
              {{"type", "Vexa_ModApplier"}}}},
            {"children",
             {part("Wheels", {}, {wheel("FL", -0.7f, 1.2f), wheel("FR", 0.7f, 1.2f), wheel("RL", -0.7f, -1.2f),
                                  wheel("RR", 0.7f, -1.2f)}),
              part("Models", {}, {model("FL", -0.7f, 1.2f), model("FR", 0.7f, 1.2f), model("RL", -0.7f, -1.2f),
                                  model("RR", 0.7f, -1.2f)}),
              part("Body", {},
                   {part("Shell", {renderer("Box", {colour(0.1f, 0.1f, 0.1f), colour(0.9f, 0.9f, 0.9f)})}),
                    part("Roof", {renderer("Box", {colour(0.9f, 0.9f, 0.9f)})})}),
              part("Upgrades",
                   {{{"type", "Vexa_VehicleUpgrade_UpgradeManager"}}, {{"type", "Vexa_VehicleUpgrade_WheelManager"}}},
                   {part("Engine", {{{"type", "Vexa_VehicleUpgrade_Engine"}}}),
                    part("Brake", {{{"type", "Vexa_VehicleUpgrade_Brake"}}}),
                    part("Handling", {{{"type", "Vexa_VehicleUpgrade_Handling"}}})}),
              part("Paint", {{{"type", "Vexa_VehicleUpgrade_PaintManager"}}},
                   {part("Paint_1", {{{"type", "Vexa_VehicleUpgrade_Paint"}, {"bodyRenderer", "Body/Shell"}, {"index", 1}}}),
                    part("Paint_2", {{{"type", "Vexa_VehicleUpgrade_Paint"}, {"bodyRenderer", "Body/Roof"}}})}),
              part("Spoilers", {{{"type", "Vexa_VehicleUpgrade_SpoilerManager"}}},
                   {part("Wing",
                         {renderer("Box", {colour(0.9f, 0.9f, 0.9f)}), {{"type", "Vexa_VehicleUpgrade_Spoiler"}, {"index", 0}}},
                         {}, false),
                    part("Lip", {renderer("Box", {colour(0.05f, 0.05f, 0.05f)}), {{"type", "Vexa_VehicleUpgrade_Spoiler"}}},
                         {}, false)}),
              part("Neons",
                   {{{"type", "Vexa_VehicleUpgrade_NeonManager"},
                     {"neon", {"Neons/Red", "Neons/Green", "Neons/Blue", "Neons/Yellow", "Neons/Orange", "Neons/White",
                               "Neons/Purple"}}}},
                   neons),
              part("Sirens", {{{"type", "Vexa_VehicleUpgrade_SirenManager"}, {"sirens", {"Sirens/Bar", "Sirens/Beacon"}}}},
                   {part("Bar", {{{"type", "Vexa_VehicleUpgrade_Siren"}}}, {}, false),
                    part("Beacon", {{{"type", "Vexa_VehicleUpgrade_Siren"}}}, {}, false)}),
              part("Decals",
                   {{{"type", "Vexa_VehicleUpgrade_DecalManager"},
                     {"decal", {"Decals/Left/Stripe", "Decals/Right/Stripe", "Decals/Hood"}},
                     {"materials", decalMaterials},
                     {"nullMaterial", colour(1, 1, 1, 0)}}},
                   // Two slots of the same object name, told apart by their parents' names.
                   {part("Left", {}, {decal("Stripe")}), part("Right", {}, {decal("Stripe")}), decal("Hood")})}}}}};
}

// A cylinder scaled to the diameter in x and z and 0.25 thick in y, then turned 90 about z so that
// its axis lies along x, across the car. The diameter can therefore be read back from the scale.
inline json wheelTemplate(const char* name, float diameter) {
  return {{"object",
           {{"name", name},
            {"layer", "Wheel"},
            {"children", {{{"name", "Tyre"}, {"scale", {diameter, 0.25, diameter}}, {"rotation", {0, 0, 90}},
                           {"components", {renderer("Cylinder", {colour(0.05f, 0.05f, 0.05f)})}}}}}}}};
}

class UpgradeFixture : public gametest::BasicGameRunTest<CountingPrefs> {
 protected:
  // The base set-up comes first; the engine itself starts only in spawn, after these files exist.
  void SetUp() override {
    BasicGameRunTest::SetUp();
    root_ = testfiles::freshTestFolder("upgrades");
    // The layer and tag names used by the car and wheel templates are declared here.
    write("project.json", R"({"layers": {"8": "Vexa_DriftAssister", "9": "Vehicle", "10": "Track", "12": "Wheel"},
        "tags": ["Player"], "ignoreCollisions": [["Vexa_DriftAssister", "Vehicle"]]})");
    // Garage is the first scene in the list, hence the index 0 that spawn loads; it holds no
    // objects of its own.
    write("build.json", R"({"scenes": [{"name": "Garage", "file": "scenes/Garage.json"}]})");
    write("scenes/Garage.json", R"({"objects": []})");
    write("wheels/Own.json", wheelTemplate("Own", 0.6f).dump());
    // Wheel i costs i * 1000, so 0, 1000 and 2000, and no diameter equals the 0.6 of the car's own
    // wheels.
    json wheels = {{"type", "Vexa_SelectableWheels"}, {"wheels", json::array()}};
    const float diameters[] = {0.62f, 0.7f, 0.8f};
    for (int i = 0; i < 3; ++i) {
      std::string file = "wheels/W" + std::to_string(i) + ".json";
      write(file, wheelTemplate(("W" + std::to_string(i)).c_str(), diameters[i]).dump());
      wheels["wheels"].push_back({{"wheel", file}, {"price", i * 1000}});
    }
    write("data/SelectableWheels.json", wheels.dump());
    car = kitCar();
    // The sink captures this fixture, so it must be removed before the fixture goes; each line is
    // copied because the view belongs to the caller.
    sink_ = eng::log::addSink([this](eng::log::Level level, std::string_view line) {
      logLines.push_back(std::string(eng::log::levelName(level)) + ": " + std::string(line));
    });
  }

  // The base class tears down first, so lines logged meanwhile still reach logLines, and the
  // content folder is deleted last.
  void TearDown() override {
    BasicGameRunTest::TearDown();
    eng::log::removeSink(sink_);
    std::filesystem::remove_all(root_);
  }

  void write(const std::string& relative, const std::string& text) { testfiles::writeText(root_, relative, text); }

  // Writes the car as the test left it and spawns a copy, which applies what the profile holds.
  eng::GameObject& spawn() {
    // Rewritten on each call, but the engine and scene are set up once, so several copies can
    // stand in the same running game.
    write("cars/Kart.json", car.dump());
    if (!engine_) {
      startGame(root_, 1);
      engine_->loadSceneNow(0);
    }
    auto tmpl = engine_->assets().load<eng::Template>("cars/Kart.json");
    eng::GameObject& copy = engine_->instantiate(*tmpl, {0, 0.2f, 0}, glm::quat(1, 0, 0, 0));
    return copy;
  }
  // The showroom hides a copy and shows it again.
  static void reshow(eng::GameObject& car) {
    // The parameter hides the member of the same name: this acts on a spawned object, not on the
    // JSON.
    car.setActive(false);
    car.setActive(true);
  }
  int errorsMentioning(const std::string& text) const {
    // Counts lines, not occurrences: the level must open the line, so a warning with the same text
    // is left out.
    return int(std::count_if(logLines.begin(), logLines.end(), [&](const std::string& l) {
      return l.rfind("error: ", 0) == 0 && l.find(text) != std::string::npos;
    }));
  }
  // The path must lead to an object with a MeshRenderer that has this slot. On a car as built,
  // "Body/Shell" gives 0.1 grey for slot 0 and 0.9 for slot 1.
  static glm::vec4 slotColour(eng::GameObject& car, const char* path, std::size_t slot = 0) {
    return car.find(path)->getComponent<eng::MeshRenderer>()->material(slot)->color;
  }
  static veh::VehicleController& controller(eng::GameObject& car) { return *car.getComponent<veh::VehicleController>(); }
  static Vexa_ModApplier& applier(eng::GameObject& car) { return *car.getComponent<Vexa_ModApplier>(); }

  // Built afresh in set-up for each test; edits take effect only through a later spawn.
  json car;
  std::vector<std::string> logLines;

 private:
  std::filesystem::path root_;
  int sink_ = 0;
};

}  // namespace upgradetest
