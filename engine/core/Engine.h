#pragma once
// The runtime of one game: time, random numbers, input, content, the preferences store, the
// scene with its components and routines, scene loading, and the frame loop that drives them
// all in the order written in runFrame. One Engine exists at a time; engine() reaches it.
#include "engine/core/Assets.h"
#include "engine/core/BuildList.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/EngineSystem.h"
#include "engine/core/Layers.h"
#include "engine/core/PrefsStore.h"
#include "engine/core/Random.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"

#include <glm/glm.hpp>

#include <atomic>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace eng {

// A scene being loaded in the background: the file is parsed on a worker thread, then the
// objects are created on the main thread at the end of a frame.
class SceneLoad {
 public:
  float progress() const { return progress_.load(); }  // 0 to 1
  bool isDone() const { return done_.load(); }
  int buildIndex() const { return buildIndex_; }
  const std::string& error() const { return error_; }

 private:
  friend class Engine;
  int buildIndex_ = -1;
  std::atomic<float> progress_{0};
  std::atomic<bool> done_{false};
  std::future<json> parsed_;
  std::string error_;
};

class Engine {
 public:
  struct Options {
    std::filesystem::path assetsRoot = "assets";
    bool headless = true;
    std::uint64_t seed = 0x5eed;
  };
  explicit Engine(Options options);
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;
  ~Engine();

  static Engine& get();
  static bool exists();

  Time& time() { return time_; }
  Random& random() { return random_; }
  Input& input() { return input_; }
  Assets& assets() { return assets_; }
  Layers& layers() { return layers_; }
  ComponentRegistry& registry() { return registry_; }
  Scene& scene() { return *scene_; }
  RoutineScheduler& routines() { return routines_; }
  BuildList& build() { return build_; }
  PrefsStore& prefs() { return activePrefs(); }
  bool headless() const { return options_.headless; }

  // Project settings (layers, tags, collision matrix) and the build list; throws ContentError.
  void loadProjectSettings();

  // Systems are called at their points of the frame; the engine does not own them.
  void addSystem(EngineSystem& system);
  void removeSystem(EngineSystem& system);

  // One frame of realSeconds of real time, in the engine's frame order.
  void runFrame(float realSeconds);

  // Scene loading. loadScene replaces the scene at the end of the current (or next) frame;
  // loadSceneNow does it immediately. Both throw ContentError
  // for a bad scene file or index (loadScene on the following frame's end, through runFrame).
  // False, with a logged error, for an index outside the build list (a button of a bad scene
  // must not stop the game).
  bool loadScene(int buildIndex);
  void loadSceneNow(int buildIndex);
  std::shared_ptr<SceneLoad> loadSceneAsync(int buildIndex);
  // Creates the objects of a scene JSON (already parsed) as the loaded scene.
  void replaceScene(const json& sceneFile, const std::string& fileName, const std::string& name, int buildIndex);
  bool sceneLoadPending() const { return pendingLoad_.has_value() || asyncLoad_ != nullptr; }

  // Instantiates a template (a car, a prop) into the scene, live at once.
  GameObject& instantiate(const Template& source, const glm::vec3& position, const glm::quat& rotation,
                          GameObject* parent = nullptr);

  void requestQuit() { quitRequested_ = true; }
  bool quitRequested() const { return quitRequested_; }
  bool inFrame() const { return inFrame_; }

  // Called when a scene has replaced the previous one (after its objects are alive).
  std::function<void(int buildIndex)> onSceneLoaded;

 private:
  void runPhysics();
  void finishPendingLoads();
  void forEachSystem(void (EngineSystem::*hook)());

  Options options_;
  Time time_;
  Random random_;
  Input input_;
  Assets assets_;
  Layers layers_;
  ComponentRegistry registry_;
  BuildList build_;
  RoutineScheduler routines_;
  std::unique_ptr<Scene> scene_;
  std::vector<EngineSystem*> systems_;
  double physicsAccumulator_ = 0;
  std::optional<int> pendingLoad_;
  std::shared_ptr<SceneLoad> asyncLoad_;
  bool quitRequested_ = false;
  bool inFrame_ = false;
};

inline Engine& engine() { return Engine::get(); }

template <class T>
T* SceneSingleton<T>::Instance() {
  Ref<T>& cached = cache();
  if (!cached && Engine::exists()) cached.reset(Engine::get().scene().template findFirstActive<T>());
  return cached.get();
}

}  // namespace eng
