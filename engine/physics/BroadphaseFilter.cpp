/*
 * Refuses pairs by three tests in turn: both sides' group and mask bits must accept each other, a
 * pair with a trigger needs two different owners of which at least one is a body, and other pairs
 * need a side that isn't static or kinematic.
 */
#include "engine/physics/BroadphaseFilter.h"

#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"

namespace eng {

namespace {
bool isTriggerObject(const btCollisionObject* object) {
  Collider* collider = object->getUserIndex() == 1 ? PhysicsWorld::colliderOf(object, -1) : nullptr;
  return collider && collider->isTrigger;
}
}  // namespace

bool BroadphaseFilter::needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const {
  if (!(proxy0->m_collisionFilterGroup & proxy1->m_collisionFilterMask)) return false;
  if (!(proxy1->m_collisionFilterGroup & proxy0->m_collisionFilterMask)) return false;
  auto* a = static_cast<const btCollisionObject*>(proxy0->m_clientObject);
  auto* b = static_cast<const btCollisionObject*>(proxy1->m_clientObject);
  // Triggers are kinematic objects themselves, so the last test would refuse them against a
  // kinematic body.
  if (isTriggerObject(a) || isTriggerObject(b)) {
    RigidBody* bodyA = PhysicsWorld::bodyOf(a);
    RigidBody* bodyB = PhysicsWorld::bodyOf(b);
    return (bodyA || bodyB) && bodyA != bodyB;
  }
  // Two things that never move by themselves have nothing to tell each other.
  return !a->isStaticOrKinematicObject() || !b->isStaticOrKinematicObject();
}

}  // namespace eng
