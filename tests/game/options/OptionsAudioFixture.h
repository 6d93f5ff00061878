/*
 * Runs a real engine with no sound output over a temporary content folder, so tests can step
 * playback frame by frame and read exact positions and volumes. SetUp writes the content first,
 * then builds the engine, registers the component types, loads the project settings and attaches
 * the audio system last. No scene is entered here: a test loads one itself or adds objects to the
 * engine's scene, then moves time on with frames.
 */
#pragma once
// A small game for the sound components: four clips of known lengths written as WAV files,
// a settings asset naming them, and three scenes (a menu and two races) that each carry a
// music object, as the game's scenes do.
#include "TestFiles.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/RegisterAudioComponents.h"
#include "engine/audio/WavBytes.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "options/RegisterOptionsAudio.h"
#include "profile/Vexa_Settings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace optionstest {

constexpr int kClipRate = 8000;

class OptionsAudioTest : public ::testing::Test {
 protected:
  void SetUp() override {
    eng::log::setEchoToStderr(false);
    root_ = testfiles::freshTestFolder("options-audio");
    writeClip("sounds/menu.wav", 3.0f);
    writeClip("sounds/race.wav", 2.0f);
    writeClip("sounds/crash.wav", 2.5f);
    writeClip("sounds/slide.wav", 0.5f);
    write("data/Settings.json", R"({"type":"Vexa_Settings","mainMenuSoundtrack":"sounds/menu.wav",
        "gameplaySoundtrack":"sounds/race.wav","crashedAudioClips":["sounds/crash.wav"],
        "labelSlideAudioClip":"sounds/slide.wav"})");
    write("project.json", "{}");
    write("build.json", R"({"scenes":[{"name":"Menu","kind":"menu","file":"scenes/menu.json"},
        {"name":"RaceA","kind":"drift","file":"scenes/a.json"},{"name":"RaceB","kind":"drift","file":"scenes/b.json"}]})");
    // One text serves the three scenes, so each race brings its own manager and a test can see
    // what happens when a second one arrives.
    for (const char* scene : {"scenes/menu.json", "scenes/a.json", "scenes/b.json"})
      write(scene, R"({"objects":[{"name":"Music","components":[
          {"type":"AudioSource","loop":true,"playOnAwake":false,"ignoreListenerPause":true,"volume":0.5},
          {"type":"Vexa_SoundtrackManager"}]}]})");
    engine_ = std::make_unique<eng::Engine>(eng::Engine::Options{root_, true, 7});
    eng::registerAudioComponents(engine_->registry());
    registerOptionsAudioComponents(engine_->registry());
    engine_->loadProjectSettings();
    audio_ = std::make_unique<eng::AudioSystem>(*engine_, eng::AudioSystem::Options{eng::AudioSystem::Output::None});
  }
  void TearDown() override {
    // The audio system was built on a reference to the engine, so it has to go first.
    audio_.reset();
    engine_.reset();
    // The listener's state is static and would carry a pause or a volume into the next test.
    eng::AudioListener::resetToDefaults();
    std::filesystem::remove_all(root_);
    eng::log::setEchoToStderr(true);
  }

  void write(const std::string& relative, const std::string& text) {
    testfiles::writeText(root_, relative, text);
  }
  void writeClip(const std::string& relative, float seconds) {
    testfiles::writeBytes(root_, relative, testwav::steadyClip(seconds, kClipRate));
  }
  // At the default step 30 frames make half a second, which the position checks count on.
  void frames(int count, float dt = 1.0f / 60.0f) {
    for (int i = 0; i < count; ++i) engine_->runFrame(dt);
  }
  // Tests compare the result with a source's clip by pointer, so loading a name twice has to give
  // the same object.
  std::shared_ptr<eng::AudioClip> clip(const std::string& name) { return engine_->assets().load<eng::AudioClip>(name); }
  eng::Engine& engine() { return *engine_; }

  std::filesystem::path root_;
  std::unique_ptr<eng::Engine> engine_;
  std::unique_ptr<eng::AudioSystem> audio_;
};

}  // namespace optionstest
