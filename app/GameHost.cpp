#include "app/GameHost.h"

#include "app/ComponentCatalog.h"
#include "app/Profile.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/RunState.h"
#include "app/GameSystems.h"
#include "app/PlayerNotices.h"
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
#include "vehicle/Autopilot.h"
#include "vehicle/MobileControllerSettings.h"

#include <SDL2/SDL.h>
#include <fmt/format.h>

#include <cstdio>

namespace drift {

GameHost::GameHost(HostOptions options) : options_(std::move(options)) {}

GameHost::~GameHost() {
  systems_.reset();
  engine_.reset();
  eng::resetRunState();  // the next run in this process starts as the first did
  store_.reset();
  eng::log::closeFile();
}

bool GameHost::wantsRendering() const { return !options_.headless || !options_.screenshot.empty(); }

bool GameHost::setUp() {
  eng::resetRunState();
  std::string profileNotice;
  store_ = openProfile(options_.profileDir, profileNotice);
  if (!store_) return false;
  eng::setActivePrefs(store_.get());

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

  // A headless run has no window unless it must draw a screenshot.
  systems_ = std::make_unique<GameSystems>(*engine_, options_.headless);
  if (wantsRendering() && !openWindow()) return false;
  // The player learns on the first screen that their progress was reset, not only the log.
  if (!profileNotice.empty()) systems_->notices().add(profileNotice);

  if (!options_.script.empty()) script_ = ScriptRunner::fromFile(options_.script);
  // A script goes on past a race's finish to look at the results; only a plain headless race ends there.
  HeadlessRaceReport::endRunAfterFinish = !script_;
  HeadlessRaceReport::endFreeRide = !script_ && !options_.seconds;
  // Nobody presses a mission's START in a headless run without a script.
  MissionBriefing::startByItself = options_.headless && !script_;
  engine_->loadSceneNow(options_.scene);
  return true;
}

// The game reads the four data assets without checking them, so a run without one stops here
// with the reason (already logged with the file and place) instead of crashing later.
bool GameHost::requiredAssetsLoad() {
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
      if (!source) throw eng::ContentError(what, "", "names no template");
      engine_->checkTemplate(*source);
      return true;
    } catch (const eng::ContentError& e) {
      eng::log::errorf("{}: {}", what, e.what());
      std::fprintf(stderr, "drift: %s cannot be built: %s\n", what.c_str(), e.what());
      return false;
    }
  };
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
  if (systems_->openWindow(options_.headless, error)) return true;
  std::fprintf(stderr, "drift: cannot draw: %s\n", error.c_str());
  return false;
}

float GameHost::nextFrameTime() {
  if (options_.headless) return options_.frameTime;
  std::uint64_t now = SDL_GetPerformanceCounter();
  float dt = lastTicks_ ? float(double(now - lastTicks_) / double(SDL_GetPerformanceFrequency())) : 1.0f / 60.0f;
  lastTicks_ = now;
  return dt;
}

bool GameHost::shouldStop() const {
  if (engine_->quitRequested()) return true;
  if (options_.seconds && engine_->time().time() >= *options_.seconds - 1e-9) return true;
  if (script_ && (script_->failed() || (script_->finished() && options_.headless && !options_.seconds))) return true;
  return false;
}

std::string GameHost::takeScreenshot(const std::string& file) {
  if (!systems_->renderer() && !openWindow()) return "no renderer could be opened";
  if (!systems_->renderer()->renderScreenshot(file)) return "the frame could not be drawn or written (see the log)";
  return "";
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
  actions.screenshot = [this](const std::string& file) { return takeScreenshot(file); };
  actions.quit = [this] { engine_->requestQuit(); };
  return actions;
}

void GameHost::runLoop() {
  ScriptActions actions = scriptActions();
  while (!shouldStop()) {
    float dt = nextFrameTime();
    if (systems_->pump()) systems_->pump()->pump(engine_->input());
    if (script_) {
      script_->tick(dt, actions);
      if (script_->failed()) break;
    }
    engine_->runFrame(dt);
  }
}

int GameHost::run() {
  try {
    if (!setUp()) return 1;
    runLoop();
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
    if (!options_.screenshot.empty()) {
      if (auto error = takeScreenshot(options_.screenshot); !error.empty()) {
        std::fprintf(stderr, "drift: screenshot %s: %s\n", options_.screenshot.c_str(), error.c_str());
        exitCode_ = 1;
      }
    }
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
