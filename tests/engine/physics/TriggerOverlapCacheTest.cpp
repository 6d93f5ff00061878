// Last step's trigger answers are given again only for the same pair in the same poses, and
// never across a change of the world's shapes: a Bullet object made again may take the place
// of the old one, with another shape, in the same pose.
#include "PhysicsFixture.h"

#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/TriggerOverlapCache.h"

#include <btBulletDynamicsCommon.h>

namespace physics_test {
namespace {

using TriggerOverlapCacheTest = PhysicsFixture;

TEST_F(TriggerOverlapCacheTest, AnswersAgainOnlyForTheSamePosesAndShapes) {
  eng::GameObject& zone = object("Zone");
  auto& zoneBox = zone.addComponent<eng::BoxCollider>();
  zoneBox.size = {2, 2, 2};
  zoneBox.isTrigger = true;
  eng::GameObject& crate = object("Crate", {0.9f, 0, 0});
  crate.addComponent<eng::BoxCollider>();
  auto& body = crate.addComponent<eng::RigidBody>();
  body.useGravity = false;
  simulate(0.02f);
  btCollisionObject& zoneObject = *zoneBox.ownObject();
  const btCollisionObject& crateObject = *body.bulletBody();

  eng::TriggerOverlapCache cache;
  auto step = [&](std::uint64_t shapesVersion) {
    cache.beginStep(shapesVersion);
    std::vector<eng::ColliderPair> pairs;
    EXPECT_TRUE(cache.find(zoneObject, crateObject, pairs));
    return pairs.size();
  };
  EXPECT_EQ(step(1), 1u);
  EXPECT_EQ(step(1), 1u);  // answered again

  btBoxShape narrow(btVector3(0.3f, 1, 1));  // ends 0.1 m short of the crate
  btCollisionShape* shape = zoneObject.getCollisionShape();
  zoneObject.setCollisionShape(&narrow);
  EXPECT_EQ(step(2), 0u) << "a new version of the shapes is tested afresh";
  zoneObject.setCollisionShape(shape);
  zoneObject.getWorldTransform().getOrigin().setX(5);
  EXPECT_EQ(step(2), 0u) << "a moved side is tested afresh";
  zoneObject.getWorldTransform().getOrigin().setX(0);
  EXPECT_EQ(step(2), 1u);

  // The other way round is another pair, with its own answer.
  cache.beginStep(2);
  std::vector<eng::ColliderPair> pairs;
  EXPECT_TRUE(cache.find(crateObject, zoneObject, pairs));
  ASSERT_EQ(pairs.size(), 1u);
  EXPECT_EQ(pairs[0].first, crate.getComponent<eng::BoxCollider>());
}

}  // namespace
}  // namespace physics_test
