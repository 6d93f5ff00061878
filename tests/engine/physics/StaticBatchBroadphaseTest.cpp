// A batch of static pieces given to the broadphase at once: the fixed tree it builds stays
// log-deep however the pieces lie, finds exactly the pieces a box touches, pairs them with what
// was there before, and Bullet's own steps, moves and removals keep working on it.
#include "engine/physics/StaticBatchBroadphase.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <set>
#include <utility>
#include <vector>

namespace {

constexpr float kHalf = 0.4f;  // pieces 0.8 m wide on a 1 m grid: neighbours do not touch

// A broadphase and the pieces given to it, each known by a number.
struct Pieces {
  Pieces() : dispatcher(&configuration) {}
  ~Pieces() {
    for (btBroadphaseProxy* proxy : live) broadphase.destroyProxy(proxy, &dispatcher);
  }

  btBroadphaseProxy* add(const btVector3& centre, int id, float half = kHalf) {
    ids.push_back(std::make_unique<int>(id));
    const btVector3 extent(half, half, half);
    btBroadphaseProxy* proxy = broadphase.createProxy(centre - extent, centre + extent, BOX_SHAPE_PROXYTYPE,
                                                      ids.back().get(), 1, -1, &dispatcher);
    live.insert(proxy);
    return proxy;
  }
  void remove(btBroadphaseProxy* proxy) {
    live.erase(proxy);
    broadphase.destroyProxy(proxy, &dispatcher);
  }
  // Numbered from firstId in the order listed.
  std::vector<btBroadphaseProxy*> addBatch(const std::vector<btVector3>& centres, int firstId = 0) {
    std::vector<btBroadphaseProxy*> proxies;
    broadphase.openBatch();
    for (const btVector3& c : centres) proxies.push_back(add(c, firstId + int(proxies.size())));
    broadphase.closeBatch();
    return proxies;
  }
  std::set<int> touching(const btVector3& low, const btVector3& high) {
    struct Collect : btBroadphaseAabbCallback {
      std::set<int> found;
      bool process(const btBroadphaseProxy* proxy) override {
        found.insert(*static_cast<int*>(proxy->m_clientObject));
        return true;
      }
    } collect;
    broadphase.aabbTest(low, high, collect);
    return collect.found;
  }
  const btDbvt& fixed() const { return broadphase.m_sets[btDbvtBroadphase::FIXED_SET]; }
  const btDbvt& dynamic() const { return broadphase.m_sets[btDbvtBroadphase::DYNAMIC_SET]; }
  void step() { broadphase.calculateOverlappingPairs(&dispatcher); }

