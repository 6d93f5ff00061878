// A ray answered from a held region must meet exactly the objects, in exactly the order, that
// Bullet's walk of both trees meets: the closest-hit callbacks keep the first of equal hits,
// so the order decides which of two touching or stacked pieces a wheel stands on.
#include "engine/physics/RayRegionBroadphase.h"

#include <btBulletCollisionCommon.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <memory>
#include <random>
#include <vector>

namespace {

// Writes down every object the broadphase hands to the ray, in order.
struct VisitLog : btBroadphaseRayCallback {
  VisitLog(const btVector3& from, const btVector3& to) {
    btVector3 direction = (to - from).normalized();
    for (int i = 0; i < 3; ++i) {
      m_rayDirectionInverse[i] = direction[i] == 0 ? btScalar(BT_LARGE_FLOAT) : 1 / direction[i];
      m_signs[i] = m_rayDirectionInverse[i] < 0;
    }
    m_lambda_max = direction.dot(to - from);
  }
  bool process(const btBroadphaseProxy* proxy) override {
    visited.push_back(proxy->m_clientObject);
    return true;
  }
  std::vector<void*> visited;
};

class RayRegionBroadphaseTest : public ::testing::Test {
 protected:
  // As the game's world is: only what moves has its bounds refreshed each step.
  RayRegionBroadphaseTest() : world_(&dispatcher_, &broadphase_, &configuration_) { world_.setForceUpdateAllAabbs(false); }
  ~RayRegionBroadphaseTest() override {
    for (auto& object : objects_) world_.removeCollisionObject(object.get());
  }

  btCollisionObject& add(const btVector3& half, const btVector3& position) {
    shapes_.push_back(std::make_unique<btBoxShape>(half));
    objects_.push_back(std::make_unique<btCollisionObject>());
    btCollisionObject& object = *objects_.back();
    object.setCollisionShape(shapes_.back().get());
    object.setWorldTransform(btTransform(btQuaternion::getIdentity(), position));
    object.setActivationState(ISLAND_SLEEPING);
    world_.addCollisionObject(&object);
    return object;
  }
  // Both trees in use: what has not moved for two steps rests in the second one, what moves
  // stays in the first.
  void stepMoving(const std::vector<btCollisionObject*>& moving, float dx) {
    for (btCollisionObject* object : moving) {
      object->getWorldTransform().getOrigin() += btVector3(dx, 0, 0);
      world_.updateSingleAabb(object);
    }
    world_.performDiscreteCollisionDetection();
  }
  std::vector<void*> walk(const btVector3& from, const btVector3& to) {
    VisitLog log(from, to);
    broadphase_.rayTest(from, to, log);
    return log.visited;
  }

