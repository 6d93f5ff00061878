// The separating-axis test that answers trigger pairs must agree with an exact distance query
// (Bullet's GJK on the boxes' corners).
#include "engine/physics/BoxOverlap.h"

#include <btBulletCollisionCommon.h>
#include <gtest/gtest.h>

#include <random>

namespace {

// Checks eng::boxesOverlap in two ways: against hand-placed pairs with known answers, and against
// Bullet's contact query on 3000 seeded random pairs. pose() builds the placements from a
// position, an axis of any nonzero length and an angle in radians. The hand-placed tests ask each
// question in both argument orders, since overlap is symmetric. The random test turns the same
// half extents into corner hulls with hullOf(), lets Touching gather the contacts, and counts the
// pairs on which the two answers differ.
btTransform pose(btVector3 position, btVector3 axis = {0, 1, 0}, float angle = 0.0f) {
  return btTransform(btQuaternion(axis.normalized(), angle), position);
}

TEST(BoxOverlapTest, CasesOfFaceAndEdgeSeparation) {
  // Half extents, so both boxes are unit cubes. Turned 45 degrees, a cube reaches 0.707 along x:
  // centred at 1.2 its corner comes to 0.493, inside the face at 0.5, while at 1.25 it stops at
  // 0.543.
  const btVector3 unit(0.5f, 0.5f, 0.5f);
  struct Case {
    const char* what;
    btTransform b;
    bool overlap;
  } cases[] = {
      {"same place", pose({0, 0, 0}), true},
      {"apart along x", pose({1.01f, 0, 0}), false},
      {"faces just inside each other", pose({0.99f, 0, 0}), true},
      {"turned 45 degrees, corner reaching in", pose({1.2f, 0, 0}, {0, 1, 0}, SIMD_PI / 4), true},
      {"turned 45 degrees, corner short of the face", pose({1.25f, 0, 0}, {0, 1, 0}, SIMD_PI / 4), false},
      {"apart along y above", pose({0, 1.5f, 0}, {1, 0, 0}, 0.3f), false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(eng::boxesOverlap(pose({0, 0, 0}), unit, c.b, unit), c.overlap) << c.what;
    EXPECT_EQ(eng::boxesOverlap(c.b, unit, pose({0, 0, 0}), unit), c.overlap) << c.what << " (swapped)";
  }
}

// Most trigger pairs are answered from B's centre lying inside A: that must hold in A's own
// frame (not the world's), right up to A's faces and corners, for flat and far-off boxes too.
TEST(BoxOverlapTest, ACentreInsideTheOtherBoxOverlapsItAndOneBesideATurnedBoxDoesNot) {
  const btVector3 rod(2, 0.1f, 0.1f), pebble(0.05f, 0.05f, 0.05f), sheet(0.5f, 0, 0.5f);
  // The turn takes the rod's long axis off world x. A pebble at world (1.5, 0, 0) is at about
  // (1.06, 0, 1.06) in the rod's frame, far outside its 0.1 half width.
  const btTransform turnedRod = pose({0, 0, 0}, {0, 1, 0}, SIMD_PI / 4);
  // Single-precision floats near 1e4 are about 0.001 apart, so a centre placed on a corner here
  // carries rounding error.
  const btVector3 far(1e4f, 3, -1e4f);
  struct Case {
    const char* what;
    btTransform a;
    btVector3 halfA;
    btTransform b;
    btVector3 halfB;
    bool overlap;
  } cases[] = {
      {"pebble at the middle of the turned rod", turnedRod, rod, pose({0, 0, 0}), pebble, true},
      {"pebble at the turned rod's far end", turnedRod, rod, pose(turnedRod * btVector3(2, 0.1f, 0.1f)), pebble, true},
      {"pebble within the rod's reach along world x, beside it", turnedRod, rod, pose({1.5f, 0, 0}), pebble, false},
      {"sheet of no thickness with its centre on a face", pose({0, 0, 0}), rod, pose({1, 0.1f, 0}, {1, 0, 0}, 0.7f), sheet,
       true},
      {"far from the origin, centre on a corner", pose(far, {1, 2, 3}, 1.0f), rod,
       pose(pose(far, {1, 2, 3}, 1.0f) * btVector3(-2, 0.1f, -0.1f), {0, 0, 1}, 2.0f), pebble, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(eng::boxesOverlap(c.a, c.halfA, c.b, c.halfB), c.overlap) << c.what;
    EXPECT_EQ(eng::boxesOverlap(c.b, c.halfB, c.a, c.halfA), c.overlap) << c.what << " (swapped)";
  }
}

// The boxes as convex hulls of their corners, which Bullet answers with GJK, exactly.
btConvexHullShape hullOf(const btVector3& half) {
  btConvexHullShape hull;
  // Each bit of the index picks the sign on one axis: corner 5 (binary 101) is (+x, -y, +z).
  for (int corner = 0; corner < 8; ++corner)
    hull.addPoint(btVector3(corner & 1 ? half.x() : -half.x(), corner & 2 ? half.y() : -half.y(),
                            corner & 4 ? half.z() : -half.z()));
  // Bullet's default collision margin would thicken the hull beyond the box.
  hull.setMargin(0);
  return hull;
}

// Any contact point at zero distance or inside.
struct Touching : btCollisionWorld::ContactResultCallback {
  btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper*, int, int,
                           const btCollisionObjectWrapper*, int, int) override {
    if (point.getDistance() <= 0) touching = true;
    // Penetration is a negative distance, so the smallest value is the deepest contact.
    if (point.getDistance() < deepest) deepest = point.getDistance();
    return 0;
  }
  bool touching = false;
  // Stays huge when no contact is reported, so such a pair can't pass for a grazing one.
  btScalar deepest = 1e9f;
};

TEST(BoxOverlapTest, AgreesWithAnExactDistanceOverRandomPoses) {
  btDefaultCollisionConfiguration configuration;
  btCollisionDispatcher dispatcher(&configuration);
  btDbvtBroadphase broadphase;
  btCollisionWorld world(&dispatcher, &broadphase, &configuration);

  // A fixed seed repeats the same poses on every run.
  std::mt19937 random(7);
  std::uniform_real_distribution<float> unit(0.0f, 1.0f);
  auto vector = [&](float scale) { return btVector3(unit(random) - 0.5f, unit(random) - 0.5f, unit(random) - 0.5f) * scale; };
  int overlapping = 0, disagreements = 0;
  for (int i = 0; i < 3000; ++i) {
    btVector3 halfA(0.2f + unit(random), 0.2f + unit(random), 0.2f + unit(random));
    btVector3 halfB(0.2f + unit(random), 0.2f + unit(random), 0.2f + unit(random));
    btConvexHullShape shapeA = hullOf(halfA), shapeB = hullOf(halfB);
    btCollisionObject a, b;
    a.setCollisionShape(&shapeA);
    b.setCollisionShape(&shapeB);
    // A's centre stays within 0.5 of the origin per axis and B's within 2, giving hits and misses.
    // The 0.01 keeps a zero vector from reaching normalized().
    a.setWorldTransform(pose(vector(1.0f), vector(1.0f) + btVector3(0, 0.01f, 0), unit(random) * 6.0f));
    b.setWorldTransform(pose(vector(4.0f), vector(1.0f) + btVector3(0.01f, 0, 0), unit(random) * 6.0f));
    Touching bullet;
    // The pair is tested directly; neither object is added to the world.
    world.contactPairTest(&a, &b, bullet);
    bool ours = eng::boxesOverlap(a.getWorldTransform(), halfA, b.getWorldTransform(), halfB);
    overlapping += ours;
    // Grazing contacts within rounding of zero depth may go either way.
    if (ours != bullet.touching && !(bullet.deepest > -1e-4f && bullet.deepest < 1e-4f)) ++disagreements;
  }
  EXPECT_EQ(disagreements, 0);
  // Without this, a test that always said "apart" could agree on poses that never touch.
  EXPECT_GT(overlapping, 300) << "the poses must test both answers";
}

}  // namespace
