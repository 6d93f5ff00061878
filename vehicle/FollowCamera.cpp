#include "vehicle/FollowCamera.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Camera.h"
#include "vehicle/CameraMath.h"
#include "vehicle/MobileControllerSettings.h"
#include "vehicle/VehicleController.h"
#include "vehicle/VehicleManager.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace veh {

namespace {
constexpr std::array<const char*, kCameraModeCount> kModeNames{"Chase", "Hood", "Orbit", "Top", "Fixed"};
// Automatic cycling shows the car from every side before coming back round.
constexpr std::array<CameraMode, kCameraModeCount> kCycleOrder{CameraMode::Chase, CameraMode::Orbit, CameraMode::Fixed,
                                                               CameraMode::Top, CameraMode::Hood};

float smoothstep(float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  return t * t * (3.0f - 2.0f * t);
}
}  // namespace

std::span<const char* const> enumNames(CameraMode) { return kModeNames; }

void FollowCamera::describeFields(eng::FieldList<FollowCamera>& f) {
  f.add("mode", &FollowCamera::mode);  // the enum's reader refuses numbers past its names
  f.add("chaseDistance", &FollowCamera::chaseDistance);
  f.add("chaseHeight", &FollowCamera::chaseHeight);
  f.add("lookHeight", &FollowCamera::lookHeight);
  f.add("headingFollowRate", &FollowCamera::headingFollowRate);
  f.add("hoodOffset", &FollowCamera::hoodOffset);
  f.add("orbitDistance", &FollowCamera::orbitDistance);
  f.add("orbitHeight", &FollowCamera::orbitHeight);
  f.add("orbitSpeed", &FollowCamera::orbitSpeed);
  f.add("orbitDragSpeed", &FollowCamera::orbitDragSpeed);
  f.add("orbitResumeDelay", &FollowCamera::orbitResumeDelay);
  f.add("topHeight", &FollowCamera::topHeight);
  f.add("baseFieldOfView", &FollowCamera::baseFieldOfView);
  f.add("speedFieldOfView", &FollowCamera::speedFieldOfView);
  f.add("fullFieldOfViewSpeed", &FollowCamera::fullFieldOfViewSpeed);
  f.add("fieldOfViewRate", &FollowCamera::fieldOfViewRate);
  f.add("transitionTime", &FollowCamera::transitionTime);
  f.add("fixedMaxDistance", &FollowCamera::fixedMaxDistance);
  f.add("fixedMinDistance", &FollowCamera::fixedMinDistance, eng::Range::atLeast(0));
  f.add("fixedFrameSize", &FollowCamera::fixedFrameSize, eng::Range::above(0));
  f.add("fixedSightInterval", &FollowCamera::fixedSightInterval, eng::Range::atLeast(0));
  f.add("travelShare", &FollowCamera::travelShare, eng::Range::between(0, 1));
  f.add("topBehind", &FollowCamera::topBehind);
  f.add("cameraRadius", &FollowCamera::cameraRadius, eng::Range::above(0));
  f.add("obstacleMargin", &FollowCamera::obstacleMargin, eng::Range::atLeast(0));
  f.add("obstacleLift", &FollowCamera::obstacleLift, eng::Range::atLeast(0));
  f.add("pullInRate", &FollowCamera::pullInRate, eng::Range::atLeast(0));
  f.add("pullOutRate", &FollowCamera::pullOutRate, eng::Range::atLeast(0));
  f.add("obstacleLayers", &FollowCamera::obstacleLayers);
}

void FollowCamera::onEnabled() {
  needsSnap_ = true;
  transitionLeft_ = 0;
}

bool FollowCamera::isHeldByRig() const { return gameObject().parent() != nullptr; }

void FollowCamera::setMode(CameraMode newMode) {
  if (newMode == mode) return;
  beginTransition();
  mode = newMode;
  standIn_ = false;
  roadsideSightLeft_ = fixedSightInterval;
  sightDistance_ = 1e9f;  // the new view's own distance at once; the transition eases it in
  if (mode == CameraMode::Orbit) {
    // Start the orbit from behind the car, where the previous view most likely was.
    orbitYaw_ = glm::degrees(std::atan2(-heading_.x, -heading_.z));
  }
}

