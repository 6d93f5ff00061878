#pragma once
// The world's broadphase (Bullet's two trees, taking a load's static pieces in one batch), able
// to answer the short rays and sweeps cast round a car from what was looked up there before.
// Bullet walks both of its trees from the root for every query, and the world's trees also
// hold trigger volumes and bodies a wheel or a camera never meets.
//
// A resting region holds the resting objects' tree's leaves inside a box round the car, with
// copies of their bounds side by side: that tree keeps still while bodies and triggers move
// every step, so the region lasts for as long as the queries stay in it rather than for one
// step, and any change to the resting tree lets it go. Rays and sweeps share it.
//
// Rays (a car's four wheel rays each step) can hold a ray region for one step's box: the
// moving tree's leaves there and the resting region's, picked once, so that each ray only
// tests those. Any change to the trees lets it go.
//
// Queries answered this way meet the objects Bullet's walk of both trees meets, in the order
// it meets them (the moving tree first), with the same test, so every one gets the same hit,
// ties included. Queries outside a held region walk the trees as before. A sweep whose
// callback says which objects may count for it skips the moving tree when none of that
// tree's objects may (a camera's ball looks past its car and the triggers, which is most of
// what moves in a race).
#include "engine/physics/StaticBatchBroadphase.h"

#include <vector>

namespace eng {

// A batch's pieces all enter through createProxy, which lets the region go, so the tree the
// batch builds never meets a held region.
class RayRegionBroadphase : public StaticBatchBroadphase {
 public:
  // Queries from now on whose bounds lie inside [min, max] use the resting tree's leaves
  // found here, until that tree next changes.
  void holdRestingRegion(const btVector3& min, const btVector3& max);
  // Whether a held resting region (still as it was gathered) holds the box [min, max].
  bool restingRegionCovers(const btVector3& min, const btVector3& max) const {
    if (!restingHeld_ || !(markOf(m_sets[1]) == restingMark_)) return false;
    for (int i = 0; i < 3; ++i)  // written so that a NaN anywhere fails it
      if (!(min[i] >= restingMin_[i] && max[i] <= restingMax_[i])) return false;
    return true;
  }
  // Rays cast from now on whose segment lies inside [min, max] use the leaves found here,
  // until the trees next change. The resting ones come from the resting region where it
  // holds the box.
  void holdRayRegion(const btVector3& min, const btVector3& max);
  // Whether a ray from `rayFrom` to `rayTo` would be answered from the held ray region.
  bool regionCovers(const btVector3& rayFrom, const btVector3& rayTo) const {
    if (!held_) return false;
    // Written so that a NaN anywhere fails it.
    for (int i = 0; i < 3; ++i)
      if (!(rayFrom[i] >= regionMin_[i] && rayFrom[i] <= regionMax_[i] && rayTo[i] >= regionMin_[i] &&
            rayTo[i] <= regionMax_[i]))
        return false;
    return true;
  }
  // A sweep's callback that also tells, before the walk, whether an object could count for it
  // at all: process() would pass over one that cannot.
  struct SweepCallback : btBroadphaseRayCallback {
    virtual bool mayCount(const btBroadphaseProxy& proxy) const = 0;
  };
  // Hands the callback the proxies Bullet's own walk of a sweep (the shape's bounds
  // [aabbMin, aabbMax] carried from rayFrom to rayTo) would hand it, in that order, less the
  // moving tree's when none of them could count.
  void sweepTest(const btVector3& rayFrom, const btVector3& rayTo, const btVector3& aabbMin, const btVector3& aabbMax,
                 SweepCallback& callback);
  // Every query from now on walks the trees, until a region is held again.
  void letRegionsGo() {
    letRegionGo();
    letRestingRegionGo();
  }
  // Rebuilds both trees top-down, finishing groups of `groupSize` leaves bottom-up.
  void rebalance(int groupSize);

  btBroadphaseProxy* createProxy(const btVector3& aabbMin, const btVector3& aabbMax, int shapeType, void* userPtr,
                                 int collisionFilterGroup, int collisionFilterMask, btDispatcher* dispatcher) override;
  void destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override;
  void setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax,
               btDispatcher* dispatcher) override;
  void calculateOverlappingPairs(btDispatcher* dispatcher) override;
  void resetPool(btDispatcher* dispatcher) override;
  void rayTest(const btVector3& rayFrom, const btVector3& rayTo, btBroadphaseRayCallback& rayCallback,
               const btVector3& aabbMin = btVector3(0, 0, 0), const btVector3& aabbMax = btVector3(0, 0, 0)) override;

 private:
  // What a resting region was gathered from: while the resting tree keeps these, it is the
  // same tree. Every change to it in a step's collide adds or drops a leaf or counts an
  // optimising pass; the ones outside it (a resting proxy moved or removed) let go directly.
  struct TreeMark {
    const btDbvtNode* root = nullptr;
    int leaves = 0;
    unsigned passes = 0;
    bool operator==(const TreeMark&) const = default;
  };
  // A leaf's bounds kept beside its proxy: a held list is tested without a visit to each node.
  struct HeldLeaf {
    btDbvtAabbMm volume;
    const btBroadphaseProxy* proxy;
  };
  TreeMark markOf(const btDbvt& tree) const { return {tree.m_root, tree.m_leaves, tree.m_opath}; }
  void gatherLeaves(const btDbvt& tree, const btDbvtVolume& box, std::vector<HeldLeaf>& into);
  void walkTree(const btDbvt& tree, const btVector3& rayFrom, const btVector3& rayTo, btBroadphaseRayCallback& rayCallback,
                const btVector3& aabbMin, const btVector3& aabbMax);
  void sweepHeldLeaves(const btVector3& rayFrom, const btVector3& rayTo, btBroadphaseRayCallback& rayCallback,
                       const btVector3& aabbMin, const btVector3& aabbMax);
  bool movingTreeMayCount(const SweepCallback& callback) const;
  void letRegionGo() { held_ = false; }
  void letRestingRegionGo() { restingHeld_ = false; }

  bool held_ = false;
  btVector3 regionMin_{0, 0, 0}, regionMax_{0, 0, 0};
  std::vector<HeldLeaf> leaves_;  // in the order a ray's walk of the trees meets them
  std::vector<const btDbvtNode*> stack_;
  bool restingHeld_ = false;
  btVector3 restingMin_{0, 0, 0}, restingMax_{0, 0, 0};
  TreeMark restingMark_;
  std::vector<HeldLeaf> restingLeaves_;  // of the resting tree, in its walk's order
  btAlignedObjectArray<const btDbvtNode*> sweepStack_;
};

}  // namespace eng
