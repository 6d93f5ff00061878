/*
 * Scores the player's drifting and turns it into points and coins. Each frame onUpdate reads the
 * car and passes the readings to scoreFrame, which fills or drains driftingTime, adds pending
 * points while it is high enough and banks them once it falls too low. A hard enough collision
 * throws the pending points away, and the race manager collects what is left at the finish.
 * DriftLog is told of these steps along the way. Trigger volumes change the race's speed limit,
 * which scoreFrame reads afresh in the next frame.
 */
#include "race/Vexa_PlayerManager.h"

#include "engine/core/Collision.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "garage/Vexa_ModApplier.h"
#include "options/Vexa_CreateAudioSource.h"
#include "profile/Vexa_Settings.h"
#include "race/DriftRounding.h"
#include "race/Vexa_GameplayManager.h"
#include "race/Vexa_NoDriftZone.h"
#include "vehicle/VehicleController.h"
#include "vehicle/WheelCollider.h"

#include <algorithm>
#include <cmath>

eng::Event<Vexa_PlayerManager*> Vexa_PlayerManager::OnDriftScoreAchieved;

namespace {

constexpr float kForceAppPointDistance = 0.15f;  // keeps the tyre forces low enough not to roll the car
constexpr float kGraceTime = 1.5f;               // how long a drift survives after the slide stops
// The probe's reach; with no ground this close the car keeps its height.
constexpr float kGroundProbeDistance = 10.0f;
constexpr float kNoImpactLength = 0.00001f;
constexpr float kDegreesPerRadian = 57.2957795f;
const char* const kDriftAssisterLayer = "Vexa_DriftAssister";

}  // namespace

// Looked up on first use and cached. A failed search is not remembered, so a component added later
// is still found.
veh::VehicleController* Vexa_PlayerManager::carController() {
  if (!_carController) _carController.reset(gameObject().getComponent<veh::VehicleController>());
  return _carController.get();
}

Vexa_ModApplier* Vexa_PlayerManager::modApplier() {
  if (!_modApplier) _modApplier.reset(gameObject().getComponent<Vexa_ModApplier>());
  return _modApplier.get();
}

// Maps whole thousands of pending points to a multiplier. Bands without a case keep the previous
// value: 3400 points give 3, and 4200 points still give 3 until band 5 raises it to 4. A drop back
// to band 0 gives 1.
int Vexa_PlayerManager::multiplierFor(float pendingPoints, int previous) {
  // Asked every frame: the whole thousands of points not below zero are their truncation, with
  // no call to floor.
  const float thousands = pendingPoints / 1000.0f;
  // Negative values need floor: -200 points are -0.2 thousands, which floor puts in band -1,
  // keeping the previous multiplier, while truncation would give band 0. The upper bound keeps the
  // direct cast within the integer's range.
  const long long band = thousands >= 0.0f && thousands < 1e15f ? static_cast<long long>(thousands)
                                                                 : static_cast<long long>(std::floor(thousands));
  switch (band) {
    case 0: return 1;
    case 1: return 2;
    case 3: return 3;
    case 5: return 4;
    case 10: return 5;
    case 20: return 10;
    default: return previous;
  }
}

void Vexa_PlayerManager::onCreated() {
  moveWheelForcePoints();
  createDriftAssister();
}

void Vexa_PlayerManager::moveWheelForcePoints() {
  if (veh::VehicleController* car = carController())
    for (veh::WheelCollider* wheel : car->wheels()) wheel->forceAppPointDistance = kForceAppPointDistance;
}

void Vexa_PlayerManager::createDriftAssister() {
  int layer = scene().engine().layers().indexOf(kDriftAssisterLayer);
  if (layer < 0) {
    eng::log::errorf("the project has no layer \"{}\"; the drift assister of \"{}\" is left out", kDriftAssisterLayer,
                     gameObject().name);
    return;
  }
  // Created unborn and brought to life last, so that layer, place and box size are set before it
  // takes part in the scene.
  eng::GameObject& assister = scene().createUnborn("Drift Assister", &gameObject());
  assister.layer = layer;
  assister.setLocalPosition(glm::vec3(0.0f, 0.5f, 3.0f));
  assister.setLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
  auto& box = assister.addComponent<eng::BoxCollider>();
  box.size = glm::vec3(2.0f, 0.5f, 0.5f);
  scene().bringToLife(assister);
}

void Vexa_PlayerManager::onEnabled() { CheckGroundGap(); }

