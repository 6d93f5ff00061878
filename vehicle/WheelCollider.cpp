#include "vehicle/WheelCollider.h"

#include "vehicle/AngleWrap.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"

#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>

namespace veh {

namespace {
// Below this ground speed slips are measured against it instead, so that a car at rest does
// not read huge slips from millimetre-per-second jitter.
constexpr float kSlipReferenceSpeed = 0.5f;
// The tyre and brake solve shares the body with the other wheels; each may stop only its part.
constexpr float kWheelShareOfBody = 0.25f;
constexpr int kLongitudinalIterations = 4;
constexpr float kBumpStopStiffness = 10.0f;  // times the spring, past the end of travel
constexpr float kMaxForceAtFullTravel = 4.0f;  // the most a suspension pushes, in units of its full-travel spring force

// Keys compare bits, not values: a turn of -0 degrees is not the turn of 0 degrees to the bit.
bool sameBits(float a, float b) { return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b); }

// A car's wheel models share one parent and are placed one after the other, so its inverse
// rotation is asked for four times in a row with the same bits: kept for the last rotation
// asked, by its bits, it is the value glm::inverse gives to the bit.
const glm::quat& inverseRotation(const glm::quat& rotation) {
  struct Kept {
    std::array<std::uint64_t, 2> bits{};
    glm::quat inverse{0, 0, 0, 0};
    bool held = false;
  };
  static Kept kept;  // objects live on the main thread only
  std::array<std::uint64_t, 2> bits;
  static_assert(sizeof bits == sizeof rotation);
  std::memcpy(bits.data(), &rotation, sizeof rotation);
  if (!kept.held || bits != kept.bits) kept = {bits, glm::inverse(rotation), true};
  return kept.inverse;
}

// As setPositionAndRotation places it, with the parent's inverse rotation from the kept ones.
void placeAt(eng::GameObject& object, const glm::vec3& position, const glm::quat& rotation) {
  object.setPosition(position);
  const eng::GameObject* parent = object.parent();
  if (!parent) {
    object.setRotation(rotation);
    return;
  }
  object.setLocalRotation(glm::normalize(inverseRotation(parent->rotation()) * rotation));
}

void readCurve(SlipCurve& curve, const eng::json& j, const eng::FieldContext& ctx) {
  eng::readField(j, curve, ctx);
  if (const char* problem = curve.problem(); *problem) ctx.fail(problem);
}

}  // namespace

void WheelCollider::describeFields(eng::FieldList<WheelCollider>& f) {
  f.add("radius", &WheelCollider::radius, eng::Range::above(0));
  f.add("mass", &WheelCollider::mass, eng::Range::above(0));
  f.add("suspensionDistance", &WheelCollider::suspensionDistance, eng::Range::above(0));
  f.add("spring", &WheelCollider::spring, eng::Range::above(0));
  f.add("damper", &WheelCollider::damper, eng::Range::atLeast(0));
  f.add("forceAppPointDistance", &WheelCollider::forceAppPointDistance);
  f.addCustom("forwardFriction", [](WheelCollider& w, const eng::json& j, const eng::FieldContext& c) {
    readCurve(w.forwardFriction, j, c);
  });
  f.addCustom("sidewaysFriction", [](WheelCollider& w, const eng::json& j, const eng::FieldContext& c) {
    readCurve(w.sidewaysFriction, j, c);
  });
  f.add("rollingResistance", &WheelCollider::rollingResistance, eng::Range::atLeast(0));
  f.add("loadSensitivity", &WheelCollider::loadSensitivity, eng::Range::atLeast(0));
  f.add("groundLayers", &WheelCollider::groundLayers);
  f.add("model", &WheelCollider::model);
  f.add("motorTorque", &WheelCollider::motorTorque);
  f.add("brakeTorque", &WheelCollider::brakeTorque);
  f.add("steerAngle", &WheelCollider::steerAngle);
}

bool WheelCollider::getGroundHit(WheelHit& hit) const {
  if (!grounded_) return false;
  hit = hit_;
  return true;
}

float WheelCollider::rpm() const { return spin_ * 60.0f / (2.0f * glm::pi<float>()); }

float WheelCollider::compression() const { return 1.0f - std::clamp(extension_ / suspensionDistance, 0.0f, 1.0f); }

