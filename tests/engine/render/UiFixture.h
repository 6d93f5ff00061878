#pragma once
// A headless engine with the UI toolkit: a canvas at the reference resolution, helpers that
// place rectangles on it, and a pointer driven as a mouse would be. An engine test cannot use
// the game's fixture; it starts and ends with the same run-state reset.
#include "TestFiles.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/RunState.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RegisterUiComponents.h"
#include "engine/ui/UiSystem.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace uitest {

class UiTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = testfiles::freshTestFolder("ui");
    eng::log::setEchoToStderr(false);
    eng::resetRunState();
    engine_ = std::make_unique<eng::Engine>(eng::Engine::Options{root_, true, 1});
    eng::registerUiComponents(engine_->registry());
    ui_ = std::make_unique<eng::UiSystem>(*engine_);
    setScreen({1920, 1080});
  }
  void TearDown() override {
    ui_.reset();
    engine_.reset();
    eng::resetRunState();
    std::filesystem::remove_all(root_);
    eng::log::setEchoToStderr(true);
  }

  void setScreen(glm::ivec2 size) { engine_->input().setScreenSize(size); }
  glm::vec2 screen() const { return glm::vec2(engine_->input().screenSize()); }

  eng::Canvas& makeCanvas(const std::string& name = "Canvas", int sortOrder = 0) {
    auto& canvas = engine_->scene().createObject(name).addComponent<eng::Canvas>();
    canvas.sortOrder = sortOrder;
    return canvas;
  }

  // A rectangle of size at an anchored position from the parent's centre (pivot in the middle).
  eng::GameObject& addRect(const std::string& name, eng::GameObject& parent, glm::vec2 position, glm::vec2 size) {
    auto& object = engine_->scene().createObject(name, &parent);
    auto& rect = object.addComponent<eng::RectTransform>();
    rect.anchoredPosition = position;
    rect.sizeDelta = size;
    return object;
  }
  eng::GameObject& addImage(const std::string& name, eng::GameObject& parent, glm::vec2 position, glm::vec2 size) {
    auto& object = addRect(name, parent, position, size);
    object.addComponent<eng::Image>();
    return object;
  }

  // The pointer in UI space (origin bottom left, y up), as the toolkit's corners are given.
  void pointerAt(glm::vec2 ui) {
    engine_->input().setPointerPosition({ui.x, screen().y - ui.y});
    ui_->processPointer();
  }
  void press() {
    engine_->input().setPointerButton(true);
    ui_->processPointer();
  }
  void release() {
    engine_->input().setPointerButton(false);
    ui_->processPointer();
  }
  void clickAt(glm::vec2 ui) {
    pointerAt(ui);
    press();
    release();
  }
  // A script's click: judged at once, carried out by the next frame's pointer step.
  eng::UiClickResult scriptClick(const std::string& path) {
    auto result = ui_->click(path);
    frames(1);
    return result;
  }
  static glm::vec2 centreOf(const eng::GameObject& object) {
    return object.getComponent<eng::RectTransform>()->worldCenter();
  }
  void frames(int count, float dt = 1.0f / 60.0f) {
    for (int i = 0; i < count; ++i) engine_->runFrame(dt);
  }

  void writeFile(const std::string& relative, const std::string& text) {
    testfiles::writeText(root_, relative, text);
  }

  std::filesystem::path root_;
  std::unique_ptr<eng::Engine> engine_;
  std::unique_ptr<eng::UiSystem> ui_;
};

}  // namespace uitest