void FollowCamera::nextMode() {
  setMode(CameraMode((int(mode) + 1) % kCameraModeCount));
  // Fixed from where the previous view left the camera (high above, after Top) would lose
  // the car: it starts by the roadside ahead instead, as an automatic cycle's does.
  if (mode == CameraMode::Fixed) cutToRoadside();
}

void FollowCamera::cutToRoadside() {
  roadsideSightLeft_ = fixedSightInterval;
  VehicleController* car = VehicleManager::activePlayerVehicle();
  if (!car) return;
  const bool wasStandingIn = standIn_;
  standIn_ = !placeBySideOfRoad(*car);
  if (standIn_ && wasStandingIn) return;  // still nowhere by the road: the chase view goes on
  if (standIn_) {
    sightDistance_ = 1e9f;
    lift_ = 0;
  }
  transitionLeft_ = 0;  // a cut, as a television director would make it
  snapFieldOfView_ = true;
}

void FollowCamera::cycleMode() {
  auto at = std::find(kCycleOrder.begin(), kCycleOrder.end(), mode);
  std::size_t next = at == kCycleOrder.end() ? 0 : (std::size_t(at - kCycleOrder.begin()) + 1) % kCycleOrder.size();
  setMode(kCycleOrder[next]);
  if (mode == CameraMode::Fixed) cutToRoadside();
}

// Tries the places a director would pick, in order: ahead on the right, ahead on the left,
// then the same nearer the car, where a bend's barrier is less likely to come between. Takes
// the first that sees the car; when none does, the camera stays and the answer is false.
bool FollowCamera::placeBySideOfRoad(const VehicleController& controller) {
  const eng::GameObject& car = controller.gameObject();
  glm::vec3 ahead = flatDirection(car.forward());
  float metresAhead = 8.0f;
  if (controller.rigidBody()) {
    glm::vec3 velocity = controller.rigidBody()->velocity();
    if (glm::length(flatDirection(velocity, glm::vec3(0))) > 0.5f) ahead = flatDirection(velocity);
    metresAhead += glm::length(velocity) * 1.5f;  // the car reaches the camera in about that many seconds
  }
  // Never so far that the car is small on screen, or that the camera is placed again at once.
  metresAhead = std::min(metresAhead, 0.7f * fixedMaxDistance);
  const glm::vec3 side = glm::cross(glm::vec3(0, 1, 0), ahead);
  const glm::vec3 raise(0, 1.6f, 0);
  const float nearer = std::max(metresAhead * 0.5f, fixedMinDistance + 2.0f);
  const std::array<glm::vec3, 4> places{
      car.position() + ahead * metresAhead + side * 7.0f + raise, car.position() + ahead * metresAhead - side * 7.0f + raise,
      car.position() + ahead * nearer + side * 7.0f + raise, car.position() + ahead * nearer - side * 7.0f + raise};
  for (const glm::vec3& place : places)
    if (seesCar(controller, place)) {
      gameObject().setPosition(place);
      return true;
    }
  return false;
}

// The lens's own ball must get from the car to the place: a barrier, a prop or the ground
// between them hides the car.
bool FollowCamera::seesCar(const VehicleController& car, glm::vec3 place) const {
  const glm::vec3 focus = focusOf(car.gameObject());
  return clearDistance(car, focus, place, cameraRadius) >= glm::distance(focus, place) - 1e-3f;
}

// Looks for the car from the roadside now and then, not every frame: a car hidden for a
// quarter of a second is a cut a viewer accepts; a search every frame would cost a long sweep.
void FollowCamera::keepRoadsideInSight(const VehicleController& car, float dt) {
  roadsideSightLeft_ -= dt;
  if (roadsideSightLeft_ > 0) return;
  roadsideSightLeft_ = fixedSightInterval;
  if (standIn_ || !seesCar(car, gameObject().position())) cutToRoadside();
}

