/*
 * Writes a small content folder of JSON files and runs the real engine on it. SetUp writes the
 * fixed files and starts collecting log lines; a case then sets prices, extra objects, camera
 * fields or shipped cars, and loadMenu turns these into the car list and the menu scene before it
 * starts the engine. Settings changed later reach the game at the next loadMenu, since they take
 * effect through the written files. The lookup helpers go to the live scene by path, so they need
 * a loaded menu.
 */
#pragma once
// A main menu in miniature: a content folder with settings, a car list of test cars, a build
// list and a menu scene holding the main-menu manager with its panels and buttons, the
// pop-up, the shop controller and the showroom camera, run by the game's own
// catalog and systems. A clean memory profile and the log lines of the run.
#include "TestFiles.h"
#include "game/GameFixture.h"
#include "engine/audio/AudioListener.h"
#include "engine/ui/Label.h"
#include "engine/ui/Slider.h"
#include "game/race/RaceFixture.h"
#include "garage/Vexa_MainMenuManager.h"
#include "garage/Vexa_ModHandler.h"
#include "garage/Vexa_ShowroomCamera.h"
#include "race/Vexa_InfoDisplayer.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace garagetest {

using nlohmann::json;

// Anchors at the parent's corners with no size delta make the rectangle as large as its parent, so
// the scene needs no sizes of its own.
inline json rectFill() { return {{"type", "RectTransform"}, {"anchorMin", {0, 0}}, {"anchorMax", {1, 1}}, {"sizeDelta", {0, 0}}}; }
// The text sits on a child named Label, which text() finds from the parent's path, as in
// text("UI/Buy").
inline json withLabel(const std::string& name, bool active = true) {
  return {{"name", name}, {"active", active}, {"components", {rectFill(), {{"type", "Image"}}}},
          {"children", {{{"name", "Label"}, {"components", {rectFill(), {{"type", "Label"}}}}}}}};
}
// Hidden unless asked otherwise, so that shown() turning true means the game opened it.
inline json panel(const std::string& name, bool active = false) {
  return {{"name", name}, {"active", active}, {"components", {rectFill()}}};
}
inline json bar(const std::string& name) {
  return {{"name", name}, {"components", {rectFill(), {{"type", "Slider"}, {"interactable", false}}}}};
}

class GarageFixture : public gametest::GameRunTest {
 protected:
  // price, diamonds per car; car i is the template Car<i>.
  std::vector<std::pair<int, int>> carPrices{{0, 0}, {1000, 0}, {0, 40}, {30000, 20}};
  // Root objects added behind the fixture's own; their paths start at their own name, as in
  // "Shop/SpeedLevel".
  json extraObjects = json::array();
  // Merged over the camera's JSON, so a key given here also replaces a default such as "target".
  json cameraFields = json::object();
  // Not cleared by SetUp or loadMenu, so counts run over the whole case.
  std::vector<std::string> logLines;

