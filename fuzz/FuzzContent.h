#pragma once
// What the content harnesses share: a content folder of their own (a project file, a build list
// of one scene, small templates, a sound and a mesh for fuzzed files to refer to), an engine on
// it with the engine's own components and systems, and the rule that a fuzzed file may fail
// only with a ContentError. The folder is in memory (/dev/shm) where there is one: every input
// is written to it, and on a disk file system rewriting a file flushes it to the disk.
#include "engine/audio/AudioSystem.h"
#include "engine/audio/RegisterAudioComponents.h"
#include "engine/core/ContentError.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RegisterPhysicsComponents.h"
#include "engine/render/RegisterRenderComponents.h"
#include "engine/ui/RegisterUiComponents.h"
#include "engine/ui/Toggle.h"

#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>

namespace fuzz {

// A component with a field of every kind the loader reads, so that fuzzed scenes reach each
// of the field readers, references and declared ranges included, and operations of every
// shape for controls to call.
enum class FuzzMode { Off, On, Auto };
inline std::span<const char* const> enumNames(FuzzMode) {
  static const char* const names[] = {"Off", "On", "Auto"};
  return names;
}

class FuzzFields : public eng::Component {
 public:
  bool flag = false;
  int count = 0;
  unsigned mask = 0;
  float speed = 0;
  double precise = 0;
  std::string text;
  glm::vec2 size2{0};
  glm::vec3 offset{0};
  glm::vec4 color{1};
  glm::quat turn{1, 0, 0, 0};
  FuzzMode mode = FuzzMode::Off;
  eng::Ref<eng::GameObject> target;
  eng::Ref<FuzzFields> partner;
  std::vector<float> values;
  std::vector<eng::Ref<eng::GameObject>> targets;
  std::shared_ptr<eng::Template> spawn;
  int level = 0;
  glm::vec3 extent{1};
  std::vector<float> weights;

  void Ping() { ++count; }
  void SetCount(int value) { count = value; }
  void SetSpeed(float value) { speed = value; }
  void OnToggle(eng::Toggle& sender) { flag = sender.isOn(); }