eng::RigidBody* WheelCollider::attachedRigidBody() const { return body_; }

void WheelCollider::onEnabled() {
  resolveBody();
  if (model && !modelTaken_) setModel(model.get());
  extension_ = suspensionDistance;
}

void WheelCollider::resolveBody() { body_ = gameObject().getComponentInParent<eng::RigidBody>(); }

void WheelCollider::setModel(eng::GameObject* newModel) {
  model.reset(newModel);
  placed_ = {};
  modelTaken_ = newModel != nullptr;
  if (newModel) modelRotationOffset_ = glm::inverse(gameObject().rotation()) * newModel->rotation();
}

void WheelCollider::setDetached(bool detached) {
  detached_ = detached;
  grounded_ = false;
  tyreForce_ = glm::vec3(0.0f);
  lastCompression_ = -1;
  if (!detached) spin_ = 0;
}

// Every change of a local transform or a parent stamps the object, so a mount worked out after
// the last stamp between wheel and body is still the one a fresh walk would give.
bool WheelCollider::mountStillHolds() const {
  const eng::GameObject* bodyObject = &body_->gameObject();
  if (mountBody_ != bodyObject) return false;
  for (const eng::GameObject* o = &gameObject(); o && o != bodyObject; o = o->parent())
    if (o->transformStamp() > mountWorkedOutAt_) return false;
  return true;
}

const WheelCollider::BodyMount& WheelCollider::bodyMount() const {
  if (mountStillHolds()) return mount_;
  const eng::GameObject* bodyObject = &body_->gameObject();
  glm::vec3 p(0.0f);
  glm::quat q(1, 0, 0, 0);
  for (const eng::GameObject* o = &gameObject(); o && o != bodyObject; o = o->parent()) {
    p = o->localRotation() * (o->localScale() * p) + o->localPosition();
    q = o->localRotation() * q;
  }
  mount_ = {p, q};
  mountBody_ = bodyObject;
  mountWorkedOutAt_ = eng::GameObject::transformClock();
  return mount_;
}

void WheelCollider::probeGround() {
  BodyPose pose;
  if (aimGroundRay(pose)) castGroundRay();
}

void WheelCollider::probeGround(std::span<WheelCollider* const> wheels) {
  eng::PhysicsWorld* world = eng::PhysicsWorld::current();
  bool any = false;
  glm::vec3 low(0.0f), high(0.0f);
  BodyPose pose;
  for (WheelCollider* wheel : wheels) {
    if (!wheel || !(wheel->rayAimed_ = wheel->aimGroundRay(pose))) continue;
    const glm::vec3 from = wheel->rayOrigin(), to = from - wheel->worldUp_ * wheel->rayLength();
    low = any ? glm::min(low, glm::min(from, to)) : glm::min(from, to);
    high = any ? glm::max(high, glm::max(from, to)) : glm::max(from, to);
    any = true;
  }
  if (!any) return;
  // What rests round the car is looked up once for the steps it takes to drive some metres.
  constexpr float kRoam = 12.0f;  // metres
  world->expectRaysWithin(low, high, kRoam);
  for (WheelCollider* wheel : wheels)
    if (wheel && wheel->rayAimed_) wheel->castGroundRay();
}

// Nothing moves the body's object while its wheels aim, so a pose read for one wheel holds for
// the others on the same body.
bool WheelCollider::aimGroundRay(BodyPose& pose) {
  grounded_ = false;
  if (!body_) resolveBody();
  if (detached_ || !body_ || !eng::PhysicsWorld::current()) return false;

  if (pose.body != body_) {
    const eng::GameObject& carObject = body_->gameObject();
    pose = {body_, carObject.position(), carObject.rotation()};
  }
  const glm::quat& carRotation = pose.rotation;
  const BodyMount& mount = bodyMount();
  const glm::quat wheelRotation = carRotation * mount.rotation;
  worldMount_ = pose.position + carRotation * mount.position;
  worldUp_ = wheelRotation * glm::vec3(0, 1, 0);
  worldSteered_ = wheelRotation * steerTurn();
  return true;
}

