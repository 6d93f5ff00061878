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

#include <array>
#include <atomic>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace eng {

class SceneLoader;

// A template's tree built ahead of its instantiation: not alive, its components not registered
// (see Scene::holdRegistration); the loader owns it until instantiate takes it.
struct PreparedInstance {
  // Out of line, where the loader is a complete type.
  PreparedInstance();
  PreparedInstance(PreparedInstance&&) noexcept;
  PreparedInstance& operator=(PreparedInstance&&) noexcept;
  ~PreparedInstance();
  std::shared_ptr<const Template> source;
  std::unique_ptr<SceneLoader> loader;
};

// The handle of a scene loading in the background (Engine::loadSceneAsync). Read it on the main
// thread, e.g. once a frame for a loading bar; drop it whenever you like, the load goes on.
class SceneLoad {
 public:
  ~SceneLoad();
  int buildIndex() const { return buildIndex_; }
  // The share of the work done, 0 to 1: reading and parsing the files is the first fifth,
  // building the objects the rest (by the number built); 1 once the new scene runs.
  float progress() const { return progress_->load(); }
  // Finished: the new scene has replaced the old one, or the load failed.
  bool isDone() const { return done_; }
  bool failed() const { return done_ && !error_.empty(); }
  // Why it failed (a content error names the file, the JSON pointer and what is wrong).
  const std::string& error() const { return error_; }

 private:
  friend class Engine;
  int buildIndex_ = -1;
  std::string file_, name_;
  std::shared_ptr<std::atomic<float>> progress_ = std::make_shared<std::atomic<float>>(0.0f);
  std::shared_ptr<std::atomic<std::size_t>> objectsInFiles_ = std::make_shared<std::atomic<std::size_t>>(0);
  bool done_ = false;
  std::string error_;
  // Building the objects, resolving their references, building the templates the new scene's
  // components will instantiate at their start, then (in a frame of its own) the switch.
  enum class Stage { Building, Resolving, Preparing, Switching };
  Stage stage_ = Stage::Building;
  std::future<json> parsed_;
  std::shared_ptr<const json> scene_;
  std::unique_ptr<SceneLoader> builder_;
  std::size_t nextToPrepare_ = 0;  // in builder_->templatesToPrepare()
  PreparedInstance preparing_;
  std::vector<PreparedInstance> prepared_;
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
  // Whether anything may draw the scene in this run. Its host clears it for a headless run
  // that has no renderer and will open none: work whose only effect is on screen (smoke,
  // road marks) is then skipped. Set again the moment a renderer opens; true by default.
  bool sceneMayBeDrawn() const { return sceneMayBeDrawn_; }
  void setSceneMayBeDrawn(bool mayBeDrawn) { sceneMayBeDrawn_ = mayBeDrawn; }

  // Project settings (layers, tags, collision matrix) and the build list; throws ContentError.
  void loadProjectSettings();

  // Systems are called at their points of the frame; the engine does not own them.
  void addSystem(EngineSystem& system);
  void removeSystem(EngineSystem& system);

  // One frame of realSeconds of real time, in the engine's frame order.
  void runFrame(float realSeconds);

