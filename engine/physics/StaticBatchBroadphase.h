#pragma once
// Bullet's two-tree broadphase, able to take many pieces of static geometry at once. Added one
// by one, each piece walks the tree down to where it lands and the tree is never rebalanced
// until the world steps, so a load of pieces side by side grows a long branch that every later
// piece walks again. Between openBatch and closeBatch new proxies wait outside the trees;
// closing the batch builds the fixed tree once, top-down, over them and what it already held,
// so they start where Bullet would move them after their first quiet steps.
//
// Only for static objects: the pairs a batch makes are those of its pieces with what was in
// the trees before it, never among themselves (the world's filter refuses static-on-static
// pairs anyway). Nothing may query, move or remove a proxy of an open batch.
#include <btBulletCollisionCommon.h>

#include <cstddef>
#include <vector>

namespace eng {

class StaticBatchBroadphase : public btDbvtBroadphase {
 public:
  StaticBatchBroadphase() = default;
  ~StaticBatchBroadphase() override;
  StaticBatchBroadphase(const StaticBatchBroadphase&) = delete;
  StaticBatchBroadphase& operator=(const StaticBatchBroadphase&) = delete;

  void openBatch();
  void closeBatch();
  bool batchOpen() const { return batchOpen_; }

  struct LeafAt {  // a leaf of the fixed tree being built
    btDbvtVolume volume;
    btDbvtNode* leaf;
  };

  btBroadphaseProxy* createProxy(const btVector3& aabbMin, const btVector3& aabbMax, int shapeType, void* userPtr,
                                 int collisionFilterGroup, int collisionFilterMask, btDispatcher* dispatcher) override;

 private:
  void pairWithEarlierObjects();
  void rebuildFixedSetWithBatch();

  bool batchOpen_ = false;
  std::vector<LeafAt> batch_;  // the batch's leaves, with copies of their volumes
};

}  // namespace eng