const glm::quat& WheelCollider::steerTurn() {
  if (!sameBits(steerTurnAngle_, steerAngle)) {
    steerTurnAngle_ = steerAngle;
    steerTurn_ = glm::angleAxis(glm::radians(steerAngle), glm::vec3(0, 1, 0));
  }
  return steerTurn_;
}

const glm::quat& WheelCollider::leanTurn(bool onRight) {
  if (const float lean = leanAngle(onRight); !sameBits(leanTurnAngle_, lean)) {
    leanTurnAngle_ = lean;
    leanTurn_ = glm::angleAxis(lean, glm::vec3(0, 0, 1));
  }
  return leanTurn_;
}

void WheelCollider::castGroundRay() {
  const float lift = rayLift();
  eng::RaycastHit ground;
  if (!eng::PhysicsWorld::current()->raycast(rayOrigin(), -worldUp_, rayLength(), ground, groundLayers, body_)) {
    extension_ = suspensionDistance;
    lastCompression_ = -1;
    return;
  }
  grounded_ = true;
  compressionNow_ = suspensionDistance - (ground.distance - lift - radius);  // beyond travel when > suspensionDistance
  extension_ = std::clamp(suspensionDistance - compressionNow_, 0.0f, suspensionDistance);
  hit_.point = ground.point;
  hit_.normal = ground.normal;
  hit_.collider = ground.collider;
}

float WheelCollider::suspensionForce(float dt, float compressionNow) const {
  float speed = lastCompression_ < 0 ? 0.0f : (compressionNow - lastCompression_) / dt;
  float force = spring * compressionNow + damper * speed;
  if (compressionNow > suspensionDistance) force += spring * kBumpStopStiffness * (compressionNow - suspensionDistance);
  // A wheel put back under a car that lies on its corner must lift it, not launch it.
  return std::clamp(force, 0.0f, spring * suspensionDistance * kMaxForceAtFullTravel);
}

float WheelCollider::effectiveMassAlong(const BodyResponse& response, const glm::vec3& direction,
                                        const glm::vec3& point) const {
  glm::vec3 arm = glm::cross(point - response.centerOfMass, direction);
  float inverse = response.inverseMass + glm::dot(arm, response.inverseInertia * arm);
  return inverse > 0 ? kWheelShareOfBody / inverse : 0.0f;
}

float WheelCollider::slideSpeed() const {
  if (!grounded_ || detached_) return 0.0f;
  float along = spin_ * radius - forwardSpeed_;
  return std::sqrt(along * along + lateralSpeed_ * lateralSpeed_);
}

void WheelCollider::measureSlip(const glm::vec3& contactVelocity) {
  glm::vec3 forward = worldSteered_ * glm::vec3(0, 0, 1);
  forward -= hit_.normal * glm::dot(forward, hit_.normal);
  float length = glm::length(forward);
  forward = length > 1e-5f ? forward / length : glm::vec3(0, 0, 1);
  hit_.forwardDir = forward;
  hit_.sidewaysDir = glm::cross(hit_.normal, forward);
  forwardSpeed_ = glm::dot(contactVelocity, hit_.forwardDir);
  lateralSpeed_ = glm::dot(contactVelocity, hit_.sidewaysDir);
  float reference = std::max(std::fabs(forwardSpeed_), kSlipReferenceSpeed);
  hit_.forwardSlip = (spin_ * radius - forwardSpeed_) / reference;
  hit_.sidewaysSlip = std::atan2(lateralSpeed_, reference);
}