  btDefaultCollisionConfiguration configuration;
  btCollisionDispatcher dispatcher;
  eng::StaticBatchBroadphase broadphase;
  std::vector<std::unique_ptr<int>> ids;
  std::set<btBroadphaseProxy*> live;
};

std::vector<btVector3> layout(int count, const std::function<btVector3(int)>& place) {
  std::vector<btVector3> centres;
  for (int i = 0; i < count; ++i) centres.push_back(place(i));
  return centres;
}

btVector3 inRow(int i) { return btVector3(float(i), 0, 0); }

// Bullet's one-by-one insert makes the row a list (10,000 deep), the grid 199 deep; a batch
// stays within a level of log2 however the pieces lie or are listed.
TEST(StaticBatchBroadphaseTest, PiecesInAnyLayoutFormALogDeepFixedTreeFindingExactlyThoseTouched) {
  struct Case {
    const char* name;
    int count;
    std::function<btVector3(int)> place;
  };
  const Case cases[] = {
      {"a row", 10000, inRow},
      {"a grid of rows", 10000, [](int i) { return btVector3(float(i % 100), 0, float(i / 100)); }},
      {"a row listed backwards", 5000, [](int i) { return btVector3(float(5000 - i), 0, 0); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Pieces pieces;
    auto centres = layout(c.count, c.place);
    pieces.addBatch(centres);
    EXPECT_EQ(pieces.fixed().m_leaves, c.count);
    EXPECT_TRUE(pieces.dynamic().empty());
    const int depth = std::max(btDbvt::maxdepth(pieces.fixed().m_root), btDbvt::maxdepth(pieces.dynamic().m_root));
    EXPECT_LE(depth, int(std::ceil(std::log2(double(c.count)))) + 1);
    for (int i : {0, c.count / 3, c.count - 1}) {
      const btVector3 probe(0.1f, 0.1f, 0.1f);
      EXPECT_EQ(pieces.touching(centres[i] - probe, centres[i] + probe), std::set<int>{i});
    }
    EXPECT_EQ(int(pieces.touching(btVector3(-1e4f, -1, -1e4f), btVector3(1e4f, 1, 1e4f)).size()), c.count);
  }
}

TEST(StaticBatchBroadphaseTest, ALaterBatchJoinsThePiecesAlreadyFixed) {
  Pieces pieces;
  pieces.addBatch(layout(3000, inRow));
  pieces.addBatch(layout(3000, [](int i) { return btVector3(float(i), 0, 5); }), 3000);
  EXPECT_EQ(pieces.fixed().m_leaves, 6000);
  EXPECT_LE(btDbvt::maxdepth(pieces.fixed().m_root), 14);
  EXPECT_EQ(pieces.touching(btVector3(9.5f, -1, -1), btVector3(10.5f, 1, 6)), (std::set<int>{10, 3010}));
}

// A proxy there before the batch (a car on the road) pairs with the pieces it overlaps.
TEST(StaticBatchBroadphaseTest, APieceOfABatchPairsWithWhatWasThereBeforeIt) {
  Pieces pieces;
  pieces.add(btVector3(4, 0, 0), -1, 1.2f);  // over pieces 3, 4 and 5
  pieces.addBatch(layout(10, inRow));
  std::set<std::pair<int, int>> pairs;
  btBroadphasePairArray& array = pieces.broadphase.getOverlappingPairCache()->getOverlappingPairArray();
  for (int i = 0; i < array.size(); ++i) {
    int a = *static_cast<int*>(array[i].m_pProxy0->m_clientObject);
    int b = *static_cast<int*>(array[i].m_pProxy1->m_clientObject);
    pairs.insert({std::min(a, b), std::max(a, b)});
  }
  EXPECT_EQ(pairs, (std::set<std::pair<int, int>>{{-1, 3}, {-1, 4}, {-1, 5}}));
}

TEST(StaticBatchBroadphaseTest, BulletsStepsMovesAndRemovalsWorkOnABatch) {
  Pieces pieces;
  auto proxies = pieces.addBatch(layout(2000, inRow));
  for (int i = 0; i < 2000; i += 2) pieces.remove(proxies[i]);
  const btVector3 away(0, 50, 0), extent(kHalf, kHalf, kHalf);
  pieces.broadphase.setAabb(proxies[1], away - extent, away + extent, &pieces.dispatcher);
  // Steps rebalance both trees and take the moved piece back into the fixed one.
  for (int i = 0; i < 5; ++i) pieces.step();

  EXPECT_EQ(pieces.touching(btVector3(-1, -1, -1), btVector3(6.5f, 1, 1)), (std::set<int>{3, 5}));
  EXPECT_EQ(pieces.touching(away - extent, away + extent), std::set<int>{1});
  EXPECT_EQ(int(pieces.touching(btVector3(-1, -1, -1), btVector3(3000, 60, 1)).size()), 1000);
  EXPECT_EQ(pieces.fixed().m_leaves + pieces.dynamic().m_leaves, 1000);
  for (int i = 1; i < 2000; i += 2) pieces.remove(proxies[i]);
  EXPECT_TRUE(pieces.fixed().empty() && pieces.dynamic().empty());
}

}  // namespace
