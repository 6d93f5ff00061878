#pragma once
// The game's catalog and systems on an empty content folder, for the UI effects: components
// that need nothing but a few labels and panels built in code.
#include "TestFiles.h"
#include "game/GameFixture.h"

#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace hudtest {

class UiEffectsFixture : public gametest::GameRunTest {
 protected:
  void SetUp() override {
    GameRunTest::SetUp();
    root_ = testfiles::freshTestFolder("uifx");
    sink_ = eng::log::addSink([this](eng::log::Level level, std::string_view line) {
      if (level == eng::log::Level::Error) errors.emplace_back(line);
    });
    startGame(root_, 1);
  }
  void TearDown() override {
    GameRunTest::TearDown();
    eng::log::removeSink(sink_);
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

  std::vector<std::string> errors;

 private:
  std::filesystem::path root_;
  int sink_ = 0;
};

}  // namespace hudtest
