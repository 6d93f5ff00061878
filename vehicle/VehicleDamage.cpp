/*
 * Adds up hard knocks, tears off wheels on strong side hits and puts them back on repair. A
 * collision report reaches takeImpact, which raises the total and at most marks one wheel; the
 * wheel comes off in the next physics step, where its model, or an object made for it, becomes a
 * rigid body of its own. Each torn wheel leaves a record of where its model sat, and repair and
 * onDestroyed work from those records.
 */
#include "vehicle/VehicleDamage.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "vehicle/VehicleController.h"
#include "vehicle/WheelCollider.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace veh {

namespace {
// A loose wheel is a ball; moved in by this much of its radius it stays within the tyre's
// outer face and so out of whatever it was hit by.
constexpr float kTyreHalfWidthShare = 0.35f;

}  // namespace

void VehicleDamage::describeFields(eng::FieldList<VehicleDamage>& f) {
  f.add("minimumImpact", &VehicleDamage::minimumImpact, eng::Range::atLeast(0));
  f.add("wheelTearOffImpact", &VehicleDamage::wheelTearOffImpact, eng::Range::atLeast(0));
  f.add("sideImpactFraction", &VehicleDamage::sideImpactFraction, eng::Range::between(0, 1));
  f.add("looseWheelMass", &VehicleDamage::looseWheelMass, eng::Range::above(0));
  f.add("repairRequested", &VehicleDamage::repairRequested);
}

int VehicleDamage::detachedWheelCount() const { return int(detached_.size()); }

void VehicleDamage::onCollision(const eng::Collision& collision) {
  if (collision.contacts.empty()) return;
  takeImpact(collision.relativeVelocity, collision.contacts[0].point, collision.contacts[0].normal);
}

void VehicleDamage::takeImpact(const glm::vec3& relativeVelocity, const glm::vec3& worldPoint, const glm::vec3& normal) {
  // Only the speed at which the two sides closed along the contact normal hurts; scraping
  // along a wall does not.
  float closing = glm::dot(relativeVelocity, normal);
  // Sides moving apart give a negative speed and stop here too. With the default minimum of 2,
  // closing at 5 adds 3 to the total.
  if (closing <= minimumImpact) return;
  totalDamage_ += closing - minimumImpact;
  // The absolute value treats left and right alike. For unit vectors the default 0.6 admits
  // normals within about 53 degrees of the car's sideways axis.
  float fromSide = std::fabs(glm::dot(normal, gameObject().right()));
  if (closing >= wheelTearOffImpact && fromSide >= sideImpactFraction && !pendingTearOff_)
    if (WheelCollider* wheel = wheelNearest(worldPoint)) pendingTearOff_.reset(wheel);
}

WheelCollider* VehicleDamage::wheelNearest(const glm::vec3& worldPoint) const {
  VehicleController* car = gameObject().getComponent<VehicleController>();
  if (!car) return nullptr;
  WheelCollider* nearest = nullptr;
  float best = std::numeric_limits<float>::max();
  for (WheelCollider* wheel : car->wheels()) {
    // Skipping lost wheels lets a later hit take the nearest one still on; with none left the
    // result is null.
    if (wheel->isDetached()) continue;
    float d = glm::distance(wheel->wheelCenter(), worldPoint);
    if (d < best) {
      best = d;
      nearest = wheel;
    }
  }
  return nearest;
}

// Repair goes first and clears the marked wheel, so a hit taken before the repair cannot cost a
// wheel after it.
void VehicleDamage::onPhysicsStep() {
  applyRequestedRepair();
  tearOffPendingWheel();
}

void VehicleDamage::onUpdate() { applyRequestedRepair(); }

void VehicleDamage::tearOffPendingWheel() {
  WheelCollider* wheel = pendingTearOff_.get();
  pendingTearOff_.reset();
  if (wheel && !wheel->isDetached()) tearOff(*wheel);
}

void VehicleDamage::tearOff(WheelCollider& wheel) {
  if (wheel.isDetached()) return;
  Detached record;
  record.wheel.reset(&wheel);
  eng::GameObject* loose = wheel.model.get();
  const glm::vec3 centre = wheel.wheelCenter();
  const glm::quat rotation = wheel.wheelRotation();
  if (loose) {
    // Saved while the model still hangs on the car, since the local pose changes meaning once the
    // parent is gone.
    record.originalParent.reset(loose->parent());
    record.localPosition = loose->localPosition();
    record.localRotation = loose->localRotation();
  } else {
    loose = &scene().createObject(gameObject().name + " Loose Wheel");
    loose->setPositionAndRotation(centre, rotation);
    record.looseObjectIsOwn = true;
  }
  record.looseObject.reset(loose);
  wheel.setDetached(true);

  const glm::vec3 outwards = gameObject().right() * (gameObject().inverseTransformPoint(centre).x < 0 ? -1.0f : 1.0f);
  eng::RigidBody* carBody = gameObject().getComponent<eng::RigidBody>();
  const glm::vec3 carVelocity = carBody ? carBody->pointVelocity(centre) : glm::vec3(0.0f);
  loose->setParent(nullptr, true);
  // For a radius of 0.4 the ball's centre moves 0.26 inwards, so it reaches only 0.14 past the
  // wheel centre.
  loose->setPosition(centre - outwards * (wheel.radius * (1.0f - kTyreHalfWidthShare)));
  glm::vec3 scale = glm::abs(loose->lossyScale());
  float largest = std::max({scale.x, scale.y, scale.z, 1e-4f});
  auto& body = loose->addComponent<eng::RigidBody>();
  body.mass = looseWheelMass;
  body.applySettings();
  auto& ball = loose->addComponent<eng::SphereCollider>();
  // The object's scale multiplies the collider: at scale 2 a wheel of 0.4 needs a ball radius of
  // 0.2. The floor of 1e-4 above prevents a division by zero.
  ball.radius = wheel.radius / largest;
  ball.markChanged();
  body.setVelocity(carVelocity);
  // It starts half inside the car's body, which must not shoot it away.
  if (carBody) body.ignoreCollisionsWith(*carBody);

  detached_.push_back(record);
  stabilityBroken_ = true;
  eng::log::infof("\"{}\" lost a wheel", gameObject().name);
}

void VehicleDamage::applyRequestedRepair() {
  if (!repairRequested) return;
  repairRequested = false;
  repair();
}

void VehicleDamage::repair() {
  for (Detached& record : detached_) reattach(record);
  detached_.clear();
  pendingTearOff_.reset();
  stabilityBroken_ = false;
  totalDamage_ = 0;
}

void VehicleDamage::reattach(Detached& record) {
  if (eng::GameObject* loose = record.looseObject.get()) {
    if (record.looseObjectIsOwn) {
      scene().destroy(*loose);
    } else {
      // These must go, or the model would still be simulated as a loose ball once back on the car.
      for (auto* c : loose->getComponents<eng::SphereCollider>()) scene().destroy(*c);
      for (auto* b : loose->getComponents<eng::RigidBody>()) scene().destroy(*b);
      loose->setParent(record.originalParent.get(), false);
      loose->setLocalPosition(record.localPosition);
      loose->setLocalRotation(record.localRotation);
    }
  }
  if (WheelCollider* wheel = record.wheel.get()) wheel->setDetached(false);
}

// tearOff unparented the models, so destroying the car's own children would not reach them.
void VehicleDamage::onDestroyed() {
  // Loose wheels belong to the car; they go with it.
  for (Detached& record : detached_)
    if (eng::GameObject* loose = record.looseObject.get()) scene().destroy(*loose);
}

}  // namespace veh