  void SetUp() override {
    GameRunTest::SetUp();
    // Assigning empties the store in place: the base SetUp has already handed out its address as
    // the active profile.
    prefs = eng::MemoryPrefsStore();  // a case may run its table through SetUp again
    root_ = testfiles::freshTestFolder("garage");
    write("project.json", R"({"layers": {"8": "Vexa_DriftAssister", "9": "Vehicle", "10": "Track"}, "tags": ["Player", "MainCamera"],
        "ignoreCollisions": [["Vexa_DriftAssister", "Default"], ["Vexa_DriftAssister", "Vehicle"]]})");
    // Menu must stay first, because loadMenu and reloadMenu open scene 0. Other and Race share one
    // empty scene.
    write("build.json", R"({"scenes": [{"name": "Menu", "kind": "menu", "file": "scenes/Menu.json"},
        {"name": "Other", "kind": "drift", "file": "scenes/Other.json"}, {"name": "Race", "kind": "drift", "file": "scenes/Other.json"}]})");
    write("scenes/Other.json", R"({"objects": []})");
    write("data/Settings.json", R"({"type": "Vexa_Settings", "crashedAudioClips": []})");
    write("data/SelectableWheels.json", R"({"type": "Vexa_SelectableWheels", "wheels": []})");
    sink_ = eng::log::addSink([this](eng::log::Level level, std::string_view line) {
      logLines.push_back(std::string(eng::log::levelName(level)) + ": " + std::string(line));
    });
  }

  void TearDown() override {
    // The game stops first, while the sink still listens and the folder still exists, so lines
    // logged during shutdown are collected too.
    GameRunTest::TearDown();
    eng::log::removeSink(sink_);
    std::filesystem::remove_all(root_);
  }

  void write(const std::string& relative, const std::string& text) { testfiles::writeText(root_, relative, text); }

  // The shop's tests use the game's own cars, with every upgrade manager and part on them.
  void useShippedCars(std::vector<std::string> names) {
    // Copying a folder that does not exist would throw, hence the check before each one.
    for (const char* folder : {"templates", "materials", "meshes", "textures"})
      if (std::filesystem::exists(std::filesystem::path(DRIFT_SOURCE_DIR) / "assets" / folder))
        std::filesystem::copy(std::filesystem::path(DRIFT_SOURCE_DIR) / "assets" / folder, root_ / folder,
                            std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
    // SetUp has already written a project.json, and copy_file throws on an existing target unless
    // told to overwrite. The same holds for the wheel list below.
    std::filesystem::copy_file(std::filesystem::path(DRIFT_SOURCE_DIR) / "assets/project.json", root_ / "project.json",
                               std::filesystem::copy_options::overwrite_existing);
    std::filesystem::copy_file(std::filesystem::path(DRIFT_SOURCE_DIR) / "assets/data/SelectableWheels.json",
                               root_ / "data/SelectableWheels.json", std::filesystem::copy_options::overwrite_existing);
    // A list that is not empty makes loadMenu leave out the test cars, and carPrices with them.
    shippedCars_ = std::move(names);
  }

  // Writes the content, starts the engine, loads the menu and runs its first frame (the start-up).
  void loadMenu() {
    json cars = json::array();
    for (std::size_t i = 0; i < shippedCars_.size(); ++i)
      cars.push_back({{"car", "templates/cars/" + shippedCars_[i] + ".json"}, {"price", 0}, {"diamond", 0}});
    // Runs only without shipped cars. The default prices give Car0 to Car3: Car0 is free, Car1 has
    // price 1000, Car2 has 40 diamonds and Car3 has both, 30000 and 20.
    for (std::size_t i = 0; shippedCars_.empty() && i < carPrices.size(); ++i) {
      std::string name = "Car" + std::to_string(i);
      write("templates/" + name + ".json", racetest::testCar(name).dump());
      cars.push_back({{"car", "templates/" + name + ".json"}, {"price", carPrices[i].first}, {"diamond", carPrices[i].second}});
    }
    write("data/PlayerCars.json", json{{"type", "Vexa_PlayerCars"}, {"playerCars", cars}}.dump());
    json objects = json::array();
    // Spawn and Target share one point, so the camera is aimed at the place given to the manager
    // for its cars.
    objects.push_back({{"name", "Spawn"}, {"position", {0, 0.5, 0}}});
    objects.push_back({{"name", "Target"}, {"position", {0, 0.5, 0}}});
    json camera = {{"type", "Vexa_ShowroomCamera"}, {"target", "Target"}};
    camera.update(cameraFields);
    objects.push_back({{"name", "Main Camera"}, {"tag", "MainCamera"}, {"components", {{{"type", "Camera"}}, camera}}});
    json ui = {{"name", "UI"}, {"components", {{{"type", "Canvas"}}, rectFill()}}, {"children", json::array()}};
    for (const char* p : {"CarSelect", "SceneSelect", "Credits", "Options", "Loading"}) ui["children"].push_back(panel(p));
    ui["children"].push_back(panel("Home", true));
    for (const char* b : {"Buy", "BuyDiamond", "Select"}) ui["children"].push_back(withLabel(b));
    ui["children"].push_back(panel("ModPanel", true));
    for (const char* b : {"Speed", "Handling", "Brake", "LoadingBar"}) ui["children"].push_back(bar(b));
    for (const char* l : {"Coins", "Diamonds", "PopupText", "InfoText"})
      ui["children"].push_back({{"name", l}, {"components", {rectFill(), {{"type", "Label"}}}}});
    ui["children"].push_back(panel("Popup"));
    ui["children"].push_back(panel("InfoPopup"));
    // This stores a copy, so every child has to be in ui before this line.
    objects.push_back(ui);
    json popups = {{"type", "Vexa_InfoDisplayer"}, {"notEnoughMoney", "UI/Popup"}, {"info", "UI/InfoPopup"},
                   {"notEnoughMoneyDescText", "UI/PopupText"}, {"infoDescText", "UI/InfoText"}};
    objects.push_back({{"name", "Popups"}, {"components", json::array({popups})}});
    // These paths must match the object names given above; renaming a panel or button means
    // changing both places.
    json manager = {{"type", "Vexa_MainMenuManager"}, {"spawnPoint", "Spawn"}, {"carSelectMenu", "UI/CarSelect"},
                    {"sceneSelectMenu", "UI/SceneSelect"}, {"creditsMenu", "UI/Credits"}, {"optionsMenu", "UI/Options"},
                    {"loadingMenu", "UI/Loading"}, {"currencyText", "UI/Coins"}, {"diamondsText", "UI/Diamonds"},
                    {"buyCarButton", "UI/Buy"}, {"buyCarButtonDiamond", "UI/BuyDiamond"}, {"selectCarButton", "UI/Select"},
                    {"modCarPanel", "UI/ModPanel"}, {"speed", "UI/Speed"}, {"handling", "UI/Handling"},
                    {"brake", "UI/Brake"}, {"loadingBar", "UI/LoadingBar"}};
    objects.push_back({{"name", "Menu"}, {"components", json::array({manager})}});
    for (auto& o : extraObjects) objects.push_back(o);
    write("scenes/Menu.json", json{{"objects", objects}}.dump());
    // The scorer type is registered before the scene is loaded, so extraObjects may use it.
    // startGame stops an earlier engine first, which lets a case call loadMenu again; the profile
    // is kept.
    startGame(root_, 1, [](eng::ComponentRegistry& registry) {
      registry.add<racetest::ScriptedScorer>("ScriptedScorer");
    });
    engine_->loadSceneNow(0);
    frames(1);
  }

  // A second start of the menu in the same run, as after a race.
  void reloadMenu() {
    // Reads the Menu.json already on disk, with the same engine and profile; changes to
    // extraObjects or cameraFields are not picked up here.
    engine_->loadSceneNow(0);
    frames(1);
  }

  Vexa_MainMenuManager& menu() { return *Vexa_MainMenuManager::Instance(); }
  Vexa_ShowroomCamera& camera() { return *engine_->scene().find("Main Camera")->getComponent<Vexa_ShowroomCamera>(); }
  eng::GameObject& object(const std::string& path) {
    eng::GameObject* found = engine_->scene().find(path);
    // Throwing names the wrong path in the failure instead of crashing on a null reference.
    if (!found) throw std::runtime_error("no object " + path);
    return *found;
  }
  // An active object under a hidden parent counts as not shown.
  bool shown(const std::string& path) { return object(path).activeInHierarchy(); }
  std::string text(const std::string& path) { return object(path).getComponentInChildren<eng::Label>(true)->text; }
  float barValue(const std::string& path) { return object(path).getComponent<eng::Slider>()->value(); }
  // The copy shown: the one active car.
  std::string shownCar() {
    std::string name;
    // Names are joined, so two active cars give "Car0Car1" and fail a comparison with one name; no
    // active car gives an empty string.
    for (auto& copy : menu().instantiatedPlayerCars)
      if (copy && copy->activeSelf()) name += copy->name;
    return name;
  }
  // Counts lines, not occurrences: a line holding the part twice counts once.
  int countLinesContaining(const std::string& part) const {
    return int(std::count_if(logLines.begin(), logLines.end(), [&](const std::string& l) { return l.find(part) != std::string::npos; }));
  }

 private:
  std::filesystem::path root_;
  std::vector<std::string> shippedCars_;
  int sink_ = 0;
};

}  // namespace garagetest
