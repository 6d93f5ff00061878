/*
 * Remembers one player camera across the program so other code can reach it through active(), and
 * steps the follow camera on the same object through its modes on a timer.
 */
#include "vehicle/PlayerCamera.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "vehicle/FollowCamera.h"

namespace veh {

namespace {
eng::Ref<PlayerCamera>& activeCamera() {
  static eng::Ref<PlayerCamera> camera;
  return camera;
}
}  // namespace

void PlayerCamera::describeFields(eng::FieldList<PlayerCamera>& f) {
  f.add("autoCycle", &PlayerCamera::autoCycle);
  f.add("cycleTimer", &PlayerCamera::cycleTimer);
  f.add("cycleInterval", &PlayerCamera::cycleInterval);
}

// A remembered camera that is no longer active and enabled is passed over: the scene is searched
// and the result, even null, replaces it.
PlayerCamera* PlayerCamera::active() {
  PlayerCamera* camera = activeCamera().get();
  if (camera && camera->isActiveAndEnabled()) return camera;
  if (!eng::Engine::exists()) return nullptr;
  camera = eng::engine().scene().findFirstActive<PlayerCamera>();
  activeCamera().reset(camera);
  return camera;
}

FollowCamera* PlayerCamera::followCamera() const { return gameObject().getComponent<FollowCamera>(); }

void PlayerCamera::onEnabled() { activeCamera().reset(this); }

void PlayerCamera::onDisabled() {
  // Another camera may have been enabled since, and its claim must survive this one going off.
  if (activeCamera().get() == this) activeCamera().reset();
}

void PlayerCamera::onUpdate() {
  if (!autoCycle) return;
  // The timer starts at zero, so turning autoCycle on switches at the next update unless
  // cycleTimer was set first.
  cycleTimer -= eng::engine().time().deltaTime();
  if (cycleTimer > 0) return;
  switchMode();
  // A very short interval would flicker between views every frame.
  cycleTimer = cycleInterval > 0.5f ? cycleInterval : 0.5f;
}

void PlayerCamera::switchMode() {
  if (FollowCamera* follow = followCamera()) follow->cycleMode();
}

}  // namespace veh