// Wheel spin, brake and tyre as one small contact problem: the brake may hold the wheel with
// at most its torque, the tyre may push the car with at most its grip, and neither may more
// than stop the slip it works against in this step. A gripping tyre offers its peak grip
// (less what cornering already uses); once its slip has passed the peak it offers only what
// the slip curve gives there, so a spinning or locked wheel stays so until the torque
// eases. Slip-curve forces taken straight from the slip flicker on a wheel this light at 50
// steps a second; this keeps it stable and lets a braked car stand still.
float WheelCollider::solveLongitudinal(float dt, float load, float tyreLimitForce, float effectiveMass) {
  const float inertia = spinInertia();
  const float mass = std::max(effectiveMass, 1e-3f);
  float spin = spin_ + dt * motorTorque / inertia;
  float groundSpeed = forwardSpeed_;
  const float brakeLimit = (std::max(0.0f, brakeTorque) + rollingResistance * load * radius) * dt;
  const float tyreLimit = tyreLimitForce * dt;
  const float coupledMass = 1.0f / (radius * radius / inertia + 1.0f / mass);
  float brakeImpulse = 0, tyreImpulse = 0;
  for (int i = 0; i < kLongitudinalIterations; ++i) {
    const float lastBrake = brakeImpulse, lastTyre = tyreImpulse;
    float newBrake = std::clamp(brakeImpulse - spin * inertia, -brakeLimit, brakeLimit);
    spin += (newBrake - brakeImpulse) / inertia;
    brakeImpulse = newBrake;

    float slipSpeed = spin * radius - groundSpeed;
    float newTyre = std::clamp(tyreImpulse + slipSpeed * coupledMass, -tyreLimit, tyreLimit);
    float change = newTyre - tyreImpulse;
    tyreImpulse = newTyre;
    groundSpeed += change / mass;
    spin -= change * radius / inertia;
    // A pass that left both impulses where they were (held at a limit, as a sliding tyre's
    // is) is repeated to the bit by every pass after it: the state it hands on is its own, but
    // for the sign of a zero, which no pass can see while neither impulse is zero.
    if (brakeImpulse == lastBrake && tyreImpulse == lastTyre && lastBrake != 0 && lastTyre != 0) break;
  }
  spin_ = spin;
  endSlip_ = (spin * radius - groundSpeed) / std::max(std::fabs(groundSpeed), kSlipReferenceSpeed);
  return tyreImpulse / dt;
}

// Combined slip: each direction's slip as a fraction of its curve's peak, so that a spinning
// or locked tyre has little left for cornering, and a sliding one little for drive.
float WheelCollider::combinedSlip(float forwardFraction, float sidewaysFraction) {
  return std::sqrt(forwardFraction * forwardFraction + sidewaysFraction * sidewaysFraction);
}

float WheelCollider::forwardGripAt(float forwardFraction, float sidewaysFraction) const {
  const float combined = combinedSlip(forwardFraction, sidewaysFraction);
  if (combined < 1e-6f) return 0;
  return forwardFriction.evaluate(combined * forwardFriction.extremumSlip) * std::fabs(forwardFraction) / combined;
}

float WheelCollider::sidewaysGripAt(float forwardFraction, float sidewaysFraction) const {
  const float combined = combinedSlip(forwardFraction, sidewaysFraction);
  if (combined < 1e-6f) return 0;
  return sidewaysFriction.evaluate(combined * sidewaysFriction.extremumSlip) * sidewaysGripScale *
         std::fabs(sidewaysFraction) / combined;
}

// Grip per newton relative to the load at half travel, which is about where the car rests.
float WheelCollider::gripAtLoad(float load) const {
  const float restingLoad = spring * suspensionDistance * 0.5f;
  return std::clamp(1.0f - loadSensitivity * (load / restingLoad - 1.0f), 0.5f, 1.3f);
}

// The curve's side force, never more than what stops this wheel's share of the sideways slide
// in one step (at walking pace the curve alone would overshoot and jitter).
float WheelCollider::sidewaysForce(float dt, float load, float sidewaysGrip, float effectiveMass,
                                   float lateralSpeed) const {
  float curveForce = load * sidewaysGrip;
  float stoppingForce = effectiveMass * std::fabs(lateralSpeed) / dt;
  return -std::copysign(std::min(curveForce, stoppingForce), lateralSpeed);
}

void WheelCollider::spinFreely(float dt) {
  const float inertia = spinInertia();
  spin_ += dt * motorTorque / inertia;
  float brakeChange = std::max(0.0f, brakeTorque) * dt / inertia;
  spin_ = std::fabs(spin_) <= brakeChange ? 0.0f : spin_ - std::copysign(brakeChange, spin_);
  spin_ *= 0.999f;  // bearing and air drag
}

WheelCollider::BodyResponse WheelCollider::responseOf(const eng::RigidBody& body) {
  return {body.inverseMass(), body.inverseInertiaWorld(), body.worldCenterOfMass()};
}