  static void describeFields(eng::FieldList<FuzzFields>& f) {
    f.add("flag", &FuzzFields::flag)
        .add("count", &FuzzFields::count)
        .add("mask", &FuzzFields::mask)
        .add("speed", &FuzzFields::speed)
        .add("precise", &FuzzFields::precise)
        .add("text", &FuzzFields::text)
        .add("size2", &FuzzFields::size2)
        .add("offset", &FuzzFields::offset)
        .add("color", &FuzzFields::color)
        .add("turn", &FuzzFields::turn)
        .add("mode", &FuzzFields::mode)
        .add("target", &FuzzFields::target)
        .add("partner", &FuzzFields::partner)
        .add("values", &FuzzFields::values)
        .add("targets", &FuzzFields::targets)
        .add("spawn", &FuzzFields::spawn)
        .add("level", &FuzzFields::level, eng::Range::between(0, 10))
        .add("extent", &FuzzFields::extent, eng::Range::above(0))
        .add("weights", &FuzzFields::weights, eng::Range::between(-1, 1));
  }
  static void registerWith(eng::ComponentRegistry& registry) {
    registry.add<FuzzFields>("FuzzFields");
    registry.addAction<FuzzFields>("FuzzFields", "Ping", &FuzzFields::Ping);
    registry.addAction<FuzzFields>("FuzzFields", "SetCount", &FuzzFields::SetCount);
    registry.addAction<FuzzFields>("FuzzFields", "SetSpeed", &FuzzFields::SetSpeed);
    registry.addAction<FuzzFields>("FuzzFields", "OnToggle", &FuzzFields::OnToggle);
  }
};

class Content {
 public:
  Content() {
    root_ = makeFolder();
    write("project.json", R"({"layers": {"8": "Vehicle", "9": "Track"}, "tags": ["Player"], "ignoreCollisions": [["Vehicle", "Track"]]})");
    write("build.json", R"({"scenes": [{"name": "Fuzz", "file": "scenes/Fuzz.json"}]})");
    write("scenes/Fuzz.json", R"({"objects": []})");
    write("templates/Cone.json", R"({"object": {"name": "Cone", "components": [{"type": "BoxCollider"}]}})");
    // Includes the fuzzed template of fuzz_template: a cycle through another file.
    write("templates/Relay.json", R"({"object": {"name": "Relay", "children": [{"template": "templates/Fuzz.json"}]}})");
    write("meshes/cube.obj", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n");
    static const unsigned char kBeep[] = {'R', 'I', 'F', 'F', 40, 0, 0, 0, 'W', 'A', 'V', 'E', 'f', 'm', 't', ' ', 16, 0, 0,
                                          0, 1, 0, 1, 0, 0x40, 0x1f, 0, 0, 0x80, 0x3e, 0, 0, 2, 0, 16, 0, 'd', 'a', 't', 'a',
                                          4, 0, 0, 0, 0, 1, 0, 2};
    write("sounds/beep.wav", std::string_view(reinterpret_cast<const char*>(kBeep), sizeof kBeep));
    eng::log::setEchoToStderr(false);
    engine_ = std::make_unique<eng::Engine>(eng::Engine::Options{root_, true, 1});
    FuzzFields::registerWith(engine_->registry());
    eng::registerUiComponents(engine_->registry());
    eng::registerRenderComponents(engine_->registry());
    eng::registerAudioComponents(engine_->registry());
    eng::registerPhysicsComponents(engine_->registry());
    physics_ = std::make_unique<eng::PhysicsWorld>(*engine_);
    audio_ = std::make_unique<eng::AudioSystem>(*engine_, eng::AudioSystem::Options{eng::AudioSystem::Output::None});
    engine_->loadProjectSettings();
  }
  ~Content() {
    engine_->scene().destroyEverything();
    audio_.reset();
    physics_.reset();
    engine_.reset();
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }

  void write(const std::string& relative, std::string_view bytes) const {
    std::filesystem::create_directories((root_ / relative).parent_path());
    std::ofstream(root_ / relative, std::ios::binary | std::ios::trunc).write(bytes.data(), std::streamsize(bytes.size()));
  }
  eng::Engine& engine() { return *engine_; }
  // DRIFT_FUZZ_VERBOSE=1 prints why an input was refused: to see how far a new seed gets.
  static bool verbose() {
    static const bool on = std::getenv("DRIFT_FUZZ_VERBOSE") != nullptr;
    return on;
  }

  // Loads a scene of the build list and plays two frames of it; a ContentError is the one
  // accepted way to refuse it. The asset cache is emptied so that the next input is read anew.
  void loadAndPlay(int buildIndex = 0) {
    try {
      engine_->loadSceneNow(buildIndex);
      engine_->runFrame(1.0f / 60.0f);
      engine_->runFrame(1.0f / 60.0f);
    } catch (const eng::ContentError& error) {
      if (verbose()) std::fprintf(stderr, "refused: %s\n", error.what());
    }
    engine_->scene().destroyAllLoaded();
    engine_->scene().freeDestroyed();
    engine_->assets().clearCache();
  }

 private:
  static std::filesystem::path makeFolder() {
    for (const std::filesystem::path& parent : {std::filesystem::path("/dev/shm"), std::filesystem::temp_directory_path()}) {
      std::string pattern = (parent / "drift-fuzz-XXXXXX").string();
      if (mkdtemp(pattern.data())) return pattern;
    }
    std::perror("no folder for the fuzz content");
    std::abort();
  }

  std::filesystem::path root_;
  std::unique_ptr<eng::Engine> engine_;
  std::unique_ptr<eng::PhysicsWorld> physics_;
  std::unique_ptr<eng::AudioSystem> audio_;
};

inline Content& content() {
  static Content instance;
  return instance;
}

inline std::string_view text(const std::uint8_t* data, std::size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

}  // namespace fuzz