  // Scene loading. None of them may run while a load is replacing the scene (from a
  // component's created or enabled callback of the new scene): refused with a logged error.
  //
  // loadScene replaces the scene at the end of the current (or next) frame, whoever calls it
  // (a button in the middle of the UI's walk, a trigger, a routine); false with a logged error
  // for an index outside the build list. A bad scene file then throws ContentError from
  // runFrame.
  bool loadScene(int buildIndex);
  // Replaces the scene now; throws ContentError for a bad index or file (the old scene stays).
  // Inside a frame it is deferred to the frame's end like loadScene (logged), so no walk over
  // the objects ever sees them freed.
  void loadSceneNow(int buildIndex);
  // Loads in the background while the current scene runs: the scene file and the templates it
  // names are read and parsed on a worker thread, then at the end of each frame the objects
  // are built and their references resolved for one slice of the main thread (see
  // loadSliceSeconds; headless: loadSliceObjects() objects or references, so that a run stays
  // deterministic; there the parse is awaited), and in the frame after the last slice the new
  // scene replaces the old one in one step. The old scene's memory is freed in slices over
  // the following frames. Never throws: a bad index or bad content ends the load with error()
  // set and the old scene running. A later scene load of any kind cancels it (error "replaced
  // by a later scene load").
  std::shared_ptr<SceneLoad> loadSceneAsync(int buildIndex);
  // objects 0: headless runs slice by time too (benchmarks).
  void setLoadSlice(float seconds, int objects) {
    loadSliceSeconds_ = seconds;
    loadSliceObjects_ = objects;
  }
  // A slice by time is loadSliceShare() of the main thread's ordinary frame (the median of the
  // last frames without the load's own work), at most loadSliceSeconds(): a light scene is not made to
  // stutter by a load slice many times its frame, and a heavy one loads sooner. Always at
  // least one object or reference a frame.
  void setLoadSliceShare(float share) { loadSliceShare_ = share; }
  float loadSliceSeconds() const { return loadSliceSeconds_; }
  int loadSliceObjects() const { return loadSliceObjects_; }
  float loadSliceShare() const { return loadSliceShare_; }
  // The time one slice may take now.
  double currentLoadSliceSeconds() const;
  // Creates the objects of a scene JSON (already parsed) as the loaded scene.
  void replaceScene(const json& sceneFile, const std::string& fileName, const std::string& name, int buildIndex);
  bool sceneLoadPending() const { return pendingLoad_.has_value() || asyncLoad_ != nullptr; }
  bool replacingScene() const { return replacingScene_; }

  // Builds a template as instantiate would, resolves its references and throws it away:
  // ContentError when it could not be instantiated. Start-up checks the car list with it.
  void checkTemplate(const Template& source);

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
  void advanceBackgroundLoad();
  void cancelBackgroundLoad(const std::string& why);
  void failBackgroundLoad(SceneLoad& load, const std::string& why);
  void switchToBuilt(SceneLoader& loader, const std::string& name, int buildIndex,
                     Scene::Release oldScene = Scene::Release::Now, std::vector<PreparedInstance> prepared = {});
  bool prepareSome(SceneLoad& load, const std::function<bool()>& keepGoing);
  void stageAfterResolving(SceneLoad& load);
  std::optional<PreparedInstance> takePrepared(const Template& source);
  bool refuseWhileReplacing(const char* what) const;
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
  // What the running scene's background load built ahead for its starts; what is not taken
  // goes at the next scene change.
  std::vector<PreparedInstance> prepared_;
  float loadSliceSeconds_ = 0.004f;
  int loadSliceObjects_ = 200;
  float loadSliceShare_ = 0.5f;
  // The frame's own work (before the load's) of the last frames; their median is the ordinary
  // frame, which a one-off heavy frame (a scene's first) does not move.
  std::array<double, 15> recentFrameSeconds_{};
  std::size_t framesSeen_ = 0;
  double ordinaryFrameSeconds() const;
  std::function<bool()> sliceKeepGoing();
  void releaseOldSceneSlice();
  // The parsed scene file of the last background switch, freed on a thread of its own: a
  // thousand objects' JSON took a fifth of the switch frame to free.
  std::future<void> retiredSceneFile_;
  void retireSceneFile(std::shared_ptr<const json> file);
  bool replacingScene_ = false;
  bool quitRequested_ = false;
  bool inFrame_ = false;
  bool sceneMayBeDrawn_ = true;
};

inline Engine& engine() { return Engine::get(); }

template <class T>
T* SceneSingleton<T>::Instance() {
  Ref<T>& cached = cache();
  if (!cached && Engine::exists()) cached.reset(Engine::get().scene().template findFirstActive<T>());
  return cached.get();
}

}  // namespace eng