// Sets the car on the ground below the first wheel found, with the suspension half extended. With
// ground at height 0, the car's origin 0.3 above the wheel's, a radius of 0.35 and a suspension
// travel of 0.2, the origin goes to 0.3 + 0.35 + 0.1 = 0.75.
void Vexa_PlayerManager::CheckGroundGap() {
  auto* wheel = gameObject().getComponentInChildren<veh::WheelCollider>(true);
  eng::PhysicsWorld* world = eng::PhysicsWorld::current();
  if (!wheel || !world) return;
  glm::vec3 wheelOrigin = wheel->gameObject().position();
  glm::vec3 carPosition = gameObject().position();
  float gap = std::abs(carPosition.y - wheelOrigin.y);
  // The car's own body is skipped: the probe starts inside it and looks for the ground.
  auto* body = gameObject().getComponent<eng::RigidBody>();
  eng::RaycastHit hit;
  if (!world->raycast(wheelOrigin, glm::vec3(0.0f, -1.0f, 0.0f), kGroundProbeDistance, hit,
                      eng::PhysicsWorld::kDefaultRaycastLayers, body))
    return;
  carPosition.y = hit.point.y + gap + wheel->radius + wheel->suspensionDistance * 0.5f;
  gameObject().setPosition(carPosition);
}

bool Vexa_PlayerManager::readCar(CarReadings& readings) {
  veh::VehicleController* car = carController();
  if (!car) return false;
  readings.controlled = car->canControl;
  readings.speed = car->speed();
  readings.drifting = car->isDrifting();
  // The side of the slide is dropped here, so a slip of -0.5 radians reads as about 28.6 degrees.
  readings.slipAngle = std::abs(car->rearSidewaysSlip()) * kDegreesPerRadian;
  return true;
}

void Vexa_PlayerManager::onUpdate() {
  CarReadings car;
  // A car the player does not control is not scored, and its driftingTime stands still instead of
  // draining.
  if (!readCar(car) || !car.controlled) return;
  Vexa_GameplayManager* race = Vexa_GameplayManager::Instance();
  const Vexa_Settings* settings = Vexa_Settings::Instance();
  if (!race || !settings) return;
  scoreFrame(car, *race, *settings, scene().engine().time().deltaTime());
}

float Vexa_PlayerManager::raceTime() const { return raceTime(Vexa_GameplayManager::Instance()); }

float Vexa_PlayerManager::raceTime(const Vexa_GameplayManager* race) {
  // The manager counts down to the start, so the sign is turned: negative during the countdown,
  // positive in the race. Before the intro the countdown is infinite, which becomes 0.
  float sinceStart = race ? -race->secondsToStart() : 0.0f;
  return std::isfinite(sinceStart) ? sinceStart : 0.0f;
}

void Vexa_PlayerManager::scoreFrame(const CarReadings& car, const Vexa_GameplayManager& race,
                                    const Vexa_Settings& settings, float dt) {
  const float speedLimit = race.speedLimit;
  bool scoring = canScore && car.speed >= speedLimit && car.drifting;
  if (scoring) {
    driftingTime += dt;
    // Points start once the slide has lasted driftTime. With driftPointsMP 100, a multiplier of 2
    // and a frame of 0.02 seconds, a frame adds 4 points.
    if (driftingTime >= settings.driftTime)
      currentDriftPoints += dt * static_cast<float>(settings.driftPointsMP * currentMP);
  } else {
    driftingTime -= dt;
  }
  // The cap sets the grace period. With a driftTime of 1 the value stops at 2.5, so after a long
  // slide it takes 1.5 seconds without scoring to fall back to 1, and a slide resumed before then
  // continues the same drift.
  driftingTime = std::clamp(driftingTime, 0.0f, settings.driftTime + kGraceTime);
  const float now = raceTime(&race);
  DriftLog::Frame seen;
  seen.raceTime = now;
  seen.dt = dt;
  seen.scoring = scoring;
  // Sliding fast enough for the scene, but not for the zone the car is in.
  seen.zoneStopped = !scoring && canScore && car.drifting && car.speed >= race.defSpeedLimit;
  seen.speed = car.speed;
  seen.slipAngle = car.slipAngle;
  seen.driftingTime = driftingTime;
  seen.pendingPoints = currentDriftPoints;
  seen.multiplier = currentMP;
  // Observed before banking and before the multiplier changes, so the log sees the pending points
  // together with the multiplier that applied in this frame.
  driftLog.observe(seen);
  if (currentDriftPoints > 0 && driftingTime < settings.driftTime) bankDrift(now);
  // Comes after banking, so a banked drift, now at 0 points, also returns the multiplier to 1.
  currentMP = multiplierFor(currentDriftPoints, currentMP);
}

