#include "engine/core/Engine.h"

#include "engine/core/BackgroundWorker.h"
#include "engine/core/Log.h"
#include "engine/core/SceneLoader.h"

#include <algorithm>
#include <chrono>
#include <map>
#include <set>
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
  assets_.setDefersParsing(options_.headless);
  scene_ = std::make_unique<Scene>(*this);
  input_.bindButton("Submit", "Return");
  input_.bindButton("Submit", "Keypad Enter");
  input_.bindButton("Submit", "Gamepad A");
  input_.bindButton("Cancel", "Escape");
  input_.bindButton("Cancel", "Gamepad B");
}

Engine::~Engine() {
  if (asyncLoad_) {
    if (asyncLoad_->parsed_.valid()) asyncLoad_->parsed_.wait();
    asyncLoad_->builder_.reset();
    asyncLoad_.reset();
  }
  prepared_.clear();  // its loaders drop what they built from the scene
  if (retiredSceneFile_.valid()) retiredSceneFile_.wait();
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
    if (!j.is_object()) throw ContentError(file, "", "expected an object with layers, tags and ignoreCollisions");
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
      auto& tags = j["tags"];
      if (!tags.is_array()) throw ContentError(file, "/tags", "expected a list of texts");
      for (std::size_t i = 0; i < tags.size(); ++i) {
        if (!tags[i].is_string()) throw ContentError(file, "/tags/" + std::to_string(i), "expected a text");
        layers_.addTag(tags[i].get<std::string>());
      }
    }
    if (j.contains("ignoreCollisions")) {
      auto& pairs = j["ignoreCollisions"];
      if (!pairs.is_array()) throw ContentError(file, "/ignoreCollisions", "expected a list of layer-name pairs");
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
    for (auto& [key, value] : j.items())
      if (key != "layers" && key != "tags" && key != "ignoreCollisions" && key != "comment")
        throw ContentError(file, "/" + key, "unknown key \"" + key + "\"");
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
  using Clock = std::chrono::steady_clock;
  const auto frameStart = Clock::now();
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

  recentFrameSeconds_[framesSeen_++ % recentFrameSeconds_.size()] =
      std::chrono::duration<double>(Clock::now() - frameStart).count();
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

bool Engine::refuseWhileReplacing(const char* what) const {
  if (!replacingScene_) return false;
  log::errorf("{} was called while a scene is replacing the previous one (from a callback of the load): refused",
              what);
  return true;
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
  if (inFrame_ || replacingScene_) {
    // Freeing the objects now would pull them from under the walk that called us.
    log::warningf("loadSceneNow({}) inside a frame or a scene change: done at the frame's end instead", buildIndex);
    pendingLoad_ = buildIndex;
    return;
  }
  json file = assets_.readJson(entry->file);
  replaceScene(file, entry->file, entry->name, buildIndex);
}

void Engine::replaceScene(const json& sceneFile, const std::string& fileName, const std::string& name, int buildIndex) {
  if (refuseWhileReplacing("replaceScene")) return;
  if (inFrame_) {
    log::errorf("replaceScene(\"{}\") inside a frame: refused (loadScene does it at the frame's end)", fileName);
    return;
  }
  cancelBackgroundLoad("replaced by a later scene load");
  SceneLoader loader(*this, fileName);
  loader.buildScene(sceneFile);
  switchToBuilt(loader, name, buildIndex);
}

// The built objects replace the loaded scene. References are resolved before anything of the
// old scene goes, so a bad reference leaves the old scene running.
void Engine::switchToBuilt(SceneLoader& loader, const std::string& name, int buildIndex, Scene::Release oldScene,
                           std::vector<PreparedInstance> prepared) {
  loader.resolveReferences();
  struct Replacing {
    bool& flag;
    explicit Replacing(bool& f) : flag(f) { flag = true; }
    ~Replacing() { flag = false; }
  } replacing(replacingScene_);
  forEachSystem(&EngineSystem::sceneUnloading);
  scene_->destroyAllLoaded();
  scene_->freeDestroyed(oldScene);
  physicsAccumulator_ = 0;
  forEachSystem(&EngineSystem::sceneCleared);
  scene_->setIdentity(name, buildIndex);
  prepared_ = std::move(prepared);  // the old scene's leftovers go
  loader.finish();
  activePrefs().quietMoment();
  forEachSystem(&EngineSystem::sceneLoaded);
  if (onSceneLoaded) onSceneLoaded(buildIndex);
}

namespace {

constexpr float kParseShare = 0.2f;  // of a background load's progress

// The worker's part of a background load: reads every template a scene names (into the asset
// cache, so the main thread finds them parsed) and counts the objects the scene will make, for
// an honest progress. A template that cannot be read is left for the build, which reports it
// with its place in the file.
class TemplateScan {
 public:
  TemplateScan(Assets& assets, const ComponentRegistry& registry, std::atomic<float>& progress)
      : assets_(assets), registry_(registry), progress_(progress) {}

  std::size_t countScene(const json& scene) {
    std::size_t n = 0;
    if (auto objects = scene.find("objects"); scene.is_object() && objects != scene.end() && objects->is_array())
      for (auto& object : *objects) n += countTree(object);
    return n;
  }

 private:
  // Objects of a tree of JSON objects, walked with a stack (content may nest deeply).
  std::size_t countTree(const json& root) {
    std::size_t n = 0;
    std::vector<std::pair<const json*, int>> stack{{&root, 1}};
    while (!stack.empty()) {
      auto [j, depth] = stack.back();
      stack.pop_back();
      if (!j->is_object() || depth > SceneLoader::kMaxDepth) continue;
      auto t = j->find("template");
      n += t != j->end() && t->is_string() ? countTemplate(t->get<std::string>()) : 1;
      preloadComponentAssets(*j);
      if (auto children = j->find("children"); children != j->end() && children->is_array())
        for (auto& child : *children) stack.push_back({&child, depth + 1});
    }
    return n;
  }

  // The clips, meshes, pictures and materials the object's components name, decoded here
  // rather than in a slice of the main thread.
  void preloadComponentAssets(const json& object) {
    auto components = object.find("components");
    if (components == object.end() || !components->is_array()) return;
    for (auto& c : *components)
      if (auto type = c.find("type"); c.is_object() && type != c.end() && type->is_string())
        registry_.preloadAssets(type->get<std::string>(), c, assets_);
  }

  std::size_t countTemplate(const std::string& name) {
    if (auto known = sizes_.find(name); known != sizes_.end()) return known->second;
    if (!counting_.insert(name).second) return 1;  // it includes itself: the build names the cycle
    ++filesSeen_;
    std::size_t n = 1;
    try {
      n = countTree(assets_.load<Template>(name)->object);
    } catch (const ContentError&) {
    }
    ++filesDone_;
    progress_.store(std::max(progress_.load(), kParseShare * float(filesDone_) / float(filesSeen_ + 1)));
    counting_.erase(name);
    sizes_[name] = n;
    return n;
  }

  Assets& assets_;
  const ComponentRegistry& registry_;
  std::atomic<float>& progress_;
  std::map<std::string, std::size_t> sizes_;
  std::set<std::string> counting_;
  int filesSeen_ = 1, filesDone_ = 1;
};

}  // namespace

PreparedInstance::PreparedInstance() = default;
PreparedInstance::PreparedInstance(PreparedInstance&&) noexcept = default;
PreparedInstance& PreparedInstance::operator=(PreparedInstance&&) noexcept = default;
PreparedInstance::~PreparedInstance() = default;

SceneLoad::~SceneLoad() {
  if (parsed_.valid()) parsed_.wait();
}

std::shared_ptr<SceneLoad> Engine::loadSceneAsync(int buildIndex) {
  auto load = std::make_shared<SceneLoad>();
  load->buildIndex_ = buildIndex;
  const BuildEntry* entry = build_.at(buildIndex);
  if (!entry) {
    load->error_ = "there is no scene of build index " + std::to_string(buildIndex) + " (the build has " +
                   std::to_string(build_.count()) + ")";
    load->done_ = true;
    log::errorf("background load: {}", load->error_);
    return load;
  }
  cancelBackgroundLoad("replaced by a later scene load");
  load->file_ = entry->file;
  load->name_ = entry->name;
  Assets* assets = &assets_;
  const ComponentRegistry* registry = &registry_;
  auto progress = load->progress_;
  auto objects = load->objectsInFiles_;
  std::string file = entry->file;
  load->parsed_ = BackgroundWorker::shared().run([assets, registry, progress, objects, file] {
    json parsed = assets->readJson(file);
    progress->store(kParseShare / 2);
    objects->store(TemplateScan(*assets, *registry, *progress).countScene(parsed));
    progress->store(kParseShare);
    return parsed;
  });
  asyncLoad_ = load;
  return load;
}

void Engine::failBackgroundLoad(SceneLoad& load, const std::string& why) {
  if (load.parsed_.valid()) load.parsed_.wait();
  load.builder_.reset();  // discards what it built
  load.preparing_ = {};
  load.prepared_.clear();
  load.scene_.reset();
  load.error_ = why;
  load.done_ = true;
  if (asyncLoad_.get() == &load) asyncLoad_.reset();
  log::errorf("loading scene {} in the background failed: {}", load.buildIndex_, why);
}

void Engine::cancelBackgroundLoad(const std::string& why) {
  if (asyncLoad_) failBackgroundLoad(*asyncLoad_, why);
}

double Engine::ordinaryFrameSeconds() const {
  const std::size_t n = std::min(framesSeen_, recentFrameSeconds_.size());
  if (n == 0) return 0;
  std::array<double, 15> sorted = recentFrameSeconds_;
  std::nth_element(sorted.begin(), sorted.begin() + n / 2, sorted.begin() + n);
  return sorted[n / 2];
}

double Engine::currentLoadSliceSeconds() const {
  return std::min(double(loadSliceSeconds_), double(loadSliceShare_) * ordinaryFrameSeconds());
}

// Says when one slice of the main thread is used up; asked after each unit of work (an object
// built, a reference resolved, an object freed), so a slice does at least one.
std::function<bool()> Engine::sliceKeepGoing() {
  if (options_.headless && loadSliceObjects_ > 0)
    return [left = loadSliceObjects_]() mutable { return --left > 0; };
  using Clock = std::chrono::steady_clock;
  const auto end = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                      std::chrono::duration<double>(currentLoadSliceSeconds()));
  return [end] { return Clock::now() < end; };
}

