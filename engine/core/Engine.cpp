#include "engine/core/Engine.h"

#include "engine/core/Log.h"
#include "engine/core/SceneLoader.h"

#include <algorithm>
#include <stdexcept>
#include <thread>

namespace eng {
namespace {
Engine* g_engine = nullptr;
}

Engine::Engine(Options options)
    : options_(std::move(options)), random_(options_.seed), assets_(options_.assetsRoot), routines_(time_) {
  if (g_engine) throw std::logic_error("only one engine may exist at a time");
  g_engine = this;
  scene_ = std::make_unique<Scene>(*this);
  input_.bindButton("Submit", "Return");
  input_.bindButton("Submit", "Keypad Enter");
  input_.bindButton("Submit", "Gamepad A");
  input_.bindButton("Cancel", "Escape");
  input_.bindButton("Cancel", "Gamepad B");
}

Engine::~Engine() {
  if (asyncLoad_ && asyncLoad_->parsed_.valid()) asyncLoad_->parsed_.wait();
  scene_.reset();
  g_engine = nullptr;
}

Engine& Engine::get() {
  if (!g_engine) throw std::logic_error("no engine is running");
  return *g_engine;
}

bool Engine::exists() { return g_engine != nullptr; }

void Engine::loadProjectSettings() {
  const std::string file = "project.json";
  if (assets_.exists(file)) {
    json j = assets_.readJson(file);
    if (j.contains("layers")) {
      auto& layers = j["layers"];
      if (!layers.is_object()) throw ContentError(file, "/layers", "expected an object of index: name");
      for (auto& [index, name] : layers.items()) {
        int i = -1;
        try {
          i = std::stoi(index);
        } catch (...) {
        }
        if (i < 0 || i > 31 || !name.is_string()) throw ContentError(file, "/layers/" + index, "expected 0-31: \"name\"");
        layers_.setName(i, name.get<std::string>());
      }
    }
    if (j.contains("tags")) {
      for (auto& tag : j["tags"]) {
        if (!tag.is_string()) throw ContentError(file, "/tags", "expected a list of texts");
        layers_.addTag(tag.get<std::string>());
      }
    }
    if (j.contains("ignoreCollisions")) {
      auto& pairs = j["ignoreCollisions"];
      for (std::size_t i = 0; i < pairs.size(); ++i) {
        auto& pair = pairs[i];
        std::string where = "/ignoreCollisions/" + std::to_string(i);
        if (!pair.is_array() || pair.size() != 2 || !pair[0].is_string() || !pair[1].is_string())
          throw ContentError(file, where, "expected a pair of layer names");
        int a = layers_.indexOf(pair[0].get<std::string>());
        int b = layers_.indexOf(pair[1].get<std::string>());
        if (a < 0 || b < 0) throw ContentError(file, where, "unknown layer name");
        layers_.setCollides(a, b, false);
      }
    }
  }
  if (assets_.exists("build.json")) build_ = BuildList::load(assets_);
}

void Engine::addSystem(EngineSystem& system) {
  if (std::find(systems_.begin(), systems_.end(), &system) == systems_.end()) systems_.push_back(&system);
}

void Engine::removeSystem(EngineSystem& system) { std::erase(systems_, &system); }

void Engine::forEachSystem(void (EngineSystem::*hook)()) {
  for (std::size_t i = 0; i < systems_.size(); ++i) (systems_[i]->*hook)();
}

// The frame, in order. Each step sits where it does for a reason:
//  1. Input is polled by the caller (window or script) before runFrame; here the time moves on.
//  2. Physics in fixed steps of game time, so the cars behave the same at any frame rate and
//     stand still at time scale 0. Per step: physics-step callbacks (forces from this step's
//     input), the world step (contacts only collected), the collected triggers and collisions
//     (so no callback runs inside the solver), then routines waiting for a physics step.
//  3. First started, for everything enabled since the last frame, so that no component sees
//     its first onUpdate before its onStart, and all created/enabled calls came before it.
//  4. Per-frame callbacks.
//  5. Timed routines that waited a frame or whose game-time wait is over; after the updates
//     so that a routine sees this frame's state.
//  6. After-all-updates callbacks (cameras follow what moved), then the systems' after-update
//     hooks in the order they were added: the UI routes the pointer (so a click acts on what
//     the player saw drawn), player input is handed to the car for the next physics step,
//     audio follows the objects.
//  7. Render, then free what was destroyed during the frame, then switch scenes: a scene
//     load replaces the objects only when no walk over them is running.
void Engine::runFrame(float realSeconds) {
  inFrame_ = true;
  time_.beginFrame(realSeconds);

  runPhysics();

  scene_->runStarts();
  scene_->runUpdates();
  scene_->runTimedDestroys();
  routines_.resumeFramePhase();
  scene_->runLateUpdates();
  forEachSystem(&EngineSystem::afterLateUpdate);

  forEachSystem(&EngineSystem::render);
  scene_->freeDestroyed();
  inFrame_ = false;

  finishPendingLoads();
  input_.beginFrame();
}

void Engine::runPhysics() {
  physicsAccumulator_ += double(time_.deltaTime());
  int steps = 0;
  while (physicsAccumulator_ >= double(Time::kFixedDeltaTime) - 1e-9 && steps < Time::kMaxPhysicsStepsPerFrame) {
    physicsAccumulator_ -= double(Time::kFixedDeltaTime);
    ++steps;
    time_.setInPhysicsStep(true);
    time_.advanceFixedTime();
    scene_->runPhysicsStepCallbacks();
    for (auto* system : systems_) system->stepWorld(Time::kFixedDeltaTime);
    forEachSystem(&EngineSystem::dispatchContacts);
    routines_.notePhysicsStep();
    routines_.resumeAfterPhysicsStep();
    time_.setInPhysicsStep(false);
  }
  // After a long stall drop the steps we could not catch up on rather than spiral.
  if (steps == Time::kMaxPhysicsStepsPerFrame && physicsAccumulator_ > double(Time::kFixedDeltaTime))
    physicsAccumulator_ = 0;
}

bool Engine::loadScene(int buildIndex) {
  if (!build_.at(buildIndex)) {
    log::errorf("there is no scene of build index {} (the build has {})", buildIndex, build_.count());
    return false;
  }
  // Always at the end of a frame: the caller may be a control in the middle of the UI's walk.
  pendingLoad_ = buildIndex;
  return true;
}

void Engine::loadSceneNow(int buildIndex) {
  const BuildEntry* entry = build_.at(buildIndex);
  if (!entry)
    throw ContentError("build.json", "/scenes/" + std::to_string(buildIndex), "there is no scene of that build index");
  json file = assets_.readJson(entry->file);
  replaceScene(file, entry->file, entry->name, buildIndex);
}

std::shared_ptr<SceneLoad> Engine::loadSceneAsync(int buildIndex) {
  const BuildEntry* entry = build_.at(buildIndex);
  if (!entry)
    throw ContentError("build.json", "/scenes/" + std::to_string(buildIndex), "there is no scene of that build index");
  auto load = std::make_shared<SceneLoad>();
  load->buildIndex_ = buildIndex;
  std::string file = entry->file;
  SceneLoad* raw = load.get();
  Assets* assets = &assets_;
  load->parsed_ = std::async(std::launch::async, [raw, assets, file] {
    raw->progress_.store(0.1f);
    json parsed = assets->readJson(file);
    raw->progress_.store(0.9f);
    return parsed;
  });
  asyncLoad_ = load;
  return load;
}

void Engine::finishPendingLoads() {
  if (asyncLoad_ && asyncLoad_->parsed_.wait_for(std::chrono::seconds(0)) == std::future_status::ready) {
    auto load = std::move(asyncLoad_);
    asyncLoad_.reset();
    const BuildEntry* entry = build_.at(load->buildIndex_);
    try {
      json file = load->parsed_.get();
      replaceScene(file, entry->file, entry->name, load->buildIndex_);
      load->progress_.store(1.0f);
    } catch (const ContentError& e) {
      load->error_ = e.what();
      load->done_.store(true);
      throw;
    }
    load->done_.store(true);
  }
  if (pendingLoad_) {
    int index = *pendingLoad_;
    pendingLoad_.reset();
    loadSceneNow(index);
  }
}

void Engine::replaceScene(const json& sceneFile, const std::string& fileName, const std::string& name, int buildIndex) {
  forEachSystem(&EngineSystem::sceneUnloading);
  scene_->destroyAllLoaded();
  scene_->freeDestroyed();
  physicsAccumulator_ = 0;
  scene_->setIdentity(name, buildIndex);
  {
    SceneLoader loader(*this, fileName);
    loader.buildScene(sceneFile);
    loader.finish();
  }
  activePrefs().quietMoment();
  forEachSystem(&EngineSystem::sceneLoaded);
  if (onSceneLoaded) onSceneLoaded(buildIndex);
}

GameObject& Engine::instantiate(const Template& source, const glm::vec3& position, const glm::quat& rotation,
                                GameObject* parent) {
  SceneLoader loader(*this, source.file);
  GameObject& object = loader.buildTemplate(source, parent);
  object.localPosition = position;
  object.localRotation = rotation;
  loader.finish();
  return object;
}

}  // namespace eng