void Vexa_PlayerManager::bankDrift(float now) {
  // Ten points make a coin: 1254 points pay 125, and 45 points are 4.5 coins, a tie that goes to
  // the even 4.
  int coins = drift::roundHalfToEven(currentDriftPoints / 10.0f);
  driftLog.banked(now, currentDriftPoints, coins);
  totalDriftPoints += currentDriftPoints;
  currentCoins += coins;
  currentDriftPoints = 0;
  // Raised last, so listeners see the new totals and no pending points.
  if (OnDriftScoreAchieved.hasHandlers()) OnDriftScoreAchieved.raise(this);
}

void Vexa_PlayerManager::onPhysicsStep() {
  veh::VehicleController* car = carController();
  if (!car || !car->rigidBody()) return;
  glm::vec3 local = gameObject().inverseTransformDirection(car->rigidBody()->velocity());
  // The part of the velocity along the car's own z axis, from m/s to km/h: 10 becomes 36. Sideways
  // motion does not count, and driving backwards gives a negative speed.
  speed = local.z * 3.6f;
}

void Vexa_PlayerManager::onCollision(const eng::Collision& collision) {
  const Vexa_Settings* settings = Vexa_Settings::Instance();
  // The first contact is read below, so a collision without contacts has to stop here.
  if (!settings || !settings->resetDriftPointsAfterCollision || collision.contacts.empty()) return;
  glm::vec3 normal = collision.contacts.front().normal;
  glm::vec3 up = gameObject().up();
  // A hit along the car's up axis (a landing) counts nothing; one from the side counts fully.
  glm::vec3 w = collision.relativeVelocity * (1.0f - std::abs(glm::dot(up, normal)));
  float length = glm::length(w);
  glm::vec3 direction = length > kNoImpactLength ? w / length : glm::vec3(0.0f);
  // How much of the hit goes along the normal: 10 m/s from the side at 60 degrees to it counts as
  // 5. In a pure landing the vector is zero, and the length test above avoids dividing by it.
  float strength = length * std::abs(glm::dot(normal, direction));
  if (strength < settings->minimumCollision) return;
  // One bit per layer: layer 3 is ignored when the mask contains 8. The & 31 keeps the shift
  // within a 32-bit mask.
  if ((settings->ignoreLayers >> (collision.layer & 31)) & 1u) return;
  if (currentDriftPoints > 10) playCrashSound(*settings);
  throwDriftAway(DriftEnd::Collision);
}

// The log entry comes first because it needs the points cleared below. The multiplier is left
// alone here; the next scoreFrame brings it back to 1.
void Vexa_PlayerManager::throwDriftAway(DriftEnd why) {
  driftLog.thrownAway(raceTime(), currentDriftPoints, currentMP, why);
  driftingTime = 0;
  currentDriftPoints = 0;
}

// Writes to the log and changes no score. The points come as an argument because FinishRace has
// already cleared the pending ones.
void Vexa_PlayerManager::recordFinish(float pendingPoints, int coinsPaid) {
  driftLog.finished(raceTime(), pendingPoints, currentMP, coinsPaid);
}

void Vexa_PlayerManager::playCrashSound(const Vexa_Settings& settings) {
  // The settings are expected to hold clips; without any the drift is still reset, silently.
  if (settings.crashedAudioClips.empty()) return;
  auto& random = scene().engine().random();
  const auto& clip = settings.crashedAudioClips[random.range(0, static_cast<int>(settings.crashedAudioClips.size()))];
  Vexa_CreateAudioSource::NewAudioSource(&gameObject(), "Crashed SFX", 0.0f, 0.0f, 0.75f, clip, false, true, true);
}

void Vexa_PlayerManager::onTriggerEnter(eng::Collider& other) {
  auto* zone = other.gameObject().getComponent<Vexa_NoDriftZone>();
  Vexa_GameplayManager* race = Vexa_GameplayManager::Instance();
  // Volumes without a Vexa_NoDriftZone leave the limit alone; of several zones, the one entered
  // last decides.
  if (zone && race) race->speedLimit = zone->speedLimit;
}

void Vexa_PlayerManager::onTriggerExit(eng::Collider&) {
  // Any volume left restores the scene's own minimum, even one left while still in a zone.
  if (Vexa_GameplayManager* race = Vexa_GameplayManager::Instance()) race->speedLimit = race->defSpeedLimit;
}
