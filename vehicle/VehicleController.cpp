#include "vehicle/VehicleController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/RigidBody.h"
#include "vehicle/AngleWrap.h"
#include "vehicle/VehicleDamage.h"
#include "vehicle/WheelCollider.h"

#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <array>
#include <cmath>

namespace veh {

namespace {
constexpr float kDriftSlip = 0.25f;
constexpr float kAbsPeakShare = 0.9f;         // of the torque the tyre passes at its grip peak
constexpr float kCounterSteerSlide = 1.0f;    // m/s of sideways slide before full lock is allowed at speed
constexpr float kHelperMaxYawStep = 0.17f;    // rad; bigger heading jumps are teleports, not turns
constexpr float kHelperMinSpeed = 1.0f;       // m/s
constexpr float kMaxSpeedFade = 5.0f;         // km/h below the speed limit over which the drive fades out
constexpr float kHoldStillHandbrakeBelow = 5.0f;  // km/h
constexpr float kDriftHelpFrom = 0.1f;        // rear slip at which the drift's steering help starts to come in
constexpr float kDriftHelpFull = 0.35f;       // and at which it is in fully
constexpr float kSlideMinSpeed = 3.0f;        // m/s below which a slide angle means nothing
constexpr float kSpinGuardRamp = 15.0f;       // degrees past the guard angle over which it comes in fully
constexpr float kSpinGuardRate = 20.0f;       // per second: how fast a full-strength guard stops the turn
constexpr float kBalanceAngleRate = 2.5f;     // per second: how fast the slide angle closes on its target
constexpr float kBalanceYawRate = 12.0f;      // per second: how fast a full-strength balance sets the yaw
constexpr float kSpeedHoldBand = 2.0f;        // m/s over the slide's entry speed over which the hold comes in fully

// Same order as the DriveType enumerators, with AllWheelDrive second; a new drive type has to go
// into both at the same position.
const char* const kDriveTypeNames[] = {"RearWheelDrive", "AllWheelDrive", "FrontWheelDrive"};

// Builds a reader for a nested settings record. The record is read straight into the controller's
// member and then asked for its own verdict through problem(); a non-empty text is passed to
// ctx.fail. This allows checks on the record as a whole, which a range on one field cannot
// express.
template <class Settings>
eng::FieldList<VehicleController>::Reader checkedRecord(Settings VehicleController::*member) {
  return [member](VehicleController& c, const eng::json& j, const eng::FieldContext& ctx) {
    eng::readField(j, c.*member, ctx);
    if (const char* problem = (c.*member).problem(); *problem) ctx.fail(problem);
  };
}

// Moves value towards target by at most maxStep and stops exactly on it: from 0.98 towards 1 with
// a step of 0.05 the result is 1, not 1.03. maxStep must not be negative.
float approach(float value, float target, float maxStep) {
  if (value < target) return std::min(target, value + maxStep);
  return std::max(target, value - maxStep);
}

float headingOf(const glm::vec3& forward) { return std::atan2(forward.x, forward.z); }
}  // namespace

std::span<const char* const> enumNames(DriveType) { return kDriveTypeNames; }

void VehicleController::describeFields(eng::FieldList<VehicleController>& f) {
  f.add("canControl", &VehicleController::canControl);
  f.add("engineRunning", &VehicleController::engineRunning);
  f.add("lowBeamHeadlightsOn", &VehicleController::lowBeamHeadlightsOn);
  f.add("frontLeftWheel", &VehicleController::frontLeftWheel);
  f.add("frontRightWheel", &VehicleController::frontRightWheel);
  f.add("rearLeftWheel", &VehicleController::rearLeftWheel);
  f.add("rearRightWheel", &VehicleController::rearRightWheel);
  f.add("headlights", &VehicleController::headlights);
  f.add("driveType", &VehicleController::driveType);
  f.add("maxEngineTorque", &VehicleController::maxEngineTorque, eng::Range::atLeast(0));
  f.addCustom("engine", checkedRecord(&VehicleController::engine));
  f.addCustom("gearbox", checkedRecord(&VehicleController::gearbox));
  f.add("maxSpeed", &VehicleController::maxSpeed);
  f.add("maxReverseSpeed", &VehicleController::maxReverseSpeed);
  f.add("allWheelFrontShare", &VehicleController::allWheelFrontShare, eng::Range::between(0, 1));
  f.add("differentialLock", &VehicleController::differentialLock, eng::Range::between(0, 1));
  f.add("brakeTorque", &VehicleController::brakeTorque, eng::Range::atLeast(0));
  f.add("rearBrakeFactor", &VehicleController::rearBrakeFactor, eng::Range::atLeast(0));
  f.add("antiLockBrakes", &VehicleController::antiLockBrakes);
  f.add("handbrakeTorque", &VehicleController::handbrakeTorque, eng::Range::atLeast(0));
  f.add("handbrakeGripFactor", &VehicleController::handbrakeGripFactor, eng::Range::between(0, 1));
  f.add("steering", &VehicleController::steering);
  f.add("tractionHelperStrength", &VehicleController::tractionHelperStrength, eng::Range::between(0, 1));
  f.add("steeringHelperStrength", &VehicleController::steeringHelperStrength, eng::Range::between(0, 1));
  f.add("antiRollForceFront", &VehicleController::antiRollForceFront);
  f.add("antiRollForceRear", &VehicleController::antiRollForceRear);
  f.add("driftSpeedKeep", &VehicleController::driftSpeedKeep, eng::Range::between(0, 1));
  f.add("spinGuardAngle", &VehicleController::spinGuardAngle, eng::Range::atLeast(0));
  f.add("driftHelperStrength", &VehicleController::driftHelperStrength, eng::Range::between(0, 1));
  f.add("spinGuardStrength", &VehicleController::spinGuardStrength, eng::Range::between(0, 1));
  f.add("driftAngle", &VehicleController::driftAngle, eng::Range::between(0, 89));
  f.add("driftBalanceStrength", &VehicleController::driftBalanceStrength, eng::Range::between(0, 1));
  f.add("driftSteerRate", &VehicleController::driftSteerRate, eng::Range::atLeast(0));
  f.add("driftSpeedHold", &VehicleController::driftSpeedHold, eng::Range::between(0, 1));
  f.add("downforce", &VehicleController::downforce);
  f.add("airDrag", &VehicleController::airDrag);
}

// --- set-up ---------------------------------------------------------------------------------

void VehicleController::onCreated() { findDefaultParts(); }

void VehicleController::onEnabled() {
  findDefaultParts();
  hasHeading_ = false;
  hasTravelHeading_ = false;
}

// Runs on creation and again on each enable. Body and damage model are looked up afresh, while
// headlights and wheels that are already assigned are kept. Without a RigidBody the error is
// logged and onPhysicsStep returns early.
void VehicleController::findDefaultParts() {
  body_.reset(gameObject().getComponent<eng::RigidBody>());
  if (!body_) eng::log::errorf("VehicleController on \"{}\" needs a RigidBody on the same object", gameObject().path());
  damage_.reset(gameObject().getComponent<VehicleDamage>());
  if (!headlights) headlights.reset(gameObject().find("Headlights"));
  // The search runs only when all four slots are empty. A car with some wheels assigned keeps
  // exactly those, so a deliberately missing wheel is not filled in.
  if (!frontLeftWheel && !frontRightWheel && !rearLeftWheel && !rearRightWheel) {
    // No wheels named: take the car's wheel colliders by where they sit.
    for (WheelCollider* wheel : gameObject().getComponentsInChildren<WheelCollider>(true)) {
      glm::vec3 local = gameObject().inverseTransformPoint(wheel->gameObject().position());
      // Sorted in the car's own space: z of 0 or more is front, x below 0 is left. A wheel at
      // (-0.8, 0, 1.3) becomes the front left one. The first wheel found for a slot keeps it.
      auto& slot = local.z >= 0 ? (local.x < 0 ? frontLeftWheel : frontRightWheel)
                                : (local.x < 0 ? rearLeftWheel : rearRightWheel);
      if (!slot) slot.reset(wheel);
    }
  }
  for (WheelCollider* wheel : wheels()) wheel->setOwnedByController(true);
}

WheelList VehicleController::wheels() const {
  WheelList list;
  for (const auto* slot : {&frontLeftWheel, &frontRightWheel, &rearLeftWheel, &rearRightWheel})
    if (WheelCollider* wheel = slot->get()) list.push_back(wheel);
  return list;
}

// Compares by address with the two front slots. Whatever is not in them counts as rear, here and
// in isDriven, so pass only wheels that belong to this car.
bool VehicleController::isFront(const WheelCollider& wheel) const {
  return frontLeftWheel == &wheel || frontRightWheel == &wheel;
}

bool VehicleController::isDriven(const WheelCollider& wheel) const {
  switch (driveType) {
    case DriveType::RearWheelDrive: return !isFront(wheel);
    case DriveType::FrontWheelDrive: return isFront(wheel);
    case DriveType::AllWheelDrive: return true;
  }
  return false;
}

// The same choice as isDriven, made by slot number for the step code. It depends on the order set
// in refreshSlots: 0 and 1 are front, 2 and 3 rear.
bool VehicleController::isDrivenSlot(int slot) const {
  switch (driveType) {
    case DriveType::RearWheelDrive: return slot >= 2;
    case DriveType::FrontWheelDrive: return slot < 2;
    case DriveType::AllWheelDrive: return true;
  }
  return false;
}

void VehicleController::refreshSlots() {
  slots_ = {frontLeftWheel.get(), frontRightWheel.get(), rearLeftWheel.get(), rearRightWheel.get()};
  stepBody_ = body_.get();
  const glm::vec3 v = stepBody_ ? stepBody_->velocity() : glm::vec3(0.0f);
  stepRotation_ = gameObject().rotation();
  stepForward_ = stepRotation_ * glm::vec3(0, 0, 1);
  stepHeading_ = headingOf(stepForward_);
  stepKmh_ = glm::length(v) * 3.6f;
  stepForwardSpeed_ = glm::dot(v, stepForward_);
}

VehicleDamage* VehicleController::damage() const { return damage_.get(); }

void VehicleController::repair() {
  // Only raises a flag on the damage model; without one the call does nothing.
  if (VehicleDamage* d = damage_.get()) d->repairRequested = true;
}

// --- state ----------------------------------------------------------------------------------

float VehicleController::speed() const {
  eng::RigidBody* body = body_.get();
  return body ? glm::length(body->velocity()) * 3.6f : 0.0f;
}

// Projects the current velocity on the nose, so a car sliding purely sideways gives about 0 here
// while speed() still reports its full speed.
float VehicleController::forwardSpeed() const {
  eng::RigidBody* body = body_.get();
  return body ? glm::dot(body->velocity(), gameObject().forward()) : 0.0f;
}

int VehicleController::currentGear() const {
  if (!engineRunning) return 0;
  // gearIndex counts from 0, so index 0 is shown as first gear. Reverse is checked first because
  // it is reported as -1 whatever the index.
  return gearboxModel_.inReverse() ? -1 : gearboxModel_.gearIndex() + 1;
}

float VehicleController::rearSidewaysSlip() const {
  float sum = 0;
  // Signed values are added, so rear wheels slipping in opposite directions cancel out; isDrifting
  // adds magnitudes instead. The sum is halved even when a rear wheel is absent, which then counts
  // as no slip.
  for (WheelCollider* wheel : {rearLeftWheel.get(), rearRightWheel.get()})
    if (wheel) sum += wheel->sidewaysSlip();
  return sum / 2.0f;
}

bool VehicleController::isDrifting() const {
  float sum = 0;
  for (WheelCollider* wheel : {rearLeftWheel.get(), rearRightWheel.get()})
    if (wheel) sum += std::fabs(wheel->sidewaysSlip());
  return sum / 2.0f > kDriftSlip;
}

bool VehicleController::isStabilityBroken() const {
  VehicleDamage* d = damage_.get();
  return d && d->isStabilityBroken();
}

// --- each step ------------------------------------------------------------------------------

VehicleController::Controls VehicleController::currentControls() const {
  // Starts with all controls at zero. With control taken away, throttle and steer therefore stay
  // 0, and the front wheels return to straight at the normal steering rate.
  Controls c;
  if (!canControl) {
    // Brakes on; the handbrake only once nearly stopped, or a car losing control at speed
    // (the end of a race) would spin.
    c.brake = 1;
    c.handbrake = stepKmh_ < kHoldStillHandbrakeBelow ? 1.0f : 0.0f;
    c.holdStill = true;
    return c;
  }
  // Input sources may write any number; the clamps keep later products, such as pedal times
  // torque, within their designed range.
  c.throttle = std::clamp(input.throttle, 0.0f, 1.0f);
  c.brake = std::clamp(input.brake, 0.0f, 1.0f);
  c.steer = std::clamp(input.steer, -1.0f, 1.0f);
  c.handbrake = std::clamp(input.handbrake, 0.0f, 1.0f);
  return c;
}

void VehicleController::onPhysicsStep() {
  refreshSlots();
  eng::RigidBody* body = stepBody_;
  if (!body) return;
  const float dt = eng::Time::kFixedDeltaTime;
  const Controls controls = currentControls();
  if (!controls.holdStill && (controls.throttle > 0 || controls.brake > 0 || controls.steer != 0) && body->isSleeping())
    body->wakeUp();

  updateSteering(controls, dt);
  WheelCollider::probeGround(slots_);
  updateDrivetrain(controls, dt);
  applyBrakes(controls);
  applyAntiRoll(dt);
  applyAerodynamics();
  applySteeringHelper(dt);
  applyDriftAssist(controls);
}

void VehicleController::updateSteering(const Controls& controls, float dt) {
  steerInput_ = approach(steerInput_, controls.steer, steering.steerSpeed * dt);
  float kmh = stepKmh_;
  float speedFraction = std::clamp(kmh / std::max(1.0f, steering.highSpeedSteerAt), 0.0f, 1.0f);
  float lock = steering.maxSteerAngle + (steering.highSpeedSteerAngle - steering.maxSteerAngle) * speedFraction;
  // Steering into a slide needs the full lock at any speed, or no drift could be caught.
  if (eng::RigidBody* body = stepBody_) {
    float slide = glm::dot(body->velocity(), stepRotation_ * glm::vec3(1, 0, 0));
    if (steerInput_ * slide > 0 && std::fabs(slide) > kCounterSteerSlide) lock = steering.maxSteerAngle;
  }
  steerAngle_ = steerInput_ * lock;
  for (WheelCollider* wheel : {slots_[0], slots_[1]})
    if (wheel) wheel->steerAngle = steerAngle_;
}

// Mean measured speed of the driven wheels, wheelspin included. Torn-off wheels are left out so
// they cannot distort the engine speed; with none left the result is 0.
float VehicleController::drivenWheelRPM() const {
  float sum = 0;
  int count = 0;
  for (int i = 0; i < 4; ++i)
    if (WheelCollider* wheel = slots_[i]; wheel && isDrivenSlot(i) && !wheel->isDetached()) {
      sum += wheel->rpm();
      ++count;
    }
  return count ? sum / float(count) : 0.0f;
}

// Works from the car's forward speed, so it ignores wheelspin and is negative when rolling
// backwards. With several driven wheels the radius of the last slot is used. At 10 m/s and a
// radius of 0.3 m this gives 33.3 rad/s, about 318 rpm.
float VehicleController::roadWheelRPM() const {
  WheelCollider* driven = nullptr;
  for (int i = 0; i < 4; ++i)
    if (slots_[i] && isDrivenSlot(i)) driven = slots_[i];
  if (!driven) return 0;
  return stepForwardSpeed_ / driven->radius * 60.0f / (2.0f * glm::pi<float>());
}

// Each wheel's slip is divided by its own peak slip before averaging, so tyres with different
// curves compare: 1 is the grip peak and 1.5 is half as much again. Airborne wheels are skipped.
float VehicleController::drivenForwardSlip() const {
  float sum = 0;
  int count = 0;
  for (int i = 0; i < 4; ++i)
    if (WheelCollider* wheel = slots_[i]; wheel && isDrivenSlot(i) && wheel->isGrounded()) {
      sum += wheel->forwardSlip() / wheel->forwardFriction.extremumSlip;
      ++count;
    }
  return count ? sum / float(count) : 0.0f;  // in multiples of the curve's peak slip
}

// In reverse the brake pedal is the accelerator; applyBrakes makes the opposite swap, and the two
// must be changed together.
float VehicleController::driveThrottle(const Controls& controls) const {
  if (controls.holdStill || !engineRunning) return 0;
  return gearboxModel_.inReverse() ? controls.brake : controls.throttle;
}

void VehicleController::updateDrivetrain(const Controls& controls, float dt) {
  const float forward = stepForwardSpeed_;
  const float wheelRPM = drivenWheelRPM();
  // Gear choice uses the road speed, so spinning tyres do not cause an upshift. While the car is
  // held the gearbox is not updated, or the held brake could be taken as a request for reverse.
  if (!controls.holdStill)
    gearboxModel_.update(gearbox, roadWheelRPM() * gearboxModel_.engagedRatio(gearbox), forward, controls.throttle,
                         controls.brake, dt);
  const float throttle = driveThrottle(controls);
  // The engine, unlike the gearbox, follows the real speed of the driven wheels, and only when
  // running and not between gears.
  const bool coupled = engineRunning && !gearboxModel_.isShifting();
  engineModel_.update(engine, engineRunning, throttle, wheelRPM * gearboxModel_.engagedRatio(gearbox), coupled, dt);

  float wheelTorque = engineModel_.torque(engine, maxEngineTorque, throttle) * gearboxModel_.ratio(gearbox);
  if (throttle > 0) {
    // Traction assist: drive that only spins the tyres past their grip peak is trimmed.
    float excess = std::clamp(std::fabs(drivenForwardSlip()) - 1.0f, 0.0f, 1.0f);
    // At 1.5 times the peak slip, excess is 0.5, and a strength of 0.15 trims the torque to 1 -
    // 0.075 = 92.5 percent. Up to the peak nothing is taken away.
    wheelTorque *= 1.0f - tractionHelperStrength * excess;
    float limit = gearboxModel_.inReverse() ? maxReverseSpeed : maxSpeed;
    // With a limit of 240 km/h, 237 leaves 3 / 5 = 60 percent of the drive, and from 240 on there
    // is none. The clamp keeps the factor from turning negative and driving the car backwards.
    wheelTorque *= std::clamp((limit - stepKmh_) / kMaxSpeedFade, 0.0f, 1.0f);
  }
  shareDriveTorque(wheelTorque, dt);
}

// Splits the drive between the driven wheels; a limited-slip differential passes torque from
// the faster wheel of an axle to the slower one, which keeps both rear tyres sliding together
// in a drift instead of burning off only the unloaded inner one.
void VehicleController::shareDriveTorque(float wheelTorque, float dt) {
  // Cleared first because undriven and torn-off wheels are not written below and would otherwise
  // keep the torque of an earlier step.
  for (WheelCollider* wheel : slots_)
    if (wheel) wheel->motorTorque = 0;
  auto driveAxle = [&](WheelCollider* left, WheelCollider* right, float torque) {
    std::array<WheelCollider*, 2> pair{left, right};
    int attached = 0;
    for (WheelCollider* w : pair) attached += (w && !w->isDetached()) ? 1 : 0;
    if (!attached) return;
    // The axle's torque is divided among attached wheels only, so a single remaining wheel
    // receives all of it.
    for (WheelCollider* w : pair)
      if (w && !w->isDetached()) w->motorTorque = torque / float(attached);
    if (attached == 2) {
      float inertia = 0.5f * left->mass * left->radius * left->radius;
      // For two equal wheels, inertia times half the speed difference over dt is the torque that
      // brings both to their mean speed in one step. A differentialLock of 1 asks for all of that
      // and 0.8 for 80 percent. Adding it on one side and subtracting it on the other leaves the
      // axle's total unchanged.
      float lock = differentialLock * inertia * (right->angularVelocity() - left->angularVelocity()) / (2.0f * dt);
      left->motorTorque += lock;
      right->motorTorque -= lock;
    }
  };
  switch (driveType) {
    case DriveType::RearWheelDrive: driveAxle(slots_[2], slots_[3], wheelTorque); break;
    case DriveType::FrontWheelDrive: driveAxle(slots_[0], slots_[1], wheelTorque); break;
    case DriveType::AllWheelDrive:
      // At a share of 0.4, 1000 N·m becomes 400 for the front axle and 600 for the rear, and each
      // axle then balances its own two wheels.
      driveAxle(slots_[0], slots_[1], wheelTorque * allWheelFrontShare);
      driveAxle(slots_[2], slots_[3], wheelTorque * (1.0f - allWheelFrontShare));
      break;
  }
}

float VehicleController::brakeFor(const WheelCollider& wheel, bool front, float pedal) const {
  // With the default settings a full pedal asks for 2600 N·m at a front wheel and 2600 * 0.6 =
  // 1560 at a rear one.
  float torque = brakeTorque * pedal * (front ? 1.0f : rearBrakeFactor);
  if (antiLockBrakes && wheel.isGrounded()) {
    // A wheel gets no more than its tyre can pass to the road at the grip peak, so it never locks.
    torque = std::min(torque, kAbsPeakShare * wheel.forwardGripLimit() * wheel.radius);
  }
  return torque;
}

void VehicleController::applyBrakes(const Controls& controls) {
  // In reverse the brake pedal drives and the throttle pedal brakes.
  const float pedal = controls.holdStill ? 1.0f : (gearboxModel_.inReverse() ? controls.throttle : controls.brake);
  for (int i = 0; i < 4; ++i) {
    WheelCollider* wheel = slots_[i];
    if (!wheel) continue;
    const bool front = i < 2;
    wheel->brakeTorque = brakeFor(*wheel, front, pedal);
    // Reset on every step, so side grip returns as soon as the handbrake is released.
    wheel->sidewaysGripScale = 1.0f;
    if (!front && controls.handbrake > 0) {
      // Added after the anti-lock cap on purpose of order: inside brakeFor it would be limited too
      // and could not lock the rear wheels. Half a pull with a grip factor of 0.6 gives a side
      // grip of 1 - 0.4 * 0.5 = 0.8.
      wheel->brakeTorque += handbrakeTorque * controls.handbrake;
      wheel->sidewaysGripScale = 1.0f + (handbrakeGripFactor - 1.0f) * controls.handbrake;
    }
  }
}

void VehicleController::applyAntiRoll(float dt) {
  auto axleForce = [&](WheelCollider* left, WheelCollider* right, float antiRollForce) {
    if (!left || !right) return std::pair{0.0f, 0.0f};
    if (!left->isGrounded() && !right->isGrounded()) return std::pair{0.0f, 0.0f};
    float difference = (left->compression() - right->compression()) * left->suspensionDistance;
    float force = antiRollForce * difference;
    return std::pair{left->isGrounded() ? force : 0.0f, right->isGrounded() ? -force : 0.0f};
  };
  auto [fl, fr] = axleForce(slots_[0], slots_[1], antiRollForceFront);
  auto [rl, rr] = axleForce(slots_[2], slots_[3], antiRollForceRear);
  const float extras[] = {fl, fr, rl, rr};
  WheelCollider::applyForces(slots_, extras, dt);
}

void VehicleController::applyAerodynamics() {
  eng::RigidBody* body = stepBody_;
  glm::vec3 v = body->velocity();
  float speedSquared = glm::dot(v, v);
  if (speedSquared < 1e-4f) return;
  float along = glm::dot(v, stepForward_);
  body->addForce(-airDrag * std::sqrt(speedSquared) * v - (stepRotation_ * glm::vec3(0, 1, 0)) * (downforce * along * along));
}

// The velocity follows a share of every turn the car's nose makes while the tyres are on the
// ground: a drift still happens, but the car goes more where it points, so it can be held.
void VehicleController::applySteeringHelper(float /*dt*/) {
  eng::RigidBody* body = stepBody_;
  float heading = stepHeading_;
  float turned = wrapAngle(heading - lastHeading_);
  bool valid = hasHeading_;
  lastHeading_ = heading;
  hasHeading_ = true;
  const float strength = helperStrength();
  if (!valid || std::fabs(turned) > kHelperMaxYawStep || strength <= 0) return;
  for (WheelCollider* wheel : slots_)
    if (wheel && !wheel->isGrounded()) return;
  glm::vec3 v = body->velocity();
  if (glm::dot(v, v) < kHelperMinSpeed * kHelperMinSpeed) return;  // and a parked car may fall asleep
  glm::quat turn = glm::angleAxis(turned * strength, glm::vec3(0, 1, 0));
  body->setVelocity(turn * v);
}

// Blended in with the rear's slide rather than switched at the drifting threshold, or the help
// would straighten a starting slide, drop out, and let it grow again, step after step.
float VehicleController::helperStrength() const {
  // A rear slip of 0.225 lies halfway between 0.1 and 0.35, so strengths of 0.1 for steering and
  // 0.5 for drift blend to 0.3. A drift strength below the steering one is ignored, so sliding
  // never weakens the help.
  const float slide = std::clamp((std::fabs(rearSidewaysSlip()) - kDriftHelpFrom) / (kDriftHelpFull - kDriftHelpFrom), 0.0f, 1.0f);
  return steeringHelperStrength + std::max(0.0f, driftHelperStrength - steeringHelperStrength) * slide;
}

// `travelHeading` is the heading of `velocity` on the ground (the step has it already).
float VehicleController::slideAngle(glm::vec3 velocity, float travelHeading) const {
  glm::vec3 nose = stepForward_;
  velocity.y = 0;
  nose.y = 0;
  if (glm::dot(velocity, velocity) < kSlideMinSpeed * kSlideMinSpeed || glm::dot(nose, nose) < 1e-4f) return 0;
  return wrapAngle(stepHeading_ - travelHeading);  // the nose's heading: the same atan2 of the same x and z
}

// 0 while the rear tyres grip, rising to 1 between their grip peak and the drifting slip: the
// slide helpers leave an ordinary corner alone and are in fully once the car drifts.
float VehicleController::rearSlideShare() const {
  WheelCollider* rear = slots_[2] ? slots_[2] : slots_[3];
  if (!rear) return 0;
  const float peak = rear->sidewaysFriction.extremumSlip;
  if (peak >= kDriftSlip) return isDrifting() ? 1.0f : 0.0f;
  return std::clamp((std::fabs(rearSidewaysSlip()) - peak) / (kDriftSlip - peak), 0.0f, 1.0f);
}

// The turn of the travel is measured from step to step, so it is known on every step and not
// only while drifting (a balance starting mid-slide must know how fast the travel already turns).
float VehicleController::travelTurnRate(const glm::vec3& velocity, float heading) {
  const bool moving = velocity.x * velocity.x + velocity.z * velocity.z >= kSlideMinSpeed * kSlideMinSpeed;
  const float turned = wrapAngle(heading - lastTravelHeading_);
  const bool valid = hasTravelHeading_ && moving && std::fabs(turned) <= kHelperMaxYawStep;
  lastTravelHeading_ = heading;
  hasTravelHeading_ = moving;
  return valid ? turned / eng::Time::kFixedDeltaTime : 0.0f;
}

void VehicleController::applyDriftAssist(const Controls& controls) {
  eng::RigidBody* body = stepBody_;
  const glm::vec3 v = body->velocity();
  const float travelHeading = headingOf(v);
  const float turnRate = travelTurnRate(v, travelHeading);
  for (WheelCollider* wheel : slots_)
    if (wheel && !wheel->isGrounded()) return;  // in the air or a wheel lost: no help
  const float speed = glm::length(v);
  if (speed < kSlideMinSpeed || gearboxModel_.inReverse()) return;
  if (const float sliding = rearSlideShare(); sliding > 0) {
    const float slide = slideAngle(v, travelHeading);
    if (driftBalanceStrength > 0 && controls.throttle > 0 && !controls.holdStill)
      balanceSlide(controls, slide, turnRate, sliding);
    if (driftSteerRate > 0) steerSlide(slide, sliding);
  }
  if (!isDrifting()) {
    slideEntrySpeed_ = -1;
    return;
  }
  if (slideEntrySpeed_ < 0) slideEntrySpeed_ = speed;
  keepSlideSpeed(controls, v, speed);

  if (spinGuardStrength > 0) {
    const glm::vec3 now = body->velocity();  // the slide helpers may have turned it
    const float slide = slideAngle(now, headingOf(now));
    const float beyond = std::fabs(slide) - glm::radians(spinGuardAngle);
    glm::vec3 w = body->angularVelocity();
    // Turning the nose further from the travel: the same sign as the slide.
    if (beyond > 0 && w.y * slide > 0) {
      const float ramp = std::clamp(beyond / glm::radians(kSpinGuardRamp), 0.0f, 1.0f);
      w.y *= std::exp(-spinGuardStrength * ramp * kSpinGuardRate * eng::Time::kFixedDeltaTime);
      body->setAngularVelocity(w);
    }
  }
}

// The tyres' net push along the travel: what a slide scrubs off is partly given back, what would
// take it past the speed it began at is taken back, so the speed settles instead of drifting off.
void VehicleController::keepSlideSpeed(const Controls& controls, const glm::vec3& velocity, float speed) {
  if (controls.throttle <= 0 || (driftSpeedKeep <= 0 && driftSpeedHold <= 0)) return;
  const glm::vec3 travel = velocity / speed;
  glm::vec3 tyres(0.0f);
  for (WheelCollider* wheel : slots_)
    if (wheel) tyres += wheel->tyreForce();
  const float along = glm::dot(tyres, travel);
  if (along < 0) {
    stepBody_->addForce(travel * (-along * driftSpeedKeep * controls.throttle));
  } else if (driftSpeedHold > 0) {
    const float over = std::clamp((speed - slideEntrySpeed_) / kSpeedHoldBand, 0.0f, 1.0f);
    stepBody_->addForce(travel * (-along * driftSpeedHold * over));
  }
}

// The nose is turned at the rate of the travel plus what closes the gap to the target angle, on
// the side the car slides to; the yaw the tyres give is blended towards that, not replaced, so a
// hard counter-steer or the brakes can still end the slide.
void VehicleController::balanceSlide(const Controls& controls, float slide, float turnRate, float share) {
  if (slide == 0) return;
  const float target = std::copysign(glm::radians(driftAngle) * controls.throttle, slide);
  const float wanted = turnRate + kBalanceAngleRate * (target - slide);
  glm::vec3 w = stepBody_->angularVelocity();
  w.y += (wanted - w.y) * share *
         (1.0f - std::exp(-driftBalanceStrength * kBalanceYawRate * eng::Time::kFixedDeltaTime));
  stepBody_->setAngularVelocity(w);
}

// The front wheels point at slide + steer angle from the travel; the travel turns towards them.
void VehicleController::steerSlide(float slide, float share) {
  const float towardsFront = wrapAngle(slide + glm::radians(steerAngle_));
  const float turn =
      std::clamp(share * driftSteerRate * towardsFront * eng::Time::kFixedDeltaTime, -kHelperMaxYawStep, kHelperMaxYawStep);
  stepBody_->setVelocity(glm::angleAxis(turn, glm::vec3(0, 1, 0)) * stepBody_->velocity());
}

void VehicleController::onUpdate() { applyHeadlights(); }

void VehicleController::applyHeadlights() {
  eng::GameObject* lights = headlights.get();
  // headlightsShown_ starts at -1, which matches neither state, so the first call always applies.
  // Without a headlights object nothing is recorded, and the state is applied once one is
  // assigned.
  if (!lights || headlightsShown_ == int(lowBeamHeadlightsOn)) return;
  lights->setActive(lowBeamHeadlightsOn);
  headlightsShown_ = int(lowBeamHeadlightsOn);
}

}  // namespace veh
