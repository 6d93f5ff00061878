#include "engine/physics/TriggerOverlap.h"

#include "engine/physics/BoxOverlap.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"

#include <btBulletCollisionCommon.h>

namespace eng {

namespace {
// One box of a pair in world space, with the collider it stands for.
struct PlacedBox {
  btTransform transform;
  btVector3 half;
  Collider* collider;
};

bool isBox(const btCollisionShape* shape) { return shape && shape->getShapeType() == BOX_SHAPE_PROXYTYPE; }

btVector3 halfExtentsOf(const btCollisionShape& box) {
  // Bullet's box-box test uses the extents with the margin, which the box keeps inside.
  return static_cast<const btBoxShape&>(box).getHalfExtentsWithMargin();
}

// The object's shapes as boxes, or false when any of them is not a box.
bool boxesOf(const btCollisionObject& object, std::vector<PlacedBox>& out) {
  const btCollisionShape* shape = object.getCollisionShape();
  const btTransform& world = object.getWorldTransform();
  if (isBox(shape)) {
    Collider* collider = PhysicsWorld::colliderOf(&object, -1);
    if (!collider) return false;
    out.push_back({world, halfExtentsOf(*shape), collider});
    return true;
  }
  if (!shape || shape->getShapeType() != COMPOUND_SHAPE_PROXYTYPE) return false;
  const auto& compound = static_cast<const btCompoundShape&>(*shape);
  for (int i = 0; i < compound.getNumChildShapes(); ++i) {
    const btCollisionShape* child = compound.getChildShape(i);
    Collider* collider = PhysicsWorld::colliderOf(&object, i);
    if (!isBox(child) || !collider) return false;
    out.push_back({world * compound.getChildTransform(i), halfExtentsOf(*child), collider});
  }
  return true;
}
}  // namespace

bool isTriggerObject(const btCollisionObject& object) {
  if (!(object.getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE)) return false;
  const Collider* collider = PhysicsWorld::colliderOf(&object, -1);
  return collider && collider->isTrigger && collider->ownObject() == &object;
}

bool findTriggerOverlaps(const btCollisionObject& a, const btCollisionObject& b, std::vector<ColliderPair>& out) {
  // Kept per thread and reused: this runs for every trigger pair of every step.
  thread_local std::vector<PlacedBox> boxesA, boxesB;
  boxesA.clear();
  boxesB.clear();
  if (!boxesOf(a, boxesA) || !boxesOf(b, boxesB)) return false;
  for (const PlacedBox& first : boxesA)
    for (const PlacedBox& second : boxesB)
      if (first.collider != second.collider &&
          boxesOverlap(first.transform, first.half, second.transform, second.half))
        out.emplace_back(first.collider, second.collider);
  return true;
}

}  // namespace eng
