#pragma once
// A tiny game for the UI behaviours: a settings asset naming a half-second sliding sound, the
// game's catalog and headless systems (sound runs, silently) on a memory profile, and helpers
// that build objects in code the way a scene file would (fields set before the object comes
// to life).
#include "TestFiles.h"
#include "game/GameFixture.h"

#include "engine/audio/WavBytes.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace uibtest {

constexpr float kFrame = 1.0f / 60.0f;
constexpr float kSlideClipSeconds = 0.5f;

class UiBehavioursTest : public gametest::GameRunTest {
 protected:
  void SetUp() override {
    GameRunTest::SetUp();
    root_ = testfiles::freshTestFolder("uib");
    writeClip("sounds/slide.wav", kSlideClipSeconds);
    write("data/Settings.json", R"({"type":"Vexa_Settings","labelSlideAudioClip":"sounds/slide.wav"})");
    write("project.json", "{}");
    write("build.json", R"({"scenes":[{"name":"Empty","kind":"menu","file":"scenes/empty.json"}]})");
    write("scenes/empty.json", R"({"objects":[]})");
    startGame(root_, 7);
  }
  void TearDown() override {
    GameRunTest::TearDown();
    std::filesystem::remove_all(root_);
  }

  void write(const std::string& relative, const std::string& text) {
    testfiles::writeText(root_, relative, text);
  }
  void writeClip(const std::string& relative, float seconds) {
    testfiles::writeBytes(root_, relative, testwav::steadyClip(seconds));
  }

  eng::Scene& scene() { return engine_->scene(); }

  // An object still being filled in: components added now get their lifecycle calls from
  // live(), after the test has set their fields, as a loaded scene's do.
  eng::GameObject& unborn(const std::string& name, eng::GameObject* parent = nullptr) {
    return scene().createUnborn(name, parent);
  }
  void live(eng::GameObject& root) { scene().bringToLife(root); }

  // A component added under its registered name, so that controls can call it by type.
  template <class T>
  T& addNamed(eng::GameObject& object, const std::string& typeName) {
    return static_cast<T&>(object.addComponent(engine_->registry().create(typeName), typeName));
  }

  eng::GameObject& mainCamera() {
    auto& camera = scene().createObject("Main Camera");
    camera.tag = "MainCamera";
    camera.addComponent<eng::Camera>();
    return camera;
  }

  eng::RectTransform& rectAt(eng::GameObject& object, glm::vec2 anchoredPosition, glm::vec2 size = {100, 100}) {
    auto& rect = object.addComponent<eng::RectTransform>();
    rect.anchoredPosition = anchoredPosition;
    rect.sizeDelta = size;
    return rect;
  }

 private:
  std::filesystem::path root_;
};

}  // namespace uibtest