void FollowCamera::onLateUpdate() {
  readModeKey();
  bool held = isHeldByRig();
  if (held) {
    wasHeld_ = true;
    return;
  }
  if (wasHeld_) {
    wasHeld_ = false;
    beginTransition();
  }
  VehicleController* car = VehicleManager::activePlayerVehicle();
  if (!car) {
    followed_ = nullptr;
    return;  // nothing to follow: the camera stays where it was let go
  }
  follow(*car, eng::engine().time().deltaTime());
}

void FollowCamera::readModeKey() {
  const eng::Input& input = eng::engine().input();
  if (input.keyDown("C") || input.keyDown("Gamepad Right Stick")) nextMode();
}

void FollowCamera::follow(const VehicleController& car, float dt) {
  const eng::GameObject& carObject = car.gameObject();
  if (needsSnap_ || followed_ != &carObject) snapTo(carObject);
  // A car that has driven far from a fixed camera, or is about to brush past it, gets a new
  // one ahead of it.
  if (mode == CameraMode::Fixed) {
    float distance = glm::distance(gameObject().position(), carObject.position());
    if (!standIn_ && (distance > fixedMaxDistance || distance < fixedMinDistance)) cutToRoadside();
    else keepRoadsideInSight(car, dt);
  }
  updateHeading(car, dt);
  updateOrbit(dt);
  // A view that keeps the car in sight turns the lens itself, wherever it ends up.
  Pose target = keepsCarInSight() ? keepInSight(car, placeFor(carObject), dt) : poseFor(carObject);
  Pose shown = blendTransition(target, dt);
  gameObject().setPositionAndRotation(shown.position, shown.rotation);
  updateFieldOfView(car, dt);
}

void FollowCamera::snapTo(const eng::GameObject& car) {
  heading_ = flatDirection(car.forward());
  orbitYaw_ = glm::degrees(std::atan2(-heading_.x, -heading_.z));
  followed_ = &car;
  sightDistance_ = 1e9f;
  lift_ = 0;
  // Snap only when the camera has never shown this car; after a rig lets go we ease instead.
  if (needsSnap_) transitionLeft_ = 0;
  needsSnap_ = false;
}

void FollowCamera::updateHeading(const VehicleController& car, float dt) {
  glm::vec3 target = headingTarget(car);
  glm::vec3 mixed = glm::mix(heading_, target, smoothingFactor(headingFollowRate, dt));
  heading_ = flatDirection(mixed, target);
}

glm::vec3 FollowCamera::headingTarget(const VehicleController& car) const {
  glm::vec3 nose = flatDirection(car.gameObject().forward(), heading_);
  const eng::RigidBody* body = car.rigidBody();
  if (!body || travelShare <= 0) return nose;
  glm::vec3 velocity = body->velocity();
  velocity.y = 0;
  constexpr float kCrawl = 3.0f;  // m/s below which the direction of travel means little
  if (glm::length(velocity) < kCrawl || glm::dot(velocity, nose) <= 0) return nose;
  return flatDirection(glm::mix(nose, glm::normalize(velocity), travelShare), nose);
}

void FollowCamera::updateOrbit(float dt) {
  eng::Engine& engine = eng::engine();
  const eng::Input::Pointer& pointer = engine.input().pointer();
  // With on-screen controls the pointer drives the car; the orbit then turns by itself only.
  bool dragOrbits = !MobileControllerSettings::mobileControlsEnabled();
  if (mode == CameraMode::Orbit && dragOrbits && pointer.down && pointerWasDown_) {
    float dx = pointer.position.x - lastPointer_.x;
    if (dx != 0) {
      orbitYaw_ += dx * orbitDragSpeed;
      lastDragTime_ = engine.time().realTime();
    }
  }
  pointerWasDown_ = pointer.down;
  lastPointer_ = pointer.position;
  if (engine.time().realTime() - lastDragTime_ >= orbitResumeDelay) orbitYaw_ += orbitSpeed * dt;
  orbitYaw_ = std::fmod(orbitYaw_, 360.0f);
}

FollowCamera::Pose FollowCamera::poseFor(const eng::GameObject& car) const {
  switch (mode) {
    case CameraMode::Chase: return chasePose(car);
    case CameraMode::Hood: return hoodPose(car);
    case CameraMode::Orbit: return orbitPose(car);
    case CameraMode::Top: return topPose(car);
    case CameraMode::Fixed: return fixedPose(car);
  }
  return chasePose(car);
}

