#pragma once
// Every live scene object of the run: the loaded scene's objects and those kept across scene
// loads. Holds the flat list of components the frame loop walks and the queue of objects
// destroyed during the frame, which are freed only at its end.
#include "engine/core/GameObject.h"
#include "engine/core/RunState.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace eng {

class Engine;

class Scene {
 public:
  explicit Scene(Engine& engine);
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;
  ~Scene();

  Engine& engine() const { return engine_; }
  const std::string& name() const { return name_; }
  int buildIndex() const { return buildIndex_; }
  void setIdentity(std::string name, int buildIndex) {
    name_ = std::move(name);
    buildIndex_ = buildIndex;
  }

  // A new, empty object at the root (or under parent), live at once: components added to it
  // get their lifecycle calls immediately. Loaders use createUnborn and bringToLife instead.
  GameObject& createObject(std::string name, GameObject* parent = nullptr);
  GameObject& createUnborn(std::string name, GameObject* parent = nullptr);
  // Runs created and enabled for every active component of the subtree, parents first.
  void bringToLife(GameObject& root);
  // Drops an object a loader built but could not finish, without any callbacks.
  void discardUnborn(GameObject& root);
  // While held, components added to objects not yet alive are not registered: a tree built
  // ahead of its instantiation (see Engine::instantiate) is registered when it is instantiated,
  // so its components take the creation order, and its root the place among the roots, that
  // building it then would have given them.
  void holdRegistration(bool hold) { registrationHeld_ = hold; }
  void adoptHeld(GameObject& root);

  // Destroys at the end of this frame (disabling at once); with a delay, after that much game time.
  void destroy(GameObject& object);
  void destroy(GameObject& object, float delaySeconds);
  void destroy(Component& component);
  void keepOnLoad(GameObject& object);
  // Destroys every root object not kept across loads (used when a new scene replaces this one).
  void destroyAllLoaded();
  // Destroys and frees every object, kept ones too: the end of the run, before the systems
  // the components use go away.
  void destroyEverything();

  const std::vector<std::unique_ptr<GameObject>>& roots() const { return roots_; }
  // Room for this many roots more, for a loader that knows how many its file makes.
  void reserveRoots(std::size_t more) { roots_.reserve(roots_.size() + more); }
  // Live objects only: those a load is still building are not part of the scene yet.
  GameObject* find(std::string_view path) const;  // "Root/Child/..."
  GameObject* findWithTag(std::string_view tag) const;

  template <class T>
  T* findFirstActive() const {
    for (Component* c : components_)
      if (c->isActiveAndEnabled())
        if (auto* t = dynamic_cast<T*>(c)) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> findAllActive() const {
    std::vector<T*> found;
    for (Component* c : components_)
      if (c->isActiveAndEnabled())
        if (auto* t = dynamic_cast<T*>(c)) found.push_back(t);
    return found;
  }

  // Frame-loop phases; each walks the components present when it starts.
  void runStarts();
  void runUpdates();
  void runLateUpdates();
  void runPhysicsStepCallbacks();
  void runTimedDestroys();
  // Callbacks and list removal happen here either way. Memory: at once, or (Later) left for
  // releaseSome, which a scene switch uses so that freeing the old scene's thousand objects
  // is spread over the frames after it; those objects are already dead to every handle.
  enum class Release { Now, Later };
  void freeDestroyed(Release memory = Release::Now);
  // Frees objects left by freeDestroyed(Later), one at a time, until keepGoing() says stop
  // after one; true when none are left.
  template <class KeepGoing>
  bool releaseSome(KeepGoing&& keepGoing) {
    while (!released_.empty()) {
      releaseOne();
      if (!keepGoing()) break;
    }
    return released_.empty();
  }
  bool hasReleasePending() const { return !released_.empty(); }

  std::size_t componentCount() const { return components_.size(); }
  std::size_t objectCount() const;

 private:
  friend class GameObject;
  friend class Component;
  void registerComponent(Component& component);
  void joinPhaseLists(Component& component);
  void joinPhaseList(std::vector<Component*>& list, Component& component, bool uses, bool& member);
  template <class Call>
  void walkPhase(std::vector<Component*>& list, bool Component::*uses, Call call);
  void queueStart(Component& component);
  void markDestroyed(GameObject& object);
  std::unique_ptr<GameObject> detach(GameObject& object);
  void releaseOne();

  Engine& engine_;
  std::string name_;
  int buildIndex_ = -1;
  std::vector<std::unique_ptr<GameObject>> roots_;
  std::vector<Component*> components_;  // creation order; dead entries removed at frame end
  // The running components each per-frame hook is called on, in creation order; those found
  // not to use it, stopped and destroyed ones are dropped at the end of the frame.
  std::vector<Component*> updaters_, lateUpdaters_, physicsSteppers_;
  bool prunePhaseLists_ = false;
  std::uint64_t nextCreationOrder_ = 0;
  // The phase list being walked: the index of the component being called, the end of the walk
  // and the first creation order of the components created since it began.
  struct PhaseWalk {
    const std::vector<Component*>* list = nullptr;
    std::size_t at = 0, end = 0;
    std::uint64_t createdBefore = 0;
  };
  PhaseWalk walk_;
  void prunePhaseLists();
  std::vector<Component*> startQueue_;
  std::vector<GameObject*> destroyQueue_;
  std::vector<Component*> componentDestroyQueue_;
  struct TimedDestroy {
    Ref<GameObject> object;
    double atTime;
  };
  std::vector<TimedDestroy> timedDestroys_;
  bool hasDeadComponents_ = false;
  bool registrationHeld_ = false;
  // Freed objects whose memory goes later (see freeDestroyed); a stack of single objects.
  std::vector<std::unique_ptr<GameObject>> released_;
};

// The scene-singleton helper: the cached component, or the first active one of its type in
// the scene when the cache is empty or its component has been destroyed.
template <class T>
class SceneSingleton {
 public:
  static T* Instance();
  static void resetInstance() { cache().reset(); }

 private:
  static Ref<T>& cache() {
    static Ref<T> instance;
    static const bool registered = (detail::addSceneSingletonReset(&SceneSingleton::resetInstance), true);
    (void)registered;
    return instance;
  }
};

}  // namespace eng
