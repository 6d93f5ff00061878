#include "app/GameHost.h"

#include "app/ComponentCatalog.h"
#include "app/Profile.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/RunState.h"
#include "app/GameSystems.h"
#include "app/PlayerNotices.h"
#include "app/RunRecording.h"
#include "engine/prefs/SqlitePrefsStore.h"
#include "engine/render/Renderer.h"
#include "engine/render/SdlEventPump.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiSystem.h"
#include "missions/MissionBriefing.h"
#include "options/Vexa_OptionsManager.h"
#include "profile/DataAsset.h"
#include "profile/Vexa_Ads.h"
#include "profile/Vexa_PlayerCars.h"
#include "profile/Vexa_SelectableWheels.h"
#include "profile/Vexa_Settings.h"
#include "race/HeadlessRaceReport.h"
#include "race/RaceGhost.h"
#include "vehicle/Autopilot.h"
#include "vehicle/InputPlayback.h"
#include "vehicle/InputRecorder.h"
#include "vehicle/MobileControllerSettings.h"

#include <SDL2/SDL.h>
#include <fmt/format.h>

#include <cstdio>

namespace drift {

GameHost::GameHost(HostOptions options) : options_(std::move(options)) {}

GameHost::~GameHost() {
  playback_.reset();
  recorder_.reset();
  systems_.reset();
  engine_.reset();
  veh::InputRecorder::runSwitches = nullptr;
  eng::resetRunState();  // the next run in this process starts as the first did
  store_.reset();
  eng::log::closeFile();
}

// A script that takes screenshots draws from its first frame on, or the smoke and road marks
// of a headless run (skipped while nothing draws) would be missing from its pictures.
bool GameHost::wantsRendering() const {
  return !options_.headless || !options_.screenshot.empty() || (script_ && script_->takesScreenshots());
}

// A playback starts from the stored values its recording began with, in memory: replaying
// a race must not pay its coins into the player's wallet again.
bool GameHost::openStore(std::string& notice) {
  // store_ stays empty on this path, which is why run tests it before asking for failed writes.
  if (playing_) {
    replayPrefs_ = std::make_unique<eng::MemoryPrefsStore>();
    replayPrefs_->writeAll(playing_->profile);
    eng::setActivePrefs(replayPrefs_.get());
    return true;
  }
  store_ = openProfile(options_.profileDir, notice);
  if (!store_) return false;
  eng::setActivePrefs(store_.get());
  return true;
}

namespace {
const char* onOff(bool on) { return on ? "on" : "off"; }
}  // namespace

bool GameHost::setUp() {
  eng::resetRunState();
  if (!options_.playInputs.empty()) {
    playing_ = std::make_unique<veh::InputRecording>(loadPlayableRecording(options_.playInputs, options_.assetsRoot));
    options_.scene = playing_->sceneIndex;
    options_.headless = true;
    options_.autopilot = playing_->setting("autopilot") == "on";
    options_.mobileControls = playing_->setting("mobile controls") == "on";
  }
  std::string profileNotice;
  if (!openStore(profileNotice)) return false;
  // A playback never reads or keeps a ghost: it leaves the player's profile alone.
  if (!playing_) RaceGhost::profileFolder = options_.profileDir;

  eng::Engine::Options engineOptions;
  engineOptions.assetsRoot = options_.assetsRoot;
  engineOptions.headless = options_.headless;
  engineOptions.seed = options_.seed;
  engine_ = std::make_unique<eng::Engine>(engineOptions);
  registerAllComponents(engine_->registry());
  veh::Autopilot::setGlobalEnabled(options_.autopilot);
  veh::MobileControllerSettings::setMobileControlsEnabled(options_.mobileControls);
  // The kind of on-screen controls the player chose in an earlier run.
  Vexa_OptionsManager::applyStoredControllerType();
  engine_->loadProjectSettings();
  if (!requiredAssetsLoad()) return false;
  // A window's event pump reports its own size; a headless run lays its UI out for this one.
  if (options_.windowSize) engine_->input().setScreenSize(*options_.windowSize);

  if (!options_.script.empty()) script_ = ScriptRunner::fromFile(options_.script);
  // A headless run has no window unless it must draw a screenshot.
  systems_ = std::make_unique<GameSystems>(*engine_, options_.headless);
  if (wantsRendering() && !openWindow()) return false;
  // The player learns on the first screen that their progress was reset, not only the log.
  if (!profileNotice.empty()) systems_->notices().add(profileNotice);

  // A script goes on past a race's finish to look at the results; only a plain headless race ends there.
  HeadlessRaceReport::endRunAfterFinish = !script_;
  HeadlessRaceReport::endFreeRide = !script_ && !options_.seconds;
  // Nobody presses a mission's START in a headless run without a script.
  MissionBriefing::startByItself = options_.headless && !script_;
  veh::InputRecorder::runSwitches = [] {
    return std::vector<std::pair<std::string, std::string>>{
        {"race ends the run", onOff(HeadlessRaceReport::endRunAfterFinish)},
        {"free ride ends the run", onOff(HeadlessRaceReport::endFreeRide)},
        {"mission starts by itself", onOff(MissionBriefing::startByItself)},
    };
  };
  if (playing_) startPlayback();
  if (!options_.recordInputs.empty()) startRecording();
  engine_->loadSceneNow(options_.scene);
  return true;
}

namespace {

// Where the car was (for a person reading it) and the checksum a playback compares.
std::string poseLine(int second, const std::optional<veh::RecordedPose>& pose, std::uint64_t sum) {
  std::string at = pose ? fmt::format("at {:.2f} {:.2f} {:.2f}", pose->position.x, pose->position.y, pose->position.z)
                        : std::string("no car");
  // The checksum is padded to 16 hex digits, so 255 prints as 00000000000000ff. Positions are
  // rounded to two decimals, so two lines can show the same place and still differ in checksum.
  return fmt::format("pose: second {} {} checksum {:016x}", second, at, sum);
}
}  // namespace

// The run's own switches go into the recording, so that its playback is set up the same way.
void GameHost::startRecording() {
  recorder_ = std::make_unique<veh::InputRecorder>(*engine_, options_.scene);
  recorder_->onSecond = [](int second, const std::optional<veh::RecordedPose>& pose, std::uint64_t sum) {
    std::printf("%s\n", poseLine(second, pose, sum).c_str());
  };
}

bool GameHost::saveRecording() {
  try {
    const veh::InputRecording& done = recorder_->finish(runResult(*engine_));
    done.save(options_.recordInputs);
    std::printf("inputs recorded: %s (%zu frames, %.1f s) | %s\n", options_.recordInputs.c_str(), done.frames.size(),
                done.duration(), done.result.c_str());
    std::fflush(stdout);
    return true;
  } catch (const veh::InputRecordingError& e) {
    std::fprintf(stderr, "drift: %s\n", e.what());
    return false;
  }
}

void GameHost::startPlayback() {
  HeadlessRaceReport::endRunAfterFinish = playing_->setting("race ends the run") == "on";
  HeadlessRaceReport::endFreeRide = playing_->setting("free ride ends the run") == "on";
  MissionBriefing::startByItself = playing_->setting("mission starts by itself") == "on";
  int width = 0, height = 0;
  // Both numbers must be read and be positive: "1280 720" sets that size, while "1280" alone
  // matches one number and leaves the size as it was.
  if (std::sscanf(playing_->setting("screen").c_str(), "%d %d", &width, &height) == 2 && width > 0 && height > 0)
    engine_->input().setScreenSize({width, height});
  playback_ = std::make_unique<veh::InputPlayback>(*engine_, *playing_);
  playback_->prepareEngine();
  playback_->onSecond = [this](int second, const std::optional<veh::RecordedPose>& pose, std::uint64_t sum,
                               bool matches) {
    auto recorded = playback_->recordedChecksum(second);
    // A matching second gets no note. Otherwise the line shows the recorded checksum, or says that
    // the recording has none for that second.
    std::string note = matches ? ""
                       : recorded ? fmt::format(" (recorded {:016x})", *recorded)
                                  : std::string(" (not in the recording)");
    std::printf("%s%s\n", poseLine(second, pose, sum).c_str(), note.c_str());
  };
}

// A recorded script command: its words separated by tabs, as startRecording's actions wrote them.
void GameHost::doRecordedAction(const std::string& action, const ScriptActions& actions) {
  std::vector<std::string> words;
  std::size_t start = 0;
  // Splits at each tab: "click", a path, "10" and "20" joined by tabs give four words. Even an
  // empty action yields one empty word, so words[0] below exists.
  while (true) {
    std::size_t tab = action.find('\t', start);
    words.push_back(action.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
    if (tab == std::string::npos) break;
    start = tab + 1;
  }
  std::string error;
  if (words[0] == "click" && words.size() == 4) {
    float x = std::strtof(words[2].c_str(), nullptr), y = std::strtof(words[3].c_str(), nullptr);
    error = actions.click(words[1], glm::vec2(x, y));
  } else if (words[0] == "autopilot" && words.size() == 2) {
    error = actions.autopilot(words[1] == "on");
  } else {
    error = "unknown command";
  }
  // A failed action is reported but does not stop the playback; the exit code comes from the poses
  // and the result.
  if (!error.empty())
    std::fprintf(stderr, "drift: %s: the recorded \"%s\" did not do as it did when recorded: %s\n",
                 options_.playInputs.c_str(), words[0].c_str(), error.c_str());
}

void GameHost::runPlayback() {
  ScriptActions actions = scriptActions();
  // shouldStop is not asked here, so --seconds does not shorten a playback: it ends with the
  // recording or on a quit request.
  while (!playback_->done() && !engine_->quitRequested()) {
    const veh::RecordedInputFrame& frame = playback_->beginFrame();
    // Actions are carried out before the frame runs, as runLoop ticks the script before runFrame,
    // and the frame gets the recorded dt instead of a measured one.
    for (auto& action : frame.actions) doRecordedAction(action, actions);
    engine_->runFrame(frame.dt);
    playback_->endFrame();
  }
  std::fflush(stdout);
}

// Exit code of a playback: 0 only when every second's pose and the result are as recorded.
int GameHost::playbackVerdict() {
  const std::string& file = options_.playInputs;
  std::string result = runResult(*engine_);
  int recordedSeconds = int(playing_->secondChecksums.size());
  // The checks go from the most precise to the broadest, and the first mismatch decides: a
  // differing second, then the number of seconds, then the result text.
  if (auto second = playback_->firstDifferingSecond()) {
    auto recorded = playback_->recordedChecksum(*second);
    std::fprintf(stderr,
                 "drift: %s: the car's pose differs from the recording from second %d on (recorded %s, played %016llx)\n",
                 file.c_str(), *second, recorded ? fmt::format("{:016x}", *recorded).c_str() : "nothing",
                 static_cast<unsigned long long>(playback_->playedChecksum(*second)));
    return 1;
  }
  // Catches a playback that matched as far as it went: if 8 seconds were recorded and a quit came
  // after 5, no second differs but the counts do.
  if (playback_->checkedSeconds() != recordedSeconds) {
    std::fprintf(stderr, "drift: %s: the playback ended after %d seconds, the recording after %d\n", file.c_str(),
                 playback_->checkedSeconds(), recordedSeconds);
    return 1;
  }
  // Equal poses are not enough: the run must also end with the same result text that saveRecording
  // stored.
  if (result != playing_->result) {
    std::fprintf(stderr, "drift: %s: the run ended with \"%s\", the recording with \"%s\"\n", file.c_str(),
                 result.c_str(), playing_->result.c_str());
    return 1;
  }
  std::printf("replay: %s played as recorded: %zu frames, %d seconds of matching poses | %s\n", file.c_str(),
              playing_->frames.size(), recordedSeconds, result.c_str());
  return 0;
}

// The game reads the four data assets without checking them, so a run without one stops here
// with the reason (already logged with the file and place) instead of crashing later.
bool GameHost::requiredAssetsLoad() {
  // Evaluation stops at the first asset that is missing, so the ones after it are not asked for in
  // that run.
  bool ok = Vexa_Settings::Instance() && Vexa_PlayerCars::Instance() && Vexa_SelectableWheels::Instance() &&
            Vexa_Ads::Instance();
  if (!ok) {
    std::fprintf(stderr, "drift: the game's data assets in %s/data are missing or damaged (see above)\n",
                 options_.assetsRoot.c_str());
    return false;
  }
  return templatesOfListsBuild();
}

// Every car and wheel the garage can show is built once at start, so a broken template stops
// the game with its reason instead of giving a race without a car.
bool GameHost::templatesOfListsBuild() {
  auto check = [this](const std::shared_ptr<eng::Template>& source, const std::string& what) {
    try {
      // A missing template is thrown as a ContentError so that it is logged and printed by the
      // same handler as one that fails to build.
      if (!source) throw eng::ContentError(what, "", "names no template");
      engine_->checkTemplate(*source);
      return true;
    } catch (const eng::ContentError& e) {
      eng::log::errorf("{}: {}", what, e.what());
      std::fprintf(stderr, "drift: %s cannot be built: %s\n", what.c_str(), e.what());
      return false;
    }
  };
  // Instance() is used without a test because requiredAssetsLoad calls this only after finding
  // every asset. The first bad entry ends the check, and its message carries the zero-based index:
  // the third car is /playerCars/2.
  const auto& cars = Vexa_PlayerCars::Instance()->playerCars;
  for (std::size_t i = 0; i < cars.size(); ++i)
    if (!check(cars[i].car, fmt::format("{} at /playerCars/{}", dataAssetFile("PlayerCars"), i))) return false;
  const auto& wheels = Vexa_SelectableWheels::Instance()->wheels;
  for (std::size_t i = 0; i < wheels.size(); ++i)
    if (!check(wheels[i].wheel, fmt::format("{} at /wheels/{}", dataAssetFile("SelectableWheels"), i))) return false;
  return true;
}

// A window (hidden when headless: only screenshot frames are drawn) and the renderer in it.
bool GameHost::openWindow() {
  std::string error;
  if (systems_->openWindow(options_.headless, error, options_.windowSize)) return true;
  std::fprintf(stderr, "drift: cannot draw: %s\n", error.c_str());
  return false;
}

float GameHost::nextFrameTime() {
  // Headless frames have a fixed length whatever the real time they take, so game time does not
  // depend on the machine's speed.
  if (options_.headless) return options_.frameTime;
  std::uint64_t now = SDL_GetPerformanceCounter();
  // The counters are subtracted as integers before the division, which keeps the precision of a
  // large counter: 2,000,000 ticks at 100,000,000 per second give 0.02 s. The first frame has no
  // earlier tick to measure from and counts as 1/60 s.
  float dt = lastTicks_ ? float(double(now - lastTicks_) / double(SDL_GetPerformanceFrequency())) : 1.0f / 60.0f;
  lastTicks_ = now;
  return dt;
}

bool GameHost::shouldStop() const {
  if (engine_->quitRequested()) return true;
  // The small tolerance keeps a time that rounding left just below the limit from costing one more
  // frame.
  if (options_.seconds && engine_->time().time() >= *options_.seconds - 1e-9) return true;
  // A failed script ends any run. A finished one ends only a headless run without --seconds; a
  // window stays open for the player, and a time limit is run to its end.
  if (script_ && (script_->failed() || (script_->finished() && options_.headless && !options_.seconds))) return true;
  return false;
}

// Returns the reason for a failure and an empty string on success, the same convention as the
// script actions that call it.
std::string GameHost::takeScreenshot(const std::string& file) {
  if (!systems_->renderer() && !openWindow()) return "no renderer could be opened";
  if (!systems_->renderer()->renderScreenshot(file)) return "the frame could not be drawn or written (see the log)";
  // What the picture holds, for a test to check beside the image.
  const eng::Renderer::Stats& drawn = systems_->renderer()->stats();
  eng::log::infof("screenshot {}: {} draw calls, {} smoke particles, {} road-mark segments", file, drawn.drawCalls,
                  drawn.particles, drawn.decalSegments);
  return "";
}

void GameHost::writeTelemetry() {
  if (!options_.telemetry.wanted()) return;
  std::string errors;
  // The window is offered as a function, so it is opened only if writing the files calls for it. A
  // failure sets the exit code but lets run continue with the screenshot.
  if (!writeTelemetryFiles(options_.telemetry, *systems_, [this] { return openWindow(); }, errors)) {
    std::fprintf(stderr, "drift: %s\n", errors.c_str());
    exitCode_ = 1;
  }
}

ScriptActions GameHost::scriptActions() {
  ScriptActions actions;
  actions.setKey = [this](const std::string& key, bool down) { engine_->input().setKey(key, down); };
  actions.setAxis = [this](const std::string& axis, float value) { engine_->input().setAxis(axis, value); };
  actions.readActive = [this](const std::string& path, bool& active) -> std::string {
    eng::GameObject* object = engine_->scene().find(path);
    if (!object) return "no object \"" + path + "\"";
    active = object->activeInHierarchy();
    return "";
  };
  actions.readLabel = [this](const std::string& path, std::string& text) -> std::string {
    if (!engine_->scene().find(path)) return "no object \"" + path + "\"";
    if (!systems_->ui().labelText(path, text)) return "no label at \"" + path + "\"";
    return "";
  };
  actions.readValue = [this](const std::string& path, std::string& value) -> std::string {
    eng::GameObject* object = engine_->scene().find(path);
    if (!object) return "no object \"" + path + "\"";
    if (auto* toggle = object->getComponent<eng::Toggle>()) {
      value = toggle->isOn() ? "true" : "false";
    } else if (auto* slider = object->getComponent<eng::Slider>()) {
      value = fmt::format("{}", slider->value());
    } else {
      return "no toggle or slider at \"" + path + "\"";
    }
    return "";
  };
  actions.click = [this](const std::string& path, glm::vec2 at) -> std::string {
    auto result = systems_->ui().click(path, at);
    return result == eng::UiClickResult::Clicked ? "" : eng::describe(result);
  };
  actions.autopilot = [](bool on) -> std::string {
    veh::Autopilot::setGlobalEnabled(on);
    return "";
  };
  // Every recording under way keeps the commands: the run's own and a ghost's.
  actions.click = [click = actions.click](const std::string& path, glm::vec2 at) {
    veh::InputRecorder::noteActionForAll(fmt::format("click\t{}\t{}\t{}", path, at.x, at.y));
    return click(path, at);
  };
  actions.autopilot = [autopilot = actions.autopilot](bool on) {
    veh::InputRecorder::noteActionForAll(fmt::format("autopilot\t{}", onOff(on)));
    return autopilot(on);
  };
  actions.screenshot = [this](const std::string& file) { return takeScreenshot(file); };
  actions.quit = [this] { engine_->requestQuit(); };
  return actions;
}

void GameHost::runLoop() {
  if (playback_) return runPlayback();
  ScriptActions actions = scriptActions();
  while (!shouldStop()) {
    float dt = nextFrameTime();
    // Without a window there is no pump. Window events go in before the script's tick, so the
    // script acts after them within a frame.
    if (systems_->pump()) systems_->pump()->pump(engine_->input());
    if (script_) {
      script_->tick(dt, actions);
      // Leaves before runFrame, so the game is not advanced past the point where the script
      // failed.
      if (script_->failed()) break;
    }
    engine_->runFrame(dt);
  }
}

int GameHost::run() {
  // A failure reported by return value sets exitCode_ and lets the later steps run, so one run can
  // report several problems. A ContentError or runtime_error skips the remaining steps and returns
  // 1.
  try {
    if (!setUp()) return 1;
    runLoop();
    if (recorder_ && !saveRecording()) exitCode_ = 1;
    if (playback_) exitCode_ = playbackVerdict();
    if (script_ && script_->failed()) {
      std::fprintf(stderr, "drift: %s\n", script_->failure().c_str());
      exitCode_ = 1;
    }
    if (store_ && store_->failedWrites() > 0) {
      // The player was told in the window; a test or a script must not take the run for a success.
      std::fprintf(stderr, "drift: progress could not be saved (%d refused writes): %s\n", store_->failedWrites(),
                   store_->lastFailure().c_str());
      exitCode_ = 1;
    }
    writeTelemetry();
    // Taken after the loop, so it shows the state the last frame left.
    if (!options_.screenshot.empty()) {
      if (auto error = takeScreenshot(options_.screenshot); !error.empty()) {
        std::fprintf(stderr, "drift: screenshot %s: %s\n", options_.screenshot.c_str(), error.c_str());
        exitCode_ = 1;
      }
    }
    // Covers a script's screenshots as well as the final one, and has to finish before the exit
    // code is returned. There is no renderer if nothing was drawn.
    if (systems_->renderer() && !systems_->renderer()->waitForScreenshots()) {
      std::fprintf(stderr, "drift: a screenshot could not be written (see the log)\n");
      exitCode_ = 1;
    }
  } catch (const eng::ContentError& e) {
    std::fprintf(stderr, "drift: bad content: %s\n", e.what());
    return 1;
  } catch (const std::runtime_error& e) {
    std::fprintf(stderr, "drift: %s\n", e.what());
    return 1;
  }
  return exitCode_;
}

}  // namespace drift
