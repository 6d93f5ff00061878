#include "engine/physics/LayeredDynamicsWorld.h"

#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"

#include <bit>
#include <cstdint>
#include <cstring>

namespace eng {

namespace {
// Values compared as memory, sixteen bytes at a time, every difference gathered into one
// set of lanes and tested once (this runs for every body at rest every step). The spare fourth
// lane of Bullet's vectors can only make two equal values look different, which costs a
// prediction, never a wrong one.
using Lanes = std::uint32_t __attribute__((vector_size(16)));
template <class Value>
void gatherDifference(const Value& a, const Value& b, Lanes& difference) {
  static_assert(sizeof(Value) % sizeof(Lanes) == 0);
  for (size_t at = 0; at < sizeof(Value); at += sizeof(Lanes)) {
    Lanes x, y;
    std::memcpy(&x, reinterpret_cast<const char*>(&a) + at, sizeof(Lanes));
    std::memcpy(&y, reinterpret_cast<const char*>(&b) + at, sizeof(Lanes));
    difference |= x ^ y;
  }
}
bool noDifference(const Lanes& difference) { return (difference[0] | difference[1] | difference[2] | difference[3]) == 0; }
template <class Value>
bool sameBits(const Value& a, const Value& b) {
  Lanes difference{};
  gatherDifference(a, b, difference);
  return noDifference(difference);
}
bool sameBits(btScalar a, btScalar b) { return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b); }
bool atRest(const btRigidBody& body) {
  return body.getLinearVelocity().length2() == 0 && body.getAngularVelocity().length2() == 0;
}

bool carriesMixedLayers(const btCollisionObject* object) {
  RigidBody* body = object->getUserIndex() == 2 ? PhysicsWorld::bodyOf(object) : nullptr;
  return body && body->hasMixedLayers();
}
}  // namespace

LayeredDynamicsWorld::LayeredDynamicsWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase,
                                           btConstraintSolver* solver, btCollisionConfiguration* configuration,
                                           const Layers& layers)
    : btDiscreteDynamicsWorld(dispatcher, broadphase, solver, configuration), layers_(layers) {}

void LayeredDynamicsWorld::performDiscreteCollisionDetection() {
  // The base call fills the manifolds, so it has to come first.
  btDiscreteDynamicsWorld::performDiscreteCollisionDetection();
  btDispatcher* dispatcher = getDispatcher();
  for (int i = 0; i < dispatcher->getNumManifolds(); ++i) {
    btPersistentManifold& manifold = *dispatcher->getManifoldByIndexInternal(i);
    // Objects with one layer throughout were already filtered by the broadphase.
    if (carriesMixedLayers(manifold.getBody0()) || carriesMixedLayers(manifold.getBody1()))
      dropPointsOfNonCollidingLayers(manifold);
  }
}

// Bullet's own loop, but for the bodies whose prediction would repeat itself.
void LayeredDynamicsWorld::predictUnconstraintMotion(btScalar timeStep) {
  restingPredictions_.resize(size_t(m_nonStaticRigidBodies.size()));
  for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
    btRigidBody& body = *m_nonStaticRigidBodies[i];
    if (!body.isStaticOrKinematicObject()) predictMotion(body, timeStep, restingPredictions_[size_t(i)]);
  }
}

void LayeredDynamicsWorld::predictMotion(btRigidBody& body, btScalar timeStep, RestingPrediction& kept) {
  if (kept.repeats(body, timeStep)) return;
  const bool restedBefore = atRest(body);
  const btVector3 linearBefore = body.getLinearVelocity(), angularBefore = body.getAngularVelocity();
  body.applyDamping(timeStep);
  body.predictIntegratedTransform(timeStep, body.getInterpolationWorldTransform());
  // Kept only where damping left the speeds as they were, so that what it read is what it
  // wrote and the next step's inputs can be told from what is there now.
  if (restedBefore && sameBits(linearBefore, body.getLinearVelocity()) && sameBits(angularBefore, body.getAngularVelocity()))
    kept.remember(body, timeStep);
  else
    kept.body = nullptr;
}

bool LayeredDynamicsWorld::RestingPrediction::repeats(const btRigidBody& candidate, btScalar step) const {
  if (body != &candidate || !sameBits(timeStep, step) || !sameBits(linearDamping, candidate.getLinearDamping()) ||
      !sameBits(angularDamping, candidate.getAngularDamping()))
    return false;
  Lanes difference{};
  gatherDifference(linearVelocity, candidate.getLinearVelocity(), difference);
  gatherDifference(angularVelocity, candidate.getAngularVelocity(), difference);
  gatherDifference(from, candidate.getWorldTransform(), difference);
  gatherDifference(predicted, candidate.getInterpolationWorldTransform(), difference);
  return noDifference(difference);
}

void LayeredDynamicsWorld::RestingPrediction::remember(const btRigidBody& source, btScalar step) {
  body = &source;
  from = source.getWorldTransform();
  predicted = source.getInterpolationWorldTransform();
  linearVelocity = source.getLinearVelocity();
  angularVelocity = source.getAngularVelocity();
  linearDamping = source.getLinearDamping();
  angularDamping = source.getAngularDamping();
  timeStep = step;
}

void LayeredDynamicsWorld::dropPointsOfNonCollidingLayers(btPersistentManifold& manifold) {
  // Removing a point moves the last one into its slot, so the walk runs backwards: with four
  // points, dropping 1 puts 3 there, which has been checked already.
  for (int j = manifold.getNumContacts() - 1; j >= 0; --j) {
    const btManifoldPoint& point = manifold.getContactPoint(j);
    Collider* a = PhysicsWorld::colliderOf(manifold.getBody0(), point.m_index0);
    Collider* b = PhysicsWorld::colliderOf(manifold.getBody1(), point.m_index1);
    // A point with a collider that can't be found is kept.
    if (a && b && !layers_.collides(a->layer(), b->layer())) manifold.removeContactPoint(j);
  }
}

}  // namespace eng