void WheelCollider::applyForces(float dt, float extraSuspensionForce) { applyForcesWith(dt, extraSuspensionForce, nullptr); }

// Forces pushed on a body change nothing of its mass, inertia or centre until it steps, so the
// response read for the first grounded wheel holds for the others on the same body.
void WheelCollider::applyForces(std::span<WheelCollider* const> wheels, std::span<const float> extraSuspensionForces,
                                float dt) {
  const eng::RigidBody* readFor = nullptr;
  BodyResponse response;
  for (std::size_t i = 0; i < wheels.size(); ++i) {
    WheelCollider* wheel = wheels[i];
    if (!wheel) continue;
    if (wheel->grounded_ && wheel->body_ != readFor) {
      readFor = wheel->body_;
      response = responseOf(*readFor);
    }
    wheel->applyForcesWith(dt, extraSuspensionForces[i], wheel->grounded_ ? &response : nullptr);
  }
}

void WheelCollider::applyForcesWith(float dt, float extraSuspensionForce, const BodyResponse* response) {
  if (!grounded_) {
    if (!detached_) spinFreely(dt);
    spinAngle_ = wrapAngle(spinAngle_ + spin_ * dt);
    hit_.force = 0;
    tyreForce_ = glm::vec3(0.0f);
    return;
  }
  const float load = std::max(0.0f, suspensionForce(dt, compressionNow_) + extraSuspensionForce);
  lastCompression_ = compressionNow_;
  hit_.force = load;
  const float gripLoad = load * gripAtLoad(load);  // the load as the tyre's grip feels it

  glm::vec3 contactVelocity = body_->pointVelocity(hit_.point);
  if (eng::RigidBody* groundBody = hit_.collider ? hit_.collider->attachedRigidBody() : nullptr)
    contactVelocity -= groundBody->pointVelocity(hit_.point);
  measureSlip(contactVelocity);

  const float sidewaysFraction = hit_.sidewaysSlip / sidewaysFriction.extremumSlip;
  const float forwardPeak = forwardFriction.extremumValue * forwardFriction.stiffness;
  const bool wasGripping = std::fabs(endSlip_) <= forwardFriction.extremumSlip;
  // What cornering uses of the tyre leaves for drive and braking (the friction circle).
  const float sideUse = std::min(1.0f, sidewaysFriction.evaluate(hit_.sidewaysSlip) /
                                           std::max(1e-4f, sidewaysFriction.extremumValue * sidewaysFriction.stiffness));
  forwardLimit_ = wasGripping ? gripLoad * forwardPeak * std::sqrt(1.0f - sideUse * sideUse)
                              : gripLoad * forwardGripAt(endSlip_ / forwardFriction.extremumSlip, sidewaysFraction);
  const BodyResponse ownResponse = response ? BodyResponse{} : responseOf(*body_);
  const BodyResponse& body = response ? *response : ownResponse;
  const float forwardForce =
      solveLongitudinal(dt, load, forwardLimit_, effectiveMassAlong(body, hit_.forwardDir, hit_.point));

  // And what drive and braking use leaves for cornering: a spinning or locked tyre slides.
  float sideGrip;
  if (std::fabs(endSlip_) <= forwardFriction.extremumSlip) {
    float forwardUse = std::min(1.0f, std::fabs(forwardForce) / std::max(1e-3f, gripLoad * forwardPeak));
    sideGrip = sidewaysGripAt(0, sidewaysFraction) * std::sqrt(1.0f - forwardUse * forwardUse);
  } else {
    sideGrip = sidewaysGripAt(endSlip_ / forwardFriction.extremumSlip, sidewaysFraction);
  }
  const float sideForce =
      sidewaysForce(dt, gripLoad, sideGrip, effectiveMassAlong(body, hit_.sidewaysDir, hit_.point), lateralSpeed_);
  spinAngle_ = wrapAngle(spinAngle_ + spin_ * dt);

  const glm::vec3 wheelCentre = worldMount_ - worldUp_ * extension_;
  const glm::vec3 tyrePoint = hit_.point + worldUp_ * forceAppPointDistance;
  const glm::vec3 tyreForce = hit_.forwardDir * forwardForce + hit_.sidewaysDir * sideForce;
  tyreForce_ = tyreForce;
  body_->addForceAtPosition(worldUp_ * load, wheelCentre);
  body_->addForceAtPosition(tyreForce, tyrePoint);
  if (eng::RigidBody* groundBody = hit_.collider ? hit_.collider->attachedRigidBody() : nullptr)
    groundBody->addForceAtPosition(-(worldUp_ * load + tyreForce), hit_.point);
}