glm::vec3 FollowCamera::focusOf(const eng::GameObject& car) const { return car.position() + glm::vec3(0, lookHeight, 0); }

glm::vec3 FollowCamera::chasePlace(const eng::GameObject& car) const {
  return car.position() - heading_ * chaseDistance + glm::vec3(0, chaseHeight, 0);
}

glm::vec3 FollowCamera::orbitPlace(const eng::GameObject& car) const {
  float yaw = glm::radians(orbitYaw_);
  glm::vec3 offset(std::sin(yaw) * orbitDistance, orbitHeight, std::cos(yaw) * orbitDistance);
  return car.position() + offset;
}

glm::vec3 FollowCamera::placeFor(const eng::GameObject& car) const {
  return mode == CameraMode::Orbit ? orbitPlace(car) : chasePlace(car);
}

FollowCamera::Pose FollowCamera::chasePose(const eng::GameObject& car) const {
  glm::vec3 position = chasePlace(car);
  return {position, lookRotation(focusOf(car) - position)};
}

FollowCamera::Pose FollowCamera::hoodPose(const eng::GameObject& car) const {
  return {car.transformPoint(hoodOffset), car.rotation()};
}

FollowCamera::Pose FollowCamera::orbitPose(const eng::GameObject& car) const {
  glm::vec3 position = orbitPlace(car);
  return {position, lookRotation(focusOf(car) - position)};
}

// Looking down steeply from a little behind: the car's flanks and wheels show, and more of
// the road ahead than behind.
FollowCamera::Pose FollowCamera::topPose(const eng::GameObject& car) const {
  glm::vec3 position = car.position() + glm::vec3(0, topHeight, 0) - heading_ * topBehind;
  return {position, lookRotation(car.position() - position, heading_)};
}

FollowCamera::Pose FollowCamera::fixedPose(const eng::GameObject& car) const {
  glm::vec3 position = gameObject().position();
  glm::vec3 focus = focusOf(car);
  return {position, lookRotation(focus - position)};
}

// Only the distance from the car and the height are eased, never the place itself: the car
// then holds as still on screen as it does in the open.
FollowCamera::Pose FollowCamera::keepInSight(const VehicleController& car, glm::vec3 wanted, float dt) {
  const glm::vec3 focus = focusOf(car.gameObject());
  // A wider ball sees the obstacle coming, so the lens closes in before it touches; the lens's
  // own ball is the hard limit. A wide ball already touching something at the car (the road
  // under it) tells nothing, and the lens's limit alone holds.
  const float wideRadius = cameraRadius + obstacleMargin;
  expectSweepsAround(focus, wanted, wideRadius);
  const float level = clearDistance(car, focus, wanted, wideRadius);
  const glm::vec3 placed = wanted + glm::vec3(0, easeLift(car, focus, wanted, level, dt), 0);
  const glm::vec3 line = placed - focus;
  const float full = glm::length(line);
  if (full < 1e-4f) return {wanted, lookRotation(focus - wanted)};
  // Out in the open (the lift settled at nothing) the level sweep was this line's already.
  float wide = lift_ == 0 ? level : clearDistance(car, focus, placed, wideRadius);
  float hard = wide < full ? clearDistance(car, focus, placed, cameraRadius) : full;
  float target = wide > 1e-3f ? std::min(wide, hard) : hard;
  float rate = target < sightDistance_ ? pullInRate : pullOutRate;
  sightDistance_ = std::min(sightDistance_, full);
  sightDistance_ += (target - sightDistance_) * smoothingFactor(rate, dt);
  sightDistance_ = std::min(sightDistance_, hard);
  glm::vec3 position = focus + line * (sightDistance_ / full);
  return {position, lookRotation(focus - position)};
}