  btDefaultCollisionConfiguration configuration_;
  btCollisionDispatcher dispatcher_{&configuration_};
  eng::RayRegionBroadphase broadphase_;
  btCollisionWorld world_;
  std::vector<std::unique_ptr<btBoxShape>> shapes_;
  std::vector<std::unique_ptr<btCollisionObject>> objects_;
};

TEST_F(RayRegionBroadphaseTest, RaysInARegionMeetTheObjectsOfTheFullWalkInItsOrder) {
  std::mt19937 random(11);
  std::uniform_real_distribution<float> unit(0.0f, 1.0f);
  // A patch of pieces of many sizes, some stacked exactly on each other, some of them moving.
  std::vector<btCollisionObject*> moving;
  for (int i = 0; i < 120; ++i) {
    btVector3 half(0.1f + 2 * unit(random), 0.1f + unit(random), 0.1f + 2 * unit(random));
    btVector3 at(20 * unit(random), 2 * unit(random), 20 * unit(random));
    btCollisionObject& piece = add(half, at);
    if (i % 10 == 0) add(half, at);  // the same again, in the same place
    if (i % 4 == 0) moving.push_back(&piece);
  }
  add(btVector3(100, 0.5f, 100), btVector3(10, -0.5f, 10));  // the ground under all
  for (int step = 0; step < 4; ++step) stepMoving(moving, 0.01f);
  ASSERT_GT(broadphase_.m_sets[0].m_leaves, 10);
  ASSERT_GT(broadphase_.m_sets[1].m_leaves, 10);

  // The resting leaves come from a resting region held over the steps where it holds the
  // ray region, and from the tree where not. The resting tree rearranges itself over some
  // tens of steps after taking in pieces, and a region lasts only once it is still.
  int raysServed = 0, longestVisit = 0, fromEarlierRestingRegion = 0;
  for (int region = 0; region < 100; ++region) {
    const btVector3 low(18 * unit(random), -1, 18 * unit(random));
    const btVector3 high = low + btVector3(2 + 3 * unit(random), 4, 2 + 3 * unit(random));
    if (broadphase_.restingRegionCovers(low, high)) ++fromEarlierRestingRegion;
    else if (region % 3 != 2) broadphase_.holdRestingRegion(low - btVector3(6, 1, 6), high + btVector3(6, 1, 6));
    // What the full walk meets, before the region is held.
    std::vector<std::pair<btVector3, btVector3>> rays;
    std::vector<std::vector<void*>> expected;
    auto inside = [&](float height) {
      return low + (high - low) * btVector3(0.01f + 0.98f * unit(random), height, 0.01f + 0.98f * unit(random));
    };
    for (int i = 0; i < 12; ++i) {
      btVector3 from = inside(0.99f);
      btVector3 to = i % 3 == 0 ? btVector3(from.x(), low.y() + 0.1f, from.z()) : inside(0.01f);  // straight down, as a wheel's
      rays.emplace_back(from, to);
      expected.push_back(walk(from, to));
    }
    broadphase_.holdRayRegion(low, high);
    for (std::size_t i = 0; i < rays.size(); ++i) {
      ASSERT_TRUE(broadphase_.regionCovers(rays[i].first, rays[i].second));
      EXPECT_EQ(walk(rays[i].first, rays[i].second), expected[i]) << "region " << region << ", ray " << i;
      ++raysServed;
      longestVisit = std::max(longestVisit, int(expected[i].size()));
    }
    stepMoving(moving, 0.01f);
  }
  EXPECT_EQ(raysServed, 1200);
  EXPECT_GE(fromEarlierRestingRegion, 10) << "a resting region must outlast the steps";
  EXPECT_GE(longestVisit, 4) << "the rays must cross stacked pieces for the order to matter";
}

// A held region describes the trees as they were: any change must let it go, or a ray would
// miss what moved into its way.
TEST_F(RayRegionBroadphaseTest, AnyChangeToTheTreesLetsTheRegionGo) {
  btCollisionObject& ground = add(btVector3(10, 0.5f, 10), btVector3(0, -0.5f, 0));
  btCollisionObject& crate = add(btVector3(0.5f, 0.5f, 0.5f), btVector3(5, 0.5f, 5));
  const btVector3 from(0, 3, 0), to(0, -1, 0);
  const btVector3 low(-1, -2, -1), high(1, 4, 1);
  struct Change {
    const char* what;
    std::function<void()> make;
  } changes[] = {
      {"an object moved", [&] {
         crate.getWorldTransform().setOrigin(btVector3(0, 0.5f, 0));
         world_.updateSingleAabb(&crate);
       }},
      {"an object added", [&] { add(btVector3(0.5f, 0.5f, 0.5f), btVector3(0, 2, 0)); }},
      {"an object taken away", [&] { world_.removeCollisionObject(&ground); }},
      {"a step", [&] { world_.performDiscreteCollisionDetection(); }},
      {"the trees rebuilt", [&] { broadphase_.rebalance(4); }},
  };
  for (const Change& change : changes) {
    broadphase_.holdRayRegion(low, high);
    ASSERT_TRUE(broadphase_.regionCovers(from, to)) << change.what;
    change.make();
    EXPECT_FALSE(broadphase_.regionCovers(from, to)) << change.what;
  }
  // The crate moved under the ray and a new box above it: both met, the ground gone.
  std::vector<void*> met = walk(from, to);
  EXPECT_EQ(met.size(), 2u);
  EXPECT_NE(std::find(met.begin(), met.end(), &crate), met.end());
  EXPECT_EQ(std::find(met.begin(), met.end(), &ground), met.end());
  objects_.erase(objects_.begin());  // the ground, already out of the world
}

TEST_F(RayRegionBroadphaseTest, OnlyRaysWhollyInsideTheRegionAreAnsweredFromIt) {
  add(btVector3(10, 0.5f, 10), btVector3(0, -0.5f, 0));
  broadphase_.holdRayRegion(btVector3(-1, -1, -1), btVector3(1, 1, 1));
  const btScalar nan = std::numeric_limits<btScalar>::quiet_NaN();
  struct Case {
    const char* what;
    btVector3 from, to;
    bool covered;
  } cases[] = {
      {"inside", {0, 1, 0}, {0, -1, 0}, true},
      {"on the edges", {1, 1, 1}, {-1, -1, -1}, true},
      {"ending below", {0, 1, 0}, {0, -1.01f, 0}, false},
      {"starting beside", {1.5f, 0, 0}, {0, 0, 0}, false},
      {"not a number", {nan, 0, 0}, {0, 0, 0}, false},
  };
  for (const Case& c : cases) EXPECT_EQ(broadphase_.regionCovers(c.from, c.to), c.covered) << c.what;
}

}  // namespace
