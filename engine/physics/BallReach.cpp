#include "engine/physics/BallReach.h"

#include <btBulletCollisionCommon.h>

#include <cmath>

namespace eng {

namespace {

// Bullet's cast reports a touch only where the shapes come within a hair of meeting; anything
// this much further off is out of its reach whatever the rounding.
constexpr btScalar kReachSlack = btScalar(0.05);

// Whether the segment from a to b passes through the box of half extents `half` about the origin.
bool segmentMeetsBox(const btVector3& a, const btVector3& b, const btVector3& half) {
  const btVector3 along = b - a;
  btScalar enter = 0, leave = 1;
  for (int i = 0; i < 3; ++i) {
    if (std::abs(along[i]) < btScalar(1e-9)) {
      if (std::abs(a[i]) > half[i]) return false;
      continue;
    }
    btScalar t0 = (-half[i] - a[i]) / along[i];
    btScalar t1 = (half[i] - a[i]) / along[i];
    if (t0 > t1) std::swap(t0, t1);
    enter = std::max(enter, t0);
    leave = std::min(leave, t1);
    if (enter > leave) return false;
  }
  return true;
}

// The box with its margin (Bullet's boxes round their edges inside these bounds), widened by
// the ball: a ball that keeps out of that never touches the box.
bool mayReachBox(const btBoxShape& box, const btTransform& pose, const btVector3& from, const btVector3& to,
                 btScalar radius) {
  const btVector3 reach(radius + kReachSlack, radius + kReachSlack, radius + kReachSlack);
  return segmentMeetsBox(pose.invXform(from), pose.invXform(to), box.getHalfExtentsWithMargin() + reach);
}

// Height above a plane changes linearly along the segment, so its ends are its lowest points.
// A ball below the plane, or crossing it, is left to Bullet.
bool mayReachPlane(const btStaticPlaneShape& plane, const btTransform& pose, const btVector3& from, const btVector3& to,
                   btScalar radius) {
  const btVector3 normal = pose.getBasis() * plane.getPlaneNormal();
  const btScalar level = normal.dot(pose * (plane.getPlaneNormal() * plane.getPlaneConstant()));
  const btScalar clear = radius + kReachSlack;
  return !(normal.dot(from) - level > clear && normal.dot(to) - level > clear);
}

}  // namespace

bool ballMayReach(const btCollisionObject& object, const btVector3& from, const btVector3& to, btScalar radius) {
  const btCollisionShape* shape = object.getCollisionShape();
  switch (shape->getShapeType()) {
    case BOX_SHAPE_PROXYTYPE:
      return mayReachBox(*static_cast<const btBoxShape*>(shape), object.getWorldTransform(), from, to, radius);
    case STATIC_PLANE_PROXYTYPE:
      return mayReachPlane(*static_cast<const btStaticPlaneShape*>(shape), object.getWorldTransform(), from, to, radius);
    default:
      return true;
  }
}

}  // namespace eng