// Rises over a prop that hides the car from the wanted place (`level` metres of the way are
// clear) when the view from higher up is clearer, and settles back as slowly as the distance
// comes back.
float FollowCamera::easeLift(const VehicleController& car, glm::vec3 focus, glm::vec3 wanted, float level, float dt) {
  float target = 0;
  const float full = glm::length(wanted - focus);
  if (obstacleLift > 0 && level < full) {
    glm::vec3 raised = wanted + glm::vec3(0, obstacleLift, 0);
    float high = clearDistance(car, focus, raised, cameraRadius + obstacleMargin);
    // Compared as shares of their lines: the raised line is the longer one.
    if (high / glm::length(raised - focus) > level / full + 0.05f) target = obstacleLift;
  }
  lift_ += (target - lift_) * smoothingFactor(target > lift_ ? pullInRate : pullOutRate, dt);
  if (target == 0 && lift_ < 1e-3f) lift_ = 0;  // settled: no second sweep for a millimetre
  return lift_;
}

// Every sweep of the frame lies between the focus and the wanted place, raised by at most the
// lift: the world looks up once what rests round the car and answers the sweeps from that
// until the car has roamed out of it, some tens of frames at racing speed.
void FollowCamera::expectSweepsAround(glm::vec3 focus, glm::vec3 wanted, float radius) const {
  eng::PhysicsWorld* world = eng::PhysicsWorld::current();
  if (!world) return;
  constexpr float kRoam = 12.0f;  // metres
  const glm::vec3 raised = wanted + glm::vec3(0, std::max(obstacleLift, 0.0f), 0);
  const glm::vec3 reach(radius);
  world->expectSweepsWithin(glm::min(focus, glm::min(wanted, raised)) - reach, glm::max(focus, glm::max(wanted, raised)) + reach,
                            kRoam);
}

// How far a ball of `radius` gets from `from` towards `to` before it meets the world; the
// whole way when nothing is in it (or there is no world). The followed car never counts.
float FollowCamera::clearDistance(const VehicleController& car, glm::vec3 from, glm::vec3 to, float radius) const {
  float length = glm::distance(from, to);
  eng::PhysicsWorld* world = eng::PhysicsWorld::current();
  if (!world || length < 1e-4f) return length;
  eng::RaycastHit hit;
  if (!world->sphereCast(from, radius, to - from, length, hit, obstacleLayers, car.rigidBody())) return length;
  return hit.distance;
}

void FollowCamera::beginTransition() {
  transitionFrom_ = {gameObject().position(), gameObject().rotation()};
  transitionLeft_ = transitionTime;
}

FollowCamera::Pose FollowCamera::blendTransition(const Pose& target, float dt) {
  if (transitionLeft_ <= 0 || transitionTime <= 0) return target;
  transitionLeft_ = std::max(0.0f, transitionLeft_ - dt);
  float t = smoothstep(1.0f - transitionLeft_ / transitionTime);
  return {glm::mix(transitionFrom_.position, target.position, t), glm::slerp(transitionFrom_.rotation, target.rotation, t)};
}

void FollowCamera::updateFieldOfView(const VehicleController& car, float dt) {
  eng::Camera* camera = gameObject().getComponent<eng::Camera>();
  if (!camera) return;
  float share = fullFieldOfViewSpeed > 0 ? std::clamp(car.speed() / fullFieldOfViewSpeed, 0.0f, 1.0f) : 0.0f;
  float target = baseFieldOfView + speedFieldOfView * share;
  if (mode == CameraMode::Fixed && !standIn_) target = fixedFieldOfView(car.gameObject());
  float rate = snapFieldOfView_ && transitionLeft_ <= 0 ? 0.0f : fieldOfViewRate;
  snapFieldOfView_ = false;
  camera->fieldOfView += (target - camera->fieldOfView) * smoothingFactor(rate, dt);
}

// A roadside camera zooms in on a car far off and out as it comes by, so the car keeps about
// the same size in the picture.
float FollowCamera::fixedFieldOfView(const eng::GameObject& car) const {
  float distance = std::max(glm::distance(gameObject().position(), car.position()), 0.1f);
  float degrees = glm::degrees(2.0f * std::atan(0.5f * fixedFrameSize / distance));
  return std::clamp(degrees, std::min(20.0f, baseFieldOfView), baseFieldOfView);
}

}  // namespace veh
