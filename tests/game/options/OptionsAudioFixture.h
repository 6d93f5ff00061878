#pragma once
// A small game for the sound components: four clips of known lengths written as WAV files,
// a settings asset naming them, and three scenes (a menu and two races) that each carry a
// music object, as the game's scenes do; the game's own catalog and systems run them.
#include "TestFiles.h"
#include "game/GameFixture.h"

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/WavBytes.h"
#include "profile/Vexa_Settings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace optionstest {

constexpr int kClipRate = 8000;

class OptionsAudioTest : public gametest::GameRunTest {
 protected:
  void SetUp() override {
    GameRunTest::SetUp();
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
    for (const char* scene : {"scenes/menu.json", "scenes/a.json", "scenes/b.json"})
      write(scene, R"({"objects":[{"name":"Music","components":[
          {"type":"AudioSource","loop":true,"playOnAwake":false,"ignoreListenerPause":true,"volume":0.5},
          {"type":"Vexa_SoundtrackManager"}]}]})");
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
    testfiles::writeBytes(root_, relative, testwav::steadyClip(seconds, kClipRate));
  }
  std::shared_ptr<eng::AudioClip> clip(const std::string& name) { return engine_->assets().load<eng::AudioClip>(name); }

  std::filesystem::path root_;
};

}  // namespace optionstest
