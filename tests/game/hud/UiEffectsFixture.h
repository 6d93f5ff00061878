/*
 * Gives each test a fresh engine rooted in its own temporary folder and gathers every error line
 * the log receives into errors. SetUp hooks the log before it builds the engine, so errors from
 * construction and registration are caught too. A test then makes objects with uiObject, puts text
 * on them with labelOn and steps the engine with frames. TearDown destroys the engine first and
 * deletes its folder last.
 */
#pragma once
// A bare engine with the UI toolkit and the game's UI effects registered, for components that
// need nothing but a few labels and panels built in code.
#include "TestFiles.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RegisterUiComponents.h"
#include "race/RegisterHudComponents.h"
#include "ui/RegisterUiEffects.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace hudtest {

class UiEffectsFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = testfiles::freshTestFolder("uifx");
    eng::log::setEchoToStderr(false);
    // The callback holds this, so it has to be removed before the fixture is destroyed.
    sink_ = eng::log::addSink([this](eng::log::Level level, std::string_view line) {
      if (level == eng::log::Level::Error) errors.emplace_back(line);
    });
    engine_ = std::make_unique<eng::Engine>(eng::Engine::Options{root_, true, 1});
    eng::registerUiComponents(engine_->registry());
    registerHudComponents(engine_->registry());
    registerUiEffects(engine_->registry());
  }
  void TearDown() override {
    // The engine goes while the sink still listens, so errors logged during its destruction also
    // reach errors.
    engine_.reset();
    eng::log::removeSink(sink_);
    eng::log::setEchoToStderr(true);
    std::filesystem::remove_all(root_);
  }

  eng::GameObject& uiObject(const std::string& name, eng::GameObject* parent = nullptr) {
    eng::GameObject& o = engine_->scene().createObject(name, parent);
    o.addComponent<eng::RectTransform>();
    return o;
  }
  eng::Label& labelOn(eng::GameObject& o, const std::string& text) {
    auto& label = o.addComponent<eng::Label>();
    label.text = text;
    return label;
  }
  void frames(int count, float dt = 1.0f / 60.0f) {
    for (int i = 0; i < count; ++i) engine_->runFrame(dt);
  }
  eng::Engine& engine() { return *engine_; }

  std::vector<std::string> errors;

 private:
  std::filesystem::path root_;
  std::unique_ptr<eng::Engine> engine_;
  int sink_ = 0;
};

}  // namespace hudtest
