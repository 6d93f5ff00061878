#pragma once
// A subsystem the frame loop calls at fixed points (physics world, audio, renderer). Each
// hook's place in the frame is written in Engine::runFrame.
namespace eng {

class EngineSystem {
 public:
  virtual ~EngineSystem() = default;
  // Step 2, once per fixed step: advance the world by dt; collect contacts and trigger
  // overlaps only, never call components from inside.
  virtual void stepWorld(float /*dt*/) {}
  // Step 2, right after stepWorld: report the collected triggers and collisions to components.
  virtual void dispatchContacts() {}
  // Step 6, after the after-all-updates callbacks: follow moved objects (audio positions...).
  virtual void afterLateUpdate() {}
  // Step 7: draw the frame (not called when headless unless a screenshot is wanted).
  virtual void render() {}
  // Just before a new scene replaces the loaded one, and once it has been created.
  virtual void sceneUnloading() {}
  // Between the two: the previous scene's objects are freed and the new one's not yet made.
  virtual void sceneCleared() {}
  virtual void sceneLoaded() {}
};

}  // namespace eng
