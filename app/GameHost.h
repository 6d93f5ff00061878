#pragma once
// Runs the game: opens the profile, builds the engine with every system and component type,
// loads the first scene and drives the frame loop, windowed or headless.
#include "app/ScriptRunner.h"
#include "app/TelemetryFiles.h"

#include <glm/vec2.hpp>

#include <memory>
#include <optional>
#include <string>

namespace eng {
class Engine;
class MemoryPrefsStore;
class SqlitePrefsStore;
}  // namespace eng

namespace veh {
class InputPlayback;
class InputRecorder;
struct InputRecording;
}  // namespace veh

namespace drift {

class GameSystems;

struct HostOptions {
  bool headless = false;
  std::string profileDir;
  int scene = 0;
  std::optional<double> seconds;  // game time
  bool autopilot = false;
  bool mobileControls = false;
  std::string script;
  std::string screenshot;
  // The window's size, and a headless run's screen: pictures of a 4:3 or other screen.
  std::optional<glm::ivec2> windowSize;
  TelemetryFiles telemetry;
  std::string assetsRoot;
  float frameTime = 1.0f / 60.0f;  // headless
  std::uint64_t seed = 0x5eed;
  std::string recordInputs;  // file the run's inputs are recorded into
  std::string playInputs;    // recorded inputs to play back (headless)
};

class GameHost {
 public:
  explicit GameHost(HostOptions options);
  ~GameHost();
  // The process exit code.
  int run();

 private:
  bool setUp();
  bool openWindow();
  bool requiredAssetsLoad();
  bool templatesOfListsBuild();
  void runLoop();
  bool shouldStop() const;
  float nextFrameTime();
  ScriptActions scriptActions();
  std::string takeScreenshot(const std::string& file);
  void writeTelemetry();
  bool wantsRendering() const;
  bool openStore(std::string& notice);
  void startRecording();
  bool saveRecording();
  void startPlayback();
  void runPlayback();
  void doRecordedAction(const std::string& action, const ScriptActions& actions);
  int playbackVerdict();

  HostOptions options_;
  std::unique_ptr<eng::SqlitePrefsStore> store_;
  std::unique_ptr<eng::Engine> engine_;
  std::unique_ptr<GameSystems> systems_;
  std::optional<ScriptRunner> script_;
  std::unique_ptr<veh::InputRecording> playing_;
  std::unique_ptr<eng::MemoryPrefsStore> replayPrefs_;  // a playback never touches a profile
  std::unique_ptr<veh::InputPlayback> playback_;
  std::unique_ptr<veh::InputRecorder> recorder_;
  int exitCode_ = 0;
  std::uint64_t lastTicks_ = 0;
};

}  // namespace drift
