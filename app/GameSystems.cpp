/*
 * Builds the systems around an engine, opens the window and renderer on demand, and takes
 * everything down in a fixed order. The constructor makes what every run needs; openWindow may
 * follow at once, later for a screenshot, or not at all. Until it succeeds, the renderer and pump
 * pointers are null, so callers test them.
 */
#include "app/GameSystems.h"

#include "app/PlayerNotices.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Renderer.h"
#include "engine/render/SdlEventPump.h"
#include "engine/render/Window.h"
#include "engine/ui/UiSystem.h"
#include "vehicle/PlayerInput.h"

namespace drift {

GameSystems::GameSystems(eng::Engine& engine, bool headless) : engine_(engine), headless_(headless) {
  physics_ = std::make_unique<eng::PhysicsWorld>(engine);
  ui_ = std::make_unique<eng::UiSystem>(engine);
  playerInput_ = std::make_unique<veh::PlayerInput>(engine);
  eng::AudioSystem::Options audioOptions;
  audioOptions.output = headless ? eng::AudioSystem::Output::None : eng::AudioSystem::Output::Default;
  audio_ = std::make_unique<eng::AudioSystem>(engine, audioOptions);
  notices_ = std::make_unique<PlayerNotices>(engine);
  // Until a renderer opens, nothing draws a headless run.
  engine.setSceneMayBeDrawn(!headless);
}

GameSystems::~GameSystems() {
  engine_.scene().destroyEverything();
  // The engine must drop its reference before the renderer dies. Pump and renderer both use the
  // window, so they go before it.
  if (renderer_) engine_.removeSystem(*renderer_);
  pump_.reset();
  renderer_.reset();
  window_.reset();
  notices_.reset();
  audio_.reset();
  playerInput_.reset();
  ui_.reset();
  physics_.reset();
}

bool GameSystems::openWindow(bool offscreen, std::string& error, std::optional<glm::ivec2> size) {
  // Later calls succeed without effect; their size and offscreen arguments are ignored.
  if (renderer_) return true;
  eng::Window::Options options;
  options.offscreen = offscreen;
  if (size) options.size = *size;
  try {
    window_ = std::make_unique<eng::Window>(options);
    renderer_ = std::make_unique<eng::Renderer>(*window_);
  } catch (const std::exception& e) {
    // The window may already exist when the renderer throws, so both are cleared and a later call
    // starts afresh.
    error = e.what();
    renderer_.reset();
    window_.reset();
    return false;
  }
  renderer_->setDrawEveryFrame(!offscreen);
  engine_.setSceneMayBeDrawn(true);
  ui_->connect(*renderer_);
  engine_.addSystem(*renderer_);
  if (!headless_) {
    pump_ = std::make_unique<eng::SdlEventPump>(window_.get());
    pump_->onQuit = [this] { engine_.requestQuit(); };
    playerInput_->connect(*pump_);
  }
  return true;
}

}  // namespace drift
