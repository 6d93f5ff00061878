#pragma once
// An engine with an audio system for audio tests, a generator of tone clips, and a frame stepper.
#include "TestFiles.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/RegisterAudioComponents.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/RunState.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <numbers>

namespace audiotest {

// A sine of `hz` lasting `seconds`, starting at `phase` radians.
inline std::shared_ptr<eng::AudioClip> tone(float seconds, float hz = 440.0f, int rate = 48000, float amplitude = 0.5f,
                                            double phase = 0.0) {
  std::size_t frames = std::size_t(std::lround(seconds * float(rate)));
  std::vector<std::int16_t> samples(frames);
  for (std::size_t i = 0; i < frames; ++i)
    samples[i] =
        std::int16_t(std::lround(32767.0 * amplitude * std::sin(2.0 * std::numbers::pi * hz * double(i) / rate + phase)));
  return eng::AudioClip::fromSamples("tone", rate, 1, std::move(samples));
}

class AudioTest : public ::testing::Test {
 protected:
  void startEngine(eng::AudioSystem::Output output) {
    // CTest sets it; this lets the program run on its own too, on machines without a sound card.
    ::setenv("ALSOFT_DRIVERS", "null", 0);
    eng::log::setEchoToStderr(false);
    eng::resetRunState();
    root_ = testfiles::freshTestFolder("audio");
    engine_ = std::make_unique<eng::Engine>(eng::Engine::Options{root_, true, 1});
    eng::registerAudioComponents(engine_->registry());
    sink_ = eng::log::addSink([this](eng::log::Level level, std::string_view line) {
      if (level == eng::log::Level::Error) errors_.emplace_back(line);
    });
    audio_ = std::make_unique<eng::AudioSystem>(*engine_, eng::AudioSystem::Options{output});
    if (output != eng::AudioSystem::Output::None) {
      ASSERT_NE(audio_->device(), nullptr) << "ALSOFT_DRIVERS=null should give a device";
    }
  }
  void TearDown() override {
    audio_.reset();
    engine_.reset();
    eng::log::removeSink(sink_);
    // Every OpenAL call is checked; a test that made OpenAL complain did something wrong.
    for (auto& line : errors_) ADD_FAILURE() << "logged: " << line;
    eng::resetRunState();
    std::filesystem::remove_all(root_);
    eng::log::setEchoToStderr(true);
  }
  void frames(int count, float dt = 1.0f / 60.0f) {
    for (int i = 0; i < count; ++i) engine_->runFrame(dt);
  }
  eng::AudioSource& sourceOn(const std::string& name, std::shared_ptr<eng::AudioClip> clip, bool playOnAwake = false) {
    auto& object = engine_->scene().createObject(name);
    auto& source = object.addComponent<eng::AudioSource>();
    source.setPlayOnAwake(playOnAwake);
    source.setClip(std::move(clip));
    return source;
  }
  eng::GameObject& camera(glm::vec3 position = glm::vec3(0.0f)) {
    auto& object = engine_->scene().createObject("Main Camera");
    object.tag = "MainCamera";
    object.setPosition(position);
    return object;
  }
  eng::Engine& engine() { return *engine_; }

  std::filesystem::path root_;
  std::unique_ptr<eng::Engine> engine_;
  std::unique_ptr<eng::AudioSystem> audio_;
  std::vector<std::string> errors_;
  int sink_ = 0;
};

}  // namespace audiotest