void WheelCollider::onPhysicsStep() {
  if (ownedByController_) return;
  // A parked body sleeps and would ignore the drive; a driven wheel wakes it.
  if (motorTorque != 0 && body_ && body_->isSleeping()) body_->wakeUp();
  probeGround();
  applyForces(eng::Time::kFixedDeltaTime);
}

glm::vec3 WheelCollider::wheelCenter() const {
  if (!body_) return gameObject().position();
  const glm::quat carRotation = body_->gameObject().rotation();
  const BodyMount& mount = bodyMount();
  return centreOnBody(carRotation, mount.position, carRotation * mount.rotation);
}

glm::quat WheelCollider::wheelRotation() const {
  if (!body_) return turnedAndSpun(gameObject().rotation(), false);
  const BodyMount& mount = bodyMount();
  return turnedAndSpun(body_->gameObject().rotation() * mount.rotation, mount.position.x > 0);
}

// `base` is the body's rotation times the wheel's in the body: the wheel's frame before
// steering, lean and spin.
glm::vec3 WheelCollider::centreOnBody(const glm::quat& carRotation, const glm::vec3& mount, const glm::quat& base) const {
  const glm::vec3 top = body_->gameObject().position() + carRotation * mount;
  const glm::vec3 up = base * glm::vec3(0, 1, 0);
  return top - up * extension_;
}

glm::quat WheelCollider::turnedAndSpun(const glm::quat& base, bool onRight) const {
  return turnedAndSpun(base, glm::angleAxis(glm::radians(steerAngle), glm::vec3(0, 1, 0)),
                       glm::angleAxis(leanAngle(onRight), glm::vec3(0, 0, 1)));
}

// The lean sits between steering and spin so that the wheel rolls about its leant axle instead
// of wobbling; a wheel on the car's right leans the other way round its forward axis.
glm::quat WheelCollider::turnedAndSpun(const glm::quat& base, const glm::quat& steer, const glm::quat& lean) const {
  return base * steer * lean * glm::angleAxis(spinAngle_, glm::vec3(1, 0, 0));
}

// The centre and the rotation share one look at the mount: the same pose wheelCenter and
// wheelRotation give, every frame for every wheel.
void WheelCollider::placeModel() {
  eng::GameObject* visual = model.get();
  if (!visual || detached_) return;
  if (!body_) {
    visual->setPositionAndRotation(wheelCenter(), wheelRotation() * modelRotationOffset_);
    return;
  }
  if (modelPlacedAsItStands(*visual)) return;
  const glm::quat carRotation = body_->gameObject().rotation();
  const BodyMount& mount = bodyMount();
  const glm::quat base = carRotation * mount.rotation;
  const bool onRight = mount.position.x > 0;
  placeAt(*visual, centreOnBody(carRotation, mount.position, base),
          turnedAndSpun(base, steerTurn(), leanTurn(onRight)) * modelRotationOffset_);
  placed_ = {visual, body_, eng::GameObject::transformClock(), spinAngle_, extension_, steerAngle, camber};
}

// Every input of the pose is the same and no object between the model or the wheel and the root
// was stamped since: the car stands where it stood, so the pose written would be the one written.
bool WheelCollider::modelPlacedAsItStands(const eng::GameObject& visual) const {
  const Placed& p = placed_;
  if (p.model != &visual || p.body != body_ || !sameBits(p.spinAngle, spinAngle_) || !sameBits(p.extension, extension_) ||
      !sameBits(p.steerAngle, steerAngle) || !sameBits(p.camber, camber))
    return false;
  for (const eng::GameObject* o = &visual; o; o = o->parent())
    if (o->transformStamp() > p.at) return false;
  for (const eng::GameObject* o = &gameObject(); o; o = o->parent())
    if (o->transformStamp() > p.at) return false;
  return true;
}

void WheelCollider::onLateUpdate() { placeModel(); }

}  // namespace veh
