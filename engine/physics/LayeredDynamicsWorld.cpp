/*
 * Lets Bullet find the contacts, then goes over the manifolds and removes points whose two
 * colliders are on layers that don't collide. Each point's child indices lead to its colliders,
 * whose current layers are looked up in layers_, a reference that must outlive this world.
 */
#include "engine/physics/LayeredDynamicsWorld.h"

#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"

namespace eng {

namespace {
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
