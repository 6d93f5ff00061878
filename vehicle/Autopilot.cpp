#include "vehicle/Autopilot.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/RigidBody.h"
#include "vehicle/AngleWrap.h"
#include "vehicle/VehicleController.h"
#include "vehicle/TrackReset.h"
#include "vehicle/VehicleManager.h"
#include "vehicle/WaypointPath.h"

#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <cmath>

namespace veh {

namespace {
bool gGlobalEnabled = false;

constexpr float kPi = glm::pi<float>();
constexpr float kFallbackRadius = 30.0f;  // metres: the circle driven in a scene without a line
constexpr float kStuckBelowKmh = 4.0f;
constexpr float kBendSpan = 8.0f;  // metres over which the bends ahead are measured for the speed

float headingOf(const glm::vec3& v) { return std::atan2(v.x, v.z); }
float kmh(float ms) { return ms * 3.6f; }
float ms(float kmhValue) { return kmhValue / 3.6f; }

// The input layer asks for the player car's pilot twice a frame, and a component search
// costs more than the rest of its frame's work: the one last found is kept while it lives.
Autopilot* pilotOf(eng::GameObject& object) {
  static eng::Ref<Autopilot> last;
  Autopilot* cached = last.get();
  if (cached && !cached->isDestroyed() && &cached->gameObject() == &object) return cached;
  Autopilot* found = object.getComponent<Autopilot>();
  if (found) last.reset(found);
  return found;
}
}  // namespace

void Autopilot::describeFields(eng::FieldList<Autopilot>& f) {
  f.add("path", &Autopilot::path);
  f.add("topSpeed", &Autopilot::topSpeed);
  f.add("cornerGrip", &Autopilot::cornerGrip);
  f.add("gripCornerGrip", &Autopilot::gripCornerGrip);
  f.add("minimumSpeed", &Autopilot::minimumSpeed);
  f.add("lookAheadDistance", &Autopilot::lookAheadDistance);
  f.add("lookAheadTime", &Autopilot::lookAheadTime);
  f.add("drift", &Autopilot::drift);
  f.add("driftBend", &Autopilot::driftBend);
  f.add("driftAngle", &Autopilot::driftAngle);
  f.add("driftEntrySpeed", &Autopilot::driftEntrySpeed);
  f.add("handbrakeFlick", &Autopilot::handbrakeFlick);
  f.add("flickSteer", &Autopilot::flickSteer);
  f.add("entryLead", &Autopilot::entryLead);
  f.add("steerBias", &Autopilot::steerBias);
  f.add("slipGain", &Autopilot::slipGain);
  f.add("travelGain", &Autopilot::travelGain);
  f.add("throttleBase", &Autopilot::throttleBase);
  f.add("throttleSlipGain", &Autopilot::throttleSlipGain);
  f.add("offsetAngleGain", &Autopilot::offsetAngleGain);
  f.add("speedGain", &Autopilot::speedGain);
  f.add("driftSpeedMargin", &Autopilot::driftSpeedMargin);
  f.add("overAngleGain", &Autopilot::overAngleGain);
  f.add("recoverAngle", &Autopilot::recoverAngle);
  f.add("slipDamping", &Autopilot::slipDamping);
  f.add("exitHold", &Autopilot::exitHold);
  f.add("stuckReset", &Autopilot::stuckReset);
}

// --- the global switch ------------------------------------------------------------------------

void Autopilot::setGlobalEnabled(bool enabled) {
  gGlobalEnabled = enabled;
  applyGlobalSwitch();
}

bool Autopilot::globalEnabled() { return gGlobalEnabled; }

void Autopilot::applyGlobalSwitch() {
  if (!eng::Engine::exists()) return;
  VehicleController* car = VehicleManager::activePlayerVehicle();
  if (!car) return;  // applied once a car is registered
  eng::GameObject& object = car->gameObject();
  Autopilot* pilot = pilotOf(object);
  if (gGlobalEnabled) {
    // A showroom car or one waiting for the start takes no input: nothing to drive yet.
    if (!pilot && !car->canControl) return;
    if (!pilot) {
      pilot = &object.addComponent<Autopilot>();
      pilot->addedBySwitch = true;
    }
    if (!pilot->enabled()) pilot->setEnabled(true);
  } else if (pilot && pilot->addedBySwitch && pilot->enabled()) {
    pilot->setEnabled(false);
    car->input = VehicleInput{};  // let go of the pedals; the player's controls take over
  }
}

bool Autopilot::isDriving(const VehicleController& car) {
  const Autopilot* pilot = pilotOf(car.gameObject());
  return pilot && pilot->isActiveAndEnabled();
}

// --- following the line ------------------------------------------------------------------------

void Autopilot::onEnabled() {
  ready_ = false;
  phase_ = Phase::Grip;
  phaseTime_ = 0;
}

bool Autopilot::prepare() {
  if (ready_) return true;
  car_.reset(gameObject().getComponent<VehicleController>());
  if (!car_) {
    if (!warned_) eng::log::errorf("Autopilot on \"{}\" needs a VehicleController on the same object", gameObject().path());
    warned_ = true;
    return false;
  }
  WaypointPath* line = path.get();
  if (!line) line = scene().findFirstActive<WaypointPath>();
  std::vector<glm::vec3> points;
  bool closed = true;
  if (line) {
    points = line->points();
    closed = line->closedLoop;
    if (points.size() < 3) {
      if (!warned_)
        eng::log::errorf("WaypointPath \"{}\" needs at least 3 active child objects as waypoints; it has {}",
                         line->gameObject().path(), points.size());
      warned_ = true;
      return false;
    }
  } else {
    // No line in this scene: circle beside where the car stands, turning right.
    const eng::GameObject& body = car_->gameObject();
    glm::vec3 forward = body.forward();
    forward.y = 0;
    forward = glm::length(forward) > 1e-4f ? glm::normalize(forward) : glm::vec3(0, 0, 1);
    glm::vec3 right(forward.z, 0, -forward.x);
    glm::vec3 centre = body.position() + right * kFallbackRadius;
    for (int i = 0; i < 16; ++i) {
      float a = float(i) / 16.0f * 2.0f * kPi;
      points.push_back(centre - right * (std::cos(a) * kFallbackRadius) + forward * (std::sin(a) * kFallbackRadius));
    }
    eng::log::infof("Autopilot: no WaypointPath in scene \"{}\"; circling beside the start", scene().name());
  }
  line_.build(points, closed, 1.0f, kBendSpan);
  s_ = line_.project(car_->gameObject().position());
  travelled_ = 0;
  laps_ = 0;
  ready_ = true;
  return true;
}

void Autopilot::locateOnPath(const glm::vec3& position) {
  float previous = s_;
  s_ = line_.project(position, s_, 12.0f);
  float moved = s_ - previous;
  if (line_.closed()) moved = remainderOf(moved, line_.length());
  travelled_ += moved;
  if (travelled_ >= line_.length()) {
    travelled_ -= line_.length();
    ++laps_;
  }
  located_ = position;
  locatedAt_ = s_;
}

// Where the car stood against the line at its last step is worked out when asked: a drift asks
// for it, a step on grip does not.
void Autopilot::placeAgainstLine(float& offPath, float& lateralOffset) const {
  if (line_.empty()) {
    offPath = lateralOffset = 0;
    return;
  }
  glm::vec3 onLine, tangent;
  line_.pointAndTangentAt(locatedAt_, onLine, tangent);
  offPath = glm::length(glm::vec2(onLine.x - located_.x, onLine.z - located_.z));
  glm::vec3 right(tangent.z, 0.0f, -tangent.x);
  lateralOffset = glm::dot(located_ - onLine, right);
}

float Autopilot::distanceFromPath() const {
  float offPath, lateralOffset;
  placeAgainstLine(offPath, lateralOffset);
  return offPath;
}

float Autopilot::lateralOffset() const {
  float offPath, lateralOffset;
  placeAgainstLine(offPath, lateralOffset);
  return lateralOffset;
}

float Autopilot::targetSpeed(float speedMs, float grip) const {
  // Look as far ahead as it takes to brake down for the bend.
  float brakingDistance = 10.0f + speedMs * speedMs / (2.0f * 5.0f);
  float bend = line_.sharpestBendAhead(s_, brakingDistance, kBendSpan);
  float cornerSpeed = bend > 1e-4f ? std::sqrt(grip / bend) : ms(topSpeed);
  return std::clamp(cornerSpeed, ms(minimumSpeed), ms(topSpeed));
}

void Autopilot::onPhysicsStep() {
  if (!prepare()) return;
  VehicleController& car = *car_;
  eng::RigidBody* body = car.rigidBody();
  if (!body) return;
  const float dt = eng::Time::kFixedDeltaTime;
  const eng::GameObject& object = car.gameObject();
  const glm::vec3 position = object.position();
  locateOnPath(position);

  glm::vec3 velocity = body->velocity();
  velocity.y = 0;
  const float speed = glm::length(velocity);
  const float heading = headingOf(object.forward());
  const float travel = speed > 2.0f ? headingOf(velocity) : heading;
  const float slipAngle = wrapAngle(heading - travel);  // positive: nose right of travel

  const float ahead = lookAheadDistance + lookAheadTime * speed;
  const glm::vec3 aim = line_.pointAt(s_ + ahead);
  const float aimHeading = headingOf(aim - position);
  // On grip the bends that matter are the one behind (is this a straight?) and, on a straight,
  // the one a flick would be for; in a drift, the one ahead. A grip step that starts a flick
  // reads no bend ahead either: the flick holds its lock whatever the line does.
  const bool gripping = phase_ == Phase::Grip;
  const float bend = gripping ? 0.0f : line_.curvatureAt(s_ + ahead * 0.5f, 10.0f);
  const bool onStraight = gripping && std::fabs(line_.curvatureAt(s_ - 3.0f, 6.0f)) < driftBend;
  // Flicked any earlier, the car rotates before the bend and cuts inside it.
  const float entryBend = onStraight ? line_.curvatureAt(s_ + entryLead * speed, 6.0f) : 0.0f;
  // Planned for a drift, except in a bend taken on grip (no flick came): grip allows less.
  const float wanted = targetSpeed(speed, gripping && !onStraight ? gripCornerGrip : cornerGrip);

  // Stuck against a barrier or spun to a stop: back on the track, as a player would press reset.
  stuckTime_ = car.canControl && kmh(speed) < kStuckBelowKmh ? stuckTime_ + dt : 0.0f;
  if (stuckTime_ > stuckReset && stuckReset > 0) {
    stuckTime_ = 0;
    phase_ = Phase::Grip;
    phaseTime_ = 0;
    TrackReset::putBackOnTrack(car);
    s_ = line_.project(car.gameObject().position());  // somewhere else on the line now
    return;
  }

  phaseTime_ += dt;
  choosePhase(speed, gripping ? entryBend : bend, slipAngle);
  VehicleInput in = phase_ == Phase::Grip ? gripDriving(car, speed, slipAngle, wrapAngle(aimHeading - heading), wanted)
                                          : driftDriving(car, speed, slipAngle, wrapAngle(aimHeading - travel), wanted, bend);
  car.input = in;
  last_ = in;
}

void Autopilot::choosePhase(float speedMs, float bend, float slipAngle) {
  auto enter = [&](Phase p) {
    phase_ = p;
    phaseTime_ = 0;
    exitTime_ = 0;
  };
  switch (phase_) {
    case Phase::Grip:
      // A flick is for the way into a bend: never again on its way out.
      if (drift && phaseTime_ > 0.3f && kmh(speedMs) >= driftEntrySpeed && std::fabs(bend) >= driftBend) {
        cornerSide_ = bend > 0 ? 1.0f : -1.0f;
        enter(Phase::Flick);
      }
      break;
    case Phase::Flick:
      if (phaseTime_ >= handbrakeFlick) enter(Phase::Hold);
      break;
    case Phase::Hold: {
      // The slide is carried on out of the bend for a moment, as a driver lets it run wide.
      bool cornerOver = bend * cornerSide_ < driftBend * 0.5f;
      exitTime_ = cornerOver ? exitTime_ + eng::Time::kFixedDeltaTime : 0.0f;
      bool spinning = std::fabs(slipAngle) > glm::radians(75.0f);
      bool tooSlow = kmh(speedMs) < driftEntrySpeed * 0.5f;
      // A bend the other way straight after needs its own flick, not this slide carried on.
      bool reversing = bend * cornerSide_ < -driftBend;
      if (((exitTime_ > exitHold || reversing) && phaseTime_ > 0.5f) || spinning || tooSlow) enter(Phase::Grip);
      break;
    }
  }
}

VehicleInput Autopilot::gripDriving(const VehicleController& car, float speedMs, float slipAngle, float aimError,
                                    float wanted) const {
  VehicleInput in;
  float lock = glm::radians(std::max(1.0f, car.steering.maxSteerAngle));
  if (std::fabs(slipAngle) > glm::radians(recoverAngle)) {
    // Sliding where no drift was asked for (or a spin): off the throttle, wheels along the travel.
    in.steer = std::clamp(-slipAngle / lock, -1.0f, 1.0f);
    return in;
  }
  in.steer = std::clamp(aimError * 1.6f / lock, -1.0f, 1.0f);
  float speedError = wanted - speedMs;
  in.throttle = std::clamp(speedError * 0.35f + 0.2f, 0.0f, 1.0f);
  in.brake = std::clamp(-speedError * 0.15f - 0.1f, 0.0f, 1.0f);
  if (in.brake > 0) in.throttle = 0;
  return in;
}

VehicleInput Autopilot::driftDriving(const VehicleController& car, float speedMs, float slipAngle, float travelError,
                                     float wanted, float bend) {
  VehicleInput in;
  const float lock = glm::radians(std::max(1.0f, car.steering.maxSteerAngle));
  const float slipRate = (slipAngle - lastSlip_) / eng::Time::kFixedDeltaTime;
  lastSlip_ = slipAngle;
  if (phase_ == Phase::Flick) {
    in.steer = cornerSide_ * flickSteer;
    in.handbrake = 1.0f;
    in.throttle = 0.5f;
    return in;
  }
  // Running wide asks for more angle: the drive then pulls the car round towards the inside.
  const float outward = -lateralOffset() * cornerSide_;
  const float angle = std::clamp(driftAngle + offsetAngleGain * outward, 0.4f * driftAngle, 1.6f * driftAngle);
  // Out of the bend the wanted angle winds down, so the slide runs on and straightens.
  const float unwinding = exitTime_ > 0 ? std::clamp(1.0f - exitTime_ / std::max(exitHold, 0.01f), 0.0f, 1.0f) : 1.0f;
  const float wantedSlip = cornerSide_ * glm::radians(angle) * unwinding;
  // Front wheels along the travel (counter-steer by the slip angle) with a little lock into
  // the corner to carry the front round, corrected towards the wanted angle and damped
  // against the angle changing, which is what catches a spin before it starts.
  float steerAngle = -slipAngle + cornerSide_ * glm::radians(steerBias) + slipGain * (wantedSlip - slipAngle) -
                     slipDamping * slipRate + travelGain * travelError;
  in.steer = std::clamp(steerAngle / lock, -1.0f, 1.0f);
  // Throttle holds the planned speed and keeps the tail out; too much angle is met hard, as
  // throttle is what swings the tail out further.
  float slideError = std::fabs(wantedSlip) - std::fabs(slipAngle);
  float slideTerm = slideError > 0 ? throttleSlipGain * slideError : overAngleGain * slideError;
  // The planned corner speed is a grip limit; held to it, a slide loses the throttle that keeps
  // it going and dies halfway round a tight bend.
  // On the way out the plan already looks at the straight: its speed is no target for a slide.
  const float speedTerm = exitTime_ > 0 ? 0.0f : speedGain * (wanted * driftSpeedMargin - speedMs);
  in.throttle = std::clamp(throttleBase + slideTerm + speedTerm, 0.0f, 1.0f);
  // A slide that dies in the middle of the bend gets another flick.
  if (std::fabs(slipAngle) < 0.5f * std::fabs(wantedSlip) && bend * cornerSide_ > driftBend) in.handbrake = 1.0f;
  return in;
}

}  // namespace veh