// At the end of a frame, one slice of the load: take the parsed files once the worker is done
// (headless: wait for it), then build objects, then resolve their references; the switch
// itself comes in a frame of its own, so that no frame carries both a slice and the switch.
void Engine::advanceBackgroundLoad() {
  if (!asyncLoad_) return;
  std::shared_ptr<SceneLoad> load = asyncLoad_;
  try {
    if (!load->builder_) {
      const bool waitForWorker = options_.headless && loadSliceObjects_ > 0;
      if (!waitForWorker && load->parsed_.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return;
      load->scene_ = std::make_shared<const json>(load->parsed_.get());
      load->builder_ = std::make_unique<SceneLoader>(*this, load->file_);
      load->builder_->beginScene(load->scene_);
    }
    if (load->stage_ == SceneLoad::Stage::Switching) {
      auto builder = std::move(load->builder_);
      asyncLoad_.reset();
      switchToBuilt(*builder, load->name_, load->buildIndex_, Scene::Release::Later, std::move(load->prepared_));
      load->scene_.reset();
      retireSceneFile(builder->releaseSceneFile());
      load->progress_->store(1.0f);
      load->done_ = true;
      return;
    }
    auto keepGoing = sliceKeepGoing();
    if (load->stage_ == SceneLoad::Stage::Building) {
      const bool allBuilt = load->builder_->buildSome(keepGoing);
      std::size_t total = std::max<std::size_t>(load->objectsInFiles_->load(), 1);
      float share = std::min(1.0f, float(load->builder_->objectsBuilt()) / float(total));
      load->progress_->store(std::max(load->progress_->load(), kParseShare + (0.95f - kParseShare) * share));
      if (!allBuilt) return;
      if (load->builder_->allResolved()) stageAfterResolving(*load);
      else load->stage_ = SceneLoad::Stage::Resolving;
      return;
    }
    if (load->stage_ == SceneLoad::Stage::Resolving) {
      if (load->builder_->resolveSome(keepGoing)) stageAfterResolving(*load);
      return;
    }
    if (prepareSome(*load, keepGoing)) load->stage_ = SceneLoad::Stage::Switching;
  } catch (const ContentError& e) {
    failBackgroundLoad(*load, e.what());
  } catch (const std::exception& e) {
    failBackgroundLoad(*load, std::string("cannot read the scene: ") + e.what());
  }
}

void Engine::stageAfterResolving(SceneLoad& load) {
  load.stage_ = load.builder_->templatesToPrepare().empty() ? SceneLoad::Stage::Switching : SceneLoad::Stage::Preparing;
}

// The templates the new scene's components expect to instantiate at their start, built in the
// load's slices so that the scene's first frame only brings them to life. Nothing of them is
// registered in the scene until then. One that cannot be built is dropped here and left for
// instantiate, which reports it when the scene asks for it, as without a background load.
bool Engine::prepareSome(SceneLoad& load, const std::function<bool()>& keepGoing) {
  const auto& wanted = load.builder_->templatesToPrepare();
  struct Held {
    Scene& scene;
    explicit Held(Scene& s) : scene(s) { scene.holdRegistration(true); }
    ~Held() { scene.holdRegistration(false); }
  } held(*scene_);
  while (true) {
    if (!load.preparing_.loader) {
      if (load.nextToPrepare_ == wanted.size()) return true;
      load.preparing_.source = wanted[load.nextToPrepare_++];
      load.preparing_.loader = std::make_unique<SceneLoader>(*this, load.preparing_.source->file);
      load.preparing_.loader->beginTemplate(*load.preparing_.source, nullptr);
    }
    try {
      SceneLoader& loader = *load.preparing_.loader;
      if (!loader.buildSome(keepGoing) || !loader.resolveSome(keepGoing)) return false;
      load.prepared_.push_back(std::move(load.preparing_));
    } catch (const ContentError&) {
    }
    load.preparing_ = {};  // a failed one discards what it built
    if (!keepGoing()) return load.nextToPrepare_ == wanted.size();
  }
}

std::optional<PreparedInstance> Engine::takePrepared(const Template& source) {
  auto it = std::find_if(prepared_.begin(), prepared_.end(), [&](auto& p) { return p.source.get() == &source; });
  if (it == prepared_.end()) return std::nullopt;
  PreparedInstance taken = std::move(*it);
  prepared_.erase(it);
  return taken;
}

void Engine::retireSceneFile(std::shared_ptr<const json> file) {
  if (!file) return;
  if (retiredSceneFile_.valid()) retiredSceneFile_.wait();
  retiredSceneFile_ = BackgroundWorker::shared().run([file = std::move(file)]() mutable { file.reset(); });
}

// What a background switch left of the old scene, freed a slice at a time.
void Engine::releaseOldSceneSlice() {
  if (scene_->hasReleasePending()) scene_->releaseSome(sliceKeepGoing());
}

void Engine::finishPendingLoads() {
  // One slice a frame: the last switch's leftovers first.
  if (scene_->hasReleasePending()) releaseOldSceneSlice();
  else advanceBackgroundLoad();
  if (pendingLoad_) {
    int index = *pendingLoad_;
    pendingLoad_.reset();
    loadSceneNow(index);
  }
}

void Engine::checkTemplate(const Template& source) {
  SceneLoader loader(*this, source.file);
  loader.buildTemplate(source, nullptr);
  loader.resolveReferences();
}  // the loader discards what it built, without a callback

GameObject& Engine::instantiate(const Template& source, const glm::vec3& position, const glm::quat& rotation,
                                GameObject* parent) {
  if (!parent)
    if (auto prepared = takePrepared(source)) {
      // Registered now and moved to the end of the roots: the same orders as building it here.
      GameObject& object = *prepared->loader->builtRoots().front();
      scene_->adoptHeld(object);
      object.setLocalPosition(position);
      object.setLocalRotation(rotation);
      prepared->loader->finish();
      return object;
    }
  SceneLoader loader(*this, source.file);
  GameObject& object = loader.buildTemplate(source, parent);
  object.setLocalPosition(position);
  object.setLocalRotation(rotation);
  loader.finish();
  return object;
}

}  // namespace eng
