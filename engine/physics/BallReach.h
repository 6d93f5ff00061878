#pragma once
// Whether a ball swept along a segment can come near enough to a collision object for Bullet's
// sweep test to find anything. Bullet's test of one object (a conservative-advancement cast)
// costs more than the rest of a short sweep together, and a camera's ball passes over the road
// and beside the barriers every frame without touching either: for the simple shapes a little
// exact geometry, with a wide slack, tells those apart, and only objects the ball may touch
// are handed to Bullet. The answer is false only where Bullet would find nothing; other
// shapes are always handed on.
#include <LinearMath/btVector3.h>

class btCollisionObject;

namespace eng {

bool ballMayReach(const btCollisionObject& object, const btVector3& from, const btVector3& to, btScalar radius);

}  // namespace eng
