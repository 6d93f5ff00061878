/*
 * Ties a component and its colliders to one Bullet rigid body and carries pose and velocity
 * between that body and the scene object. buildBody makes the Bullet body from the colliders and
 * fields; until then, velocities and sleep requests wait in members while forces and impulses are
 * dropped. Bullet puts a body's origin at its centre of mass, so each pose crossing over adds or
 * removes the scaled, rotated centerOfMass. After a pose exchange the object's local pose is
 * remembered, which is how a later move by other code is told from the body's own write.
 */
#include "engine/physics/RigidBody.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

namespace eng {

namespace {
constexpr int kBodyTag = 2;  // userIndex of a body's Bullet object
// Compared with the smallest half extent of the whole compound, so a shape up to 1 m thick on its
// thinnest axis gets swept tests.
constexpr float kSweptBelowHalfExtent = 0.5f;  // metres

// Drag per second as Bullet's damping, which keeps (1 - damping) of the speed per second.
float dampingOf(float dragPerSecond) { return 1.0f - std::exp(-std::max(0.0f, dragPerSecond)); }
}  // namespace

// Defined here because the unique_ptr members need the complete Bullet types, which the header
// only forward-declares.
RigidBody::RigidBody() = default;

RigidBody::~RigidBody() {
  if (auto* world = PhysicsWorld::current(); world && inWorld_) world->removeBody(*this);
}

void RigidBody::describeFields(FieldList<RigidBody>& f) {
  f.addCustom("mass", [](RigidBody& b, const json& j, const FieldContext& ctx) {
    readField(j, b.mass, ctx);
    // The negated comparison also rejects NaN, which `mass <= 0` would let through.
    if (!(b.mass > 0)) ctx.fail("must be above 0 (use isKinematic for a body that only follows its object)");
  });
  f.add("drag", &RigidBody::drag, Range::atLeast(0));
  f.add("angularDrag", &RigidBody::angularDrag, Range::atLeast(0));
  f.add("centerOfMass", &RigidBody::centerOfMass);
  f.add("inertiaTensor", &RigidBody::inertiaTensor, Range::atLeast(0));  // 0 on every axis: worked out from the shape
  f.add("isKinematic", &RigidBody::isKinematic);
  f.add("useGravity", &RigidBody::useGravity);
  f.add("sleepThreshold", &RigidBody::sleepThreshold, Range::atLeast(0));
}

void RigidBody::onEnabled() {
  if (auto* world = PhysicsWorld::current()) world->addBody(*this);
}

void RigidBody::onDisabled() {
  if (auto* world = PhysicsWorld::current()) world->removeBody(*this);
}

void RigidBody::applySettings() {
  shapeDirty_ = true;
  if (auto* world = PhysicsWorld::current(); world && inWorld_) world->bodyChanged(*this);
}

// An index out of range, such as -1, falls back to the first collider; null comes back only when
// there are none. Valid indices match the compound's children because buildBody adds them in list
// order.
Collider* RigidBody::colliderAt(int childIndex) const {
  if (childIndex < 0 || std::size_t(childIndex) >= colliders_.size()) return colliders_.empty() ? nullptr : colliders_[0];
  return colliders_[std::size_t(childIndex)];
}

// Rebuilds the Bullet body from the current colliders and settings, keeping its motion.
void RigidBody::buildBody() {
  // Read before body_ is replaced below. A first build takes the velocities that were set while no
  // body existed.
  glm::vec3 keepLinear = body_ ? toGlm(body_->getLinearVelocity()) : pendingVelocity_;
  glm::vec3 keepAngular = body_ ? toGlm(body_->getAngularVelocity()) : pendingAngular_;

  GameObject& object = gameObject();
  const glm::quat objectRotation = object.rotation();
  // With the object at (0, 1, 0), unrotated, scale 2 and centerOfMass (0, -0.3, 0), the body's
  // origin is (0, 0.4, 0).
  const glm::vec3 bodyOrigin = object.position() + objectRotation * (centerOfMass * object.lossyScale());
  const btTransform bodyFrame = toBt(bodyOrigin, objectRotation);
  const btTransform toBodySpace = bodyFrame.inverse();

  // This frees the old compound while the old body still refers to it, so nothing may use that
  // body's shape until body_ is replaced.
  compound_ = std::make_unique<btCompoundShape>(false, int(colliders_.size()));
  mixedLayers_ = false;
  for (std::size_t i = 0; i < colliders_.size(); ++i) {
    Collider& c = *colliders_[i];
    GameObject& owner = c.gameObject();
    glm::quat rotation = owner.rotation();
    glm::vec3 position = owner.position() + rotation * (c.center * owner.lossyScale());
    // A Bullet compound does not own its children: each collider's shape must live as long as this
    // compound uses it.
    compound_->addChildShape(toBodySpace * toBt(position, rotation), c.shape());
    c.childIndex_ = int(i);
    mixedLayers_ = mixedLayers_ || c.layer() != colliders_[0]->layer();
  }

  // A mass of 0 or less set from code gives a kinematic body even when isKinematic is false.
  const bool dynamic = !isKinematic && mass > 0;
  btVector3 inertia(0, 0, 0);
  if (dynamic) {
    // All three axes must be above 0: (800, 0, 900) is passed over and the inertia is computed
    // instead.
    if (inertiaTensor.x > 0 && inertiaTensor.y > 0 && inertiaTensor.z > 0)
      inertia = toBt(inertiaTensor);
    else if (colliders_.empty())
      inertia = btVector3(1, 1, 1) * (mass / 6.0f);  // a body without colliders turns like a 1 m cube
    else
      inertia = inertiaFromColliders();
  }
  // There is no motion state, so Bullet starts from m_startWorldTransform, and later poses pass
  // through writePoseToObject and placeBodyAtObject.
  btRigidBody::btRigidBodyConstructionInfo info(dynamic ? mass : 0.0f, nullptr, compound_.get(), inertia);
  info.m_startWorldTransform = bodyFrame;
  // A Bullet body has a single friction and restitution, so the first collider's values stand for
  // the whole compound.
  info.m_friction = colliders_.empty() ? 0.6f : colliders_[0]->friction;
  info.m_restitution = colliders_.empty() ? 0.0f : colliders_[0]->bounciness;
  // A drag of 1 becomes a damping of about 0.632: some 37% of the speed is left after one second,
  // whatever the step length.
  info.m_linearDamping = dampingOf(drag);
  info.m_angularDamping = dampingOf(angularDrag);
  info.m_linearSleepingThreshold = sleepThreshold;
  info.m_angularSleepingThreshold = sleepThreshold;
  body_ = std::make_unique<btRigidBody>(info);
  body_->setUserPointer(this);
  body_->setUserIndex(kBodyTag);
  if (colliders_.empty()) body_->setCollisionFlags(body_->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
  if (!dynamic) {
    body_->setCollisionFlags(body_->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
    // A kinematic body must stay active, or Bullet would stop following its moves once it had
    // rested for a while.
    body_->setActivationState(DISABLE_DEACTIVATION);
  } else {
    body_->setLinearVelocity(toBt(keepLinear));
    body_->setAngularVelocity(toBt(keepAngular));
    // Bullet reads this flag when the body is added to a world, so it has to be set before that.
    if (!useGravity) body_->setFlags(body_->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    if (sleepWhenBuilt_) body_->setActivationState(ISLAND_SLEEPING);
  }
  // Cleared for kinematic bodies too, so that an old request cannot put a later rebuild to sleep.
  sleepWhenBuilt_ = false;
  enableSweptCollisionsForSmallShapes();
  // Bullet keeps ignored pairs on the body object itself, so a new body needs the list applied
  // again.
  applyIgnoredCollisions();
  rememberObjectPose();
  shapeDirty_ = false;
}

// A small fast body (a loose wheel) can cross a thin wall or the ground within one step;
// swept tests catch it. Car-sized bodies never move that far per step and skip the cost.
void RigidBody::enableSweptCollisionsForSmallShapes() {
  // Relies on buildBody having set the collision flags already, since the kinematic test reads
  // them.
  if (colliders_.empty() || body_->isStaticOrKinematicObject()) return;
  btVector3 low, high;
  compound_->getAabb(btTransform::getIdentity(), low, high);
  btVector3 extent = (high - low) * 0.5f;
  float smallestHalf = std::min({extent.x(), extent.y(), extent.z()});
  if (smallestHalf > kSweptBelowHalfExtent) return;
  // A ball of radius 0.3 is swept once it moves more than 0.3 m in a step, which at 60 steps a
  // second means above 18 m/s.
  body_->setCcdMotionThreshold(smallestHalf);
  // Smaller than the shape, so that the swept sphere does not catch on surfaces the body is merely
  // resting on.
  body_->setCcdSweptSphereRadius(smallestHalf * 0.8f);
}

// Each collider takes a share of the mass by its volume and adds its own inertia, moved to the
// centre of mass (parallel axes). Rotated children are treated as unrotated: close enough for
// the boxes and balls bodies are made of.
btVector3 RigidBody::inertiaFromColliders() const {
  std::vector<float> volumes;
  float total = 0;
  for (int i = 0; i < compound_->getNumChildShapes(); ++i) {
    btVector3 low, high;
    compound_->getChildShape(i)->getAabb(btTransform::getIdentity(), low, high);
    btVector3 size = high - low;
    // This is the volume of the bounding box: a ball of radius 0.5 counts as 1 m³. The floor gives
    // a flat shape a share and keeps the division by total away from zero.
    volumes.push_back(std::max(1e-6f, size.x() * size.y() * size.z()));
    total += volumes.back();
  }
  btVector3 inertia(0, 0, 0);
  for (int i = 0; i < compound_->getNumChildShapes(); ++i) {
    // With 10 kg over volumes of 3 and 1 m³, the shares are 7.5 and 2.5 kg.
    float share = mass * volumes[std::size_t(i)] / total;
    btVector3 own;
    compound_->getChildShape(i)->calculateLocalInertia(share, own);
    // Already measured from the centre of mass, because buildBody placed the children in that
    // frame.
    btVector3 d = compound_->getChildTransform(i).getOrigin();
    // A share of 2.5 kg at (0, 0, 2) adds (10, 10, 0) to its own inertia.
    inertia += own + share * btVector3(d.y() * d.y() + d.z() * d.z(), d.x() * d.x() + d.z() * d.z(), d.x() * d.x() + d.y() * d.y());
  }
  return inertia;
}

void RigidBody::placeBodyAtObject() {
  if (!body_) return;
  GameObject& object = gameObject();
  const glm::quat rotation = object.rotation();
  btTransform pose = toBt(object.position() + rotation * (centerOfMass * object.lossyScale()), rotation);
  body_->setWorldTransform(pose);
  // Bullet works out a kinematic body's velocity from the gap between its interpolation and world
  // transforms, so that gap must stay. For a dynamic body it is closed, making the move a plain
  // teleport.
  if (!body_->isKinematicObject()) {
    body_->setInterpolationWorldTransform(pose);
    body_->activate(true);
  }
  rememberObjectPose();
}

void RigidBody::writePoseToObject() {
  const btTransform& pose = body_->getWorldTransform();
  GameObject& object = gameObject();
  glm::quat rotation = glm::normalize(toGlm(pose.getRotation()));
  // The reverse of the offset in buildBody; it needs the new rotation, hence the order.
  glm::vec3 position = toGlm(pose.getOrigin()) - rotation * (centerOfMass * object.lossyScale());
  object.setPositionAndRotation(position, rotation);
  // Must follow the write, or the body's own move would look like a teleport by other code.
  rememberObjectPose();
}

void RigidBody::rememberObjectPose() {
  const GameObject& object = gameObject();
  // Local values are kept, so moving only a parent does not count as moving this object.
  writtenPosition_ = object.localPosition();
  writtenRotation_ = object.localRotation();
  writtenAt_ = GameObject::transformClock();
}

// The stamp answers for the many steps in which no code touched the object; the values decide
// when something wrote it back to where the body had put it.
bool RigidBody::objectMovedSinceLastWrite() const {
  const GameObject& object = gameObject();
  if (object.transformStamp() <= writtenAt_) return false;
  // Exact comparison works because the stored values were read back from the object rather than
  // computed.
  return object.localPosition() != writtenPosition_ || object.localRotation() != writtenRotation_;
}

// Has to run before the step, while contacts have not yet changed the velocities; body_ must
// exist.
void RigidBody::rememberPreStepVelocity() {
  preStepLinear_ = toGlm(body_->getLinearVelocity());
  preStepAngular_ = toGlm(body_->getAngularVelocity());
}

glm::vec3 RigidBody::velocityBeforeStep(const glm::vec3& worldPoint) const {
  if (!body_) return glm::vec3(0.0f);
  glm::vec3 arm = worldPoint - toGlm(body_->getCenterOfMassPosition());
  // Linear (0, 0, 10) and angular (0, 2, 0) at an arm of (1, 0, 0) give (0, 0, 8).
  return preStepLinear_ + glm::cross(preStepAngular_, arm);
}

glm::vec3 RigidBody::velocity() const { return body_ ? toGlm(body_->getLinearVelocity()) : pendingVelocity_; }

void RigidBody::setVelocity(const glm::vec3& v) {
  // Stored first, so that a velocity set before the body exists reaches buildBody.
  pendingVelocity_ = v;
  if (!body_ || body_->isKinematicObject()) return;
  body_->setLinearVelocity(toBt(v));
  // A zero velocity does not wake a sleeping body.
  if (glm::dot(v, v) > 0) body_->activate(true);
}

glm::vec3 RigidBody::angularVelocity() const { return body_ ? toGlm(body_->getAngularVelocity()) : pendingAngular_; }

void RigidBody::setAngularVelocity(const glm::vec3& w) {
  pendingAngular_ = w;
  if (!body_ || body_->isKinematicObject()) return;
  body_->setAngularVelocity(toBt(w));
  if (glm::dot(w, w) > 0) body_->activate(true);
}

glm::vec3 RigidBody::pointVelocity(const glm::vec3& worldPoint) const {
  if (!body_) return pendingVelocity_;
  // Bullet's "local point" is an offset from the centre of mass in world axes, not a point in the
  // body's rotated frame.
  return toGlm(body_->getVelocityInLocalPoint(toBt(worldPoint) - body_->getCenterOfMassPosition()));
}

glm::vec3 RigidBody::worldCenterOfMass() const {
  if (body_) return toGlm(body_->getCenterOfMassPosition());
  return gameObject().transformPoint(centerOfMass);
}

// Unlike an impulse, a force does not wake the body: call wakeUp first if it may be asleep.
void RigidBody::addForce(const glm::vec3& force) {
  if (body_) body_->applyCentralForce(toBt(force));
}

void RigidBody::addForceAtPosition(const glm::vec3& force, const glm::vec3& worldPoint) {
  if (body_) body_->applyForce(toBt(force), toBt(worldPoint) - body_->getCenterOfMassPosition());
}

void RigidBody::addTorque(const glm::vec3& torque) {
  if (body_) body_->applyTorque(toBt(torque));
}

void RigidBody::addImpulse(const glm::vec3& impulse) {
  if (!body_) return;
  body_->applyCentralImpulse(toBt(impulse));
  body_->activate(true);
}

void RigidBody::addImpulseAtPosition(const glm::vec3& impulse, const glm::vec3& worldPoint) {
  if (!body_) return;
  body_->applyImpulse(toBt(impulse), toBt(worldPoint) - body_->getCenterOfMassPosition());
  body_->activate(true);
}

void RigidBody::ignoreCollisionsWith(RigidBody& other, bool ignore) {
  // Drops dead references as well as any earlier entry for the other body, so repeated calls do
  // not list it twice.
  std::erase_if(ignored_, [&](const Ref<RigidBody>& r) { return !r || r.get() == &other; });
  if (ignore) ignored_.emplace_back(&other);
  applyIgnoredCollisions();
}

// Bullet asks only one side whether a pair may touch; this body answers for its whole list.
void RigidBody::applyIgnoredCollisions() {
  // Before the first build the list simply waits, as buildBody calls this again.
  if (!body_) return;
  for (const Ref<RigidBody>& other : ignored_)
    if (other && other->body_) body_->setIgnoreCollisionCheck(other->body_.get(), true);
}

void RigidBody::sleep() {
  if (!body_) {
    // Bodies are built at the first physics step, after the first frame's starts: a prop put
    // to sleep when it starts must still begin asleep.
    pendingVelocity_ = pendingAngular_ = glm::vec3(0.0f);
    sleepWhenBuilt_ = true;
    return;
  }
  if (body_->isKinematicObject()) return;
  // Cleared so that the body does not resume its old motion when something wakes it.
  body_->setLinearVelocity(btVector3(0, 0, 0));
  body_->setAngularVelocity(btVector3(0, 0, 0));
  body_->setActivationState(ISLAND_SLEEPING);
}

void RigidBody::wakeUp() {
  sleepWhenBuilt_ = false;
  if (body_) body_->activate(true);
}

// Before the body is built, this reports whether it will start asleep.
bool RigidBody::isSleeping() const { return body_ ? body_->getActivationState() == ISLAND_SLEEPING : sleepWhenBuilt_; }

// Zero means that no push moves it, which holds for a kinematic body and is also the answer before
// the build.
float RigidBody::inverseMass() const { return body_ ? body_->getInvMass() : 0.0f; }

glm::mat3 RigidBody::inverseInertiaWorld() const {
  return body_ ? toGlm(body_->getInvInertiaTensorWorld()) : glm::mat3(0.0f);
}

glm::vec3 RigidBody::simulatedPosition() const {
  if (!body_) return gameObject().position();
  glm::quat rotation = simulatedRotation();
  // The same offset removal as in writePoseToObject, but the object is left untouched.
  return toGlm(body_->getWorldTransform().getOrigin()) - rotation * (centerOfMass * gameObject().lossyScale());
}

glm::quat RigidBody::simulatedRotation() const {
  if (!body_) return gameObject().rotation();
  return glm::normalize(toGlm(body_->getWorldTransform().getRotation()));
}

}  // namespace eng
