/*
 * Builds a fresh engine for each test and logs component callbacks in the order they happen. SetUp
 * empties the journal and the run state before it creates the engine, then registers Recorder by
 * name so that content can refer to it. A test writes its files under root_, steps frames and
 * compares the journal with the lines it expects. All recorders share that one list, so it also
 * shows the order between objects.
 */
#pragma once
// A small engine for core tests: assets from a temporary folder the test fills, a component
// that records every callback it gets into a shared list, and a frame stepper.
#include "TestFiles.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/RunState.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace coretest {

// The list lives as long as the program and is not emptied by TearDown, so lines from one test
// stay until the next SetUp.
inline std::vector<std::string>& journal() {
  static std::vector<std::string> lines;
  return lines;
}

// Records "<label>.<callback>" for each callback.
class Recorder : public eng::Component {
 public:
  std::string label = "?";
  static void describeFields(eng::FieldList<Recorder>& f) { f.add("label", &Recorder::label); }
  void onCreated() override { note("created"); }
  void onEnabled() override { note("enabled"); }
  void onDisabled() override { note("disabled"); }
  void onStart() override { note("start"); }
  void onUpdate() override { note("update"); }
  void onLateUpdate() override { note("late"); }
  void onPhysicsStep() override { note("physics"); }
  void onDestroyed() override { note("destroyed"); }
  void onMessage(std::string_view name) override { note("message:" + std::string(name)); }
  void note(const std::string& what) { journal().push_back(label + "." + what); }
};

class CoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    journal().clear();
    eng::resetRunState();
    root_ = testfiles::freshTestFolder("core");
    eng::log::setEchoToStderr(false);
    engine_ = std::make_unique<eng::Engine>(eng::Engine::Options{root_, true, 1});
    engine_->registry().add<Recorder>("Recorder");
  }
  void TearDown() override {
    // The engine goes first, while the folder it was given as its root still exists.
    engine_.reset();
    eng::resetRunState();
    std::filesystem::remove_all(root_);
    eng::log::setEchoToStderr(true);
  }
  void writeFile(const std::string& relative, const std::string& text) {
    testfiles::writeText(root_, relative, text);
  }
  void frames(int count, float dt = 1.0f / 60.0f) {
    for (int i = 0; i < count; ++i) engine_->runFrame(dt);
  }
  eng::Engine& engine() { return *engine_; }

  std::filesystem::path root_;
  std::unique_ptr<eng::Engine> engine_;
};

}  // namespace coretest
