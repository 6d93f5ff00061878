#pragma once
// The base of every behaviour attached to a scene object. The engine calls the hooks below
// in the frame order written in Engine::runFrame; a component overrides the ones it needs.
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

namespace eng {

class GameObject;
struct Template;
class Collider;
struct Collision;
class Scene;

class Component {
 public:
  Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;
  virtual ~Component() = default;

  // Lifecycle hooks.
  virtual void onCreated() {}     // once, the first time the object is active
  virtual void onEnabled() {}     // each time it becomes active and enabled
  virtual void onDisabled() {}
  virtual void onStart() {}       // once, before its first frame
  // The base versions of the three per-frame hooks note that the component does without
  // them, so the scene stops calling them: most components use one hook or none, and a scene
  // of a thousand components would otherwise make thousands of empty calls a frame.
  virtual void onUpdate() { usesUpdate_ = false; }            // each frame
  virtual void onLateUpdate() { usesLateUpdate_ = false; }    // each frame, after every onUpdate
  virtual void onPhysicsStep() { usesPhysicsStep_ = false; }  // each fixed 0.02 s step, before the world step
  virtual void onTriggerEnter(Collider& /*other*/) {}
  virtual void onTriggerExit(Collider& /*other*/) {}
  virtual void onCollision(const Collision& /*collision*/) {}
  virtual void onDestroyed() {}
  // A named message broadcast to this object or one of its parents.
  virtual void onMessage(std::string_view /*name*/) {}
  // The templates it expects to instantiate when it starts (a race's car). Asked once its
  // fields are read, before it is alive: a background load builds them ahead in its slices, so
  // the first frame only brings them to life. A guess that turns out wrong costs nothing but
  // the build: instantiate builds afresh whatever was not prepared.
  virtual void templatesToPrepare(std::vector<std::shared_ptr<const Template>>& /*out*/) const {}

  GameObject& gameObject() const { return *gameObject_; }
  Scene& scene() const;
  const std::string& typeName() const { return typeName_; }

  bool enabled() const { return enabled_; }
  void setEnabled(bool enabled);
  // Enabled, on an object active in the hierarchy, and not destroyed.
  bool isActiveAndEnabled() const { return running_; }
  bool hasStarted() const { return started_; }
  bool isDestroyed() const { return destroyPending_; }

  // Timed routines owned by this component (stopped when it is disabled or destroyed).
  std::uint64_t startRoutine(Routine routine);
  void stopRoutine(std::uint64_t id);
  void stopAllRoutines();
  // Routines a scene or another component can start by name.
  void registerRoutine(std::string name, std::function<Routine()> make);
  std::uint64_t startRoutine(std::string_view name);

  // Reads from the type which per-frame hooks a component of type T has of its own. One whose
  // type keeps a base hook never joins that hook's list: otherwise every component sat in all
  // three lists until it first ran, and those of inactive objects (hidden pages and panels)
  // were passed over there every frame.
  template <class T>
  void takeHooksOf() {
    usesUpdate_ = !std::is_same_v<decltype(&T::onUpdate), void (Component::*)()>;
    usesLateUpdate_ = !std::is_same_v<decltype(&T::onLateUpdate), void (Component::*)()>;
    usesPhysicsStep_ = !std::is_same_v<decltype(&T::onPhysicsStep), void (Component::*)()>;
  }

  Lifetime& lifetime() { return lifetime_; }
  const Lifetime& lifetime() const { return lifetime_; }

 private:
  friend class GameObject;
  friend class Scene;
  GameObject* gameObject_ = nullptr;
  std::string typeName_;
  bool enabled_ = true;
  bool created_ = false;
  bool running_ = false;
  bool started_ = false;
  bool startQueued_ = false;
  bool destroyPending_ = false;
  bool usesUpdate_ = true;
  bool usesLateUpdate_ = true;
  bool usesPhysicsStep_ = true;
  // Set once it has started a routine: disabling and destroying the thousand components of a
  // scene that never started one skips the search of the routine list for each.
  bool hasStartedRoutines_ = false;
  void stopOwnRoutines();
  // Whether it is in the scene's list of each hook (see Scene::joinPhaseLists).
  bool inUpdaters_ = false;
  bool inLateUpdaters_ = false;
  bool inPhysicsSteppers_ = false;
  std::uint64_t creationOrder_ = 0;  // the scene's order of registration, the order hooks run in
  std::unordered_map<std::string, std::function<Routine()>> namedRoutines_;
  Lifetime lifetime_;
};

}  // namespace eng
