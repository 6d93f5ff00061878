#pragma once
// Sound for one run of the engine: opens the output, moves the listener to the main camera
// and lets every source follow its object and advance its clock once a frame, after all
// updates. Without a device (headless runs, or none available) it does the same work and
// is merely silent.
//
//   eng::AudioSystem audio(engine, {headless ? eng::AudioSystem::Output::None
//                                            : eng::AudioSystem::Output::Default});
//
// The system adds itself to the engine and removes itself when destroyed; destroy it before
// the engine.
#include "engine/audio/AudioDevice.h"
#include "engine/core/EngineSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

#include <memory>

namespace eng {

class Engine;

class AudioSystem : public EngineSystem {
 public:
  enum class Output {
    Default,   // the system's output, or silence when none opens
    Loopback,  // rendered on request through device()->renderSamples (tests)
    None,      // no device at all
  };
  struct Options {
    Output output = Output::Default;
    int loopbackSampleRate = 48000;
  };

  static constexpr const char* kListenerTag = "MainCamera";

  AudioSystem(Engine& engine, Options options);
  AudioSystem(const AudioSystem&) = delete;
  AudioSystem& operator=(const AudioSystem&) = delete;
  ~AudioSystem() override;

  // The open output, or null when silent.
  AudioDevice* device() const { return device_.get(); }

  void afterLateUpdate() override;
  void sceneLoaded() override;

 private:
  void openOutput(const Options& options);
  void followListener(float gameSeconds);
  GameObject* findListenerObject();

  Engine& engine_;
  std::unique_ptr<AudioDevice> device_;
  Ref<GameObject> listenerObject_;
  bool hasListenerPosition_ = false;
};

}  // namespace eng
