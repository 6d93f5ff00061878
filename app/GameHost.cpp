#include "app/GameHost.h"

#include "app/ComponentCatalog.h"
#include "app/Profile.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/prefs/SqlitePrefsStore.h"
#include "engine/render/SdlEventPump.h"
#include "engine/render/Window.h"

#include <SDL2/SDL.h>
#include <fmt/format.h>

#include <cstdio>

namespace drift {

// The systems around the engine; which exist depends on the run (a headless run has no
// window unless it must render a screenshot).
struct GameHost::Systems {
  std::unique_ptr<eng::Window> window;
  std::unique_ptr<eng::SdlEventPump> pump;
};

GameHost::GameHost(HostOptions options) : options_(std::move(options)), systems_(std::make_unique<Systems>()) {}

GameHost::~GameHost() {
  if (engine_) engine_.reset();
  systems_.reset();
  eng::setActivePrefs(nullptr);
  store_.reset();
  eng::log::closeFile();
}

bool GameHost::wantsRendering() const { return !options_.headless || !options_.screenshot.empty(); }

bool GameHost::setUp() {
  store_ = openProfile(options_.profileDir);
  if (!store_) return false;
  eng::setActivePrefs(store_.get());

  eng::Engine::Options engineOptions;
  engineOptions.assetsRoot = options_.assetsRoot;
  engineOptions.headless = options_.headless;
  engineOptions.seed = options_.seed;
  engine_ = std::make_unique<eng::Engine>(engineOptions);
  registerAllComponents(engine_->registry());
  engine_->loadProjectSettings();

  if (wantsRendering()) {
    eng::Window::Options windowOptions;
    windowOptions.offscreen = options_.headless;
    try {
      systems_->window = std::make_unique<eng::Window>(windowOptions);
    } catch (const eng::WindowError& e) {
      std::fprintf(stderr, "drift: %s\n", e.what());
      return false;
    }
  }
  if (!options_.headless) {
    systems_->pump = std::make_unique<eng::SdlEventPump>(systems_->window.get());
    systems_->pump->onQuit = [this] { engine_->requestQuit(); };
  }

  if (!options_.script.empty()) script_ = ScriptRunner::fromFile(options_.script);
  engine_->loadSceneNow(options_.scene);
  return true;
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
  (void)file;
  return "this build cannot draw yet";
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
  actions.readLabel = [](const std::string& path, std::string&) -> std::string { return "no label at \"" + path + "\""; };
  actions.screenshot = [this](const std::string& file) { return takeScreenshot(file); };
  actions.quit = [this] { engine_->requestQuit(); };
  return actions;
}

void GameHost::runLoop() {
  ScriptActions actions = scriptActions();
  while (!shouldStop()) {
    float dt = nextFrameTime();
    if (systems_->pump) systems_->pump->pump(engine_->input());
    if (script_) {
      script_->tick(dt, actions);
      if (script_->failed()) break;
    }
    engine_->runFrame(dt);
    if (systems_->window && !options_.headless) systems_->window->present();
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
    if (!options_.screenshot.empty()) {
      if (auto error = takeScreenshot(options_.screenshot); !error.empty()) {
        std::fprintf(stderr, "drift: screenshot %s: %s\n", options_.screenshot.c_str(), error.c_str());
        exitCode_ = 1;
      }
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
