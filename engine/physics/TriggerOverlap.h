#pragma once
// Trigger volumes only report that something is inside them. Bullet would build full contact
// manifolds for them (for a box against a car's compound that is most of a step's collision
// work); for the shapes that have an exact overlap test this answers the pair instead.
#include <utility>
#include <vector>

class btCollisionObject;

namespace eng {

class Collider;

using ColliderPair = std::pair<Collider*, Collider*>;

// For a broad-phase pair of which at least one side is a trigger: when every shape involved
// has an overlap test, appends the overlapping collider pairs to `out` and returns true; when
// one does not, returns false and the caller lets Bullet's own collision handle the pair.
bool findTriggerOverlaps(const btCollisionObject& a, const btCollisionObject& b, std::vector<ColliderPair>& out);

// Whether a Bullet object is the standalone object of a trigger collider.
bool isTriggerObject(const btCollisionObject& object);

}  // namespace eng
