#pragma once
// The world's broadphase (Bullet's two trees, taking a load's static pieces in one batch), able
// to hold one region where several short rays are about
// to be cast (a car's four wheel rays each step). Bullet walks both of its trees from the root
// for every ray, and the world's trees also hold trigger volumes and bodies a wheel never
// lands on; a held region walks them once for its box, and a ray that lies inside it then only
// tests the leaves found there. Those are visited in the order the full walk would visit them,
// with the same test, so every ray meets the same objects in the same order and gets the same
// hit, ties included. Any change to the trees lets the region go; rays outside it walk the
// trees as before.
//
// Sweeps (a camera's ball cast from the car back to the lens, every frame) can hold a region of
// their own, over the resting objects' tree only: that tree keeps still while bodies and
// triggers move every step, so the region lasts for as long as the car stays in it rather than
// for one step. A sweep inside it walks the moving objects' tree as Bullet does, then tests the
// resting leaves found there, in the full walk's order; a change to the resting tree lets the
// region go. A sweep whose callback says which objects may count for it skips the moving tree
// when none of that tree's objects may (a camera's ball looks past its car and the triggers,
// which is most of what moves in a race).
#include "engine/physics/StaticBatchBroadphase.h"

#include <vector>

namespace eng {

// A batch's pieces all enter through createProxy, which lets the region go, so the tree the
// batch builds never meets a held region.
class RayRegionBroadphase : public StaticBatchBroadphase {
 public:
  // Rays cast from now on whose segment lies inside [min, max] use the leaves found here,
  // until the trees next change.
  void holdRayRegion(const btVector3& min, const btVector3& max);
  // Whether a ray from `rayFrom` to `rayTo` would be answered from the held region.
  bool regionCovers(const btVector3& rayFrom, const btVector3& rayTo) const;
  // Sweeps cast from now on whose bounds lie inside [min, max] use the resting tree's leaves
  // found here, until that tree next changes.
  void holdSweepRegion(const btVector3& min, const btVector3& max);
  // Whether a held sweep region (still as it was gathered) holds the box [min, max].
  bool sweepRegionCovers(const btVector3& min, const btVector3& max) const;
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
    letSweepRegionGo();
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
  // What a sweep region was gathered from: while the resting tree keeps these, it is the
  // same tree. Every change to it in a step's collide adds or drops a leaf or counts an
  // optimising pass; the ones outside it (a resting proxy moved or removed) let go directly.
  struct TreeMark {
    const btDbvtNode* root = nullptr;
    int leaves = 0;
    unsigned passes = 0;
    bool operator==(const TreeMark&) const = default;
  };
  TreeMark markOf(const btDbvt& tree) const { return {tree.m_root, tree.m_leaves, tree.m_opath}; }
  void gatherLeaves(const btDbvt& tree, const btDbvtVolume& box, std::vector<const btDbvtNode*>& into);
  void walkTree(const btDbvt& tree, const btVector3& rayFrom, const btVector3& rayTo, btBroadphaseRayCallback& rayCallback,
                const btVector3& aabbMin, const btVector3& aabbMax);
  void sweepHeldLeaves(const btVector3& rayFrom, const btVector3& rayTo, btBroadphaseRayCallback& rayCallback,
                       const btVector3& aabbMin, const btVector3& aabbMax);
  bool movingTreeMayCount(const SweepCallback& callback) const;
  void letRegionGo() { held_ = false; }
  void letSweepRegionGo() { sweepHeld_ = false; }

  bool held_ = false;
  btVector3 regionMin_{0, 0, 0}, regionMax_{0, 0, 0};
  std::vector<const btDbvtNode*> leaves_;  // in the order a ray's walk of the trees meets them
  std::vector<const btDbvtNode*> stack_;
  bool sweepHeld_ = false;
  btVector3 sweepMin_{0, 0, 0}, sweepMax_{0, 0, 0};
  TreeMark sweepMark_;
  std::vector<const btDbvtNode*> sweepLeaves_;  // of the resting tree, in its walk's order
  btAlignedObjectArray<const btDbvtNode*> sweepStack_;
};

}  // namespace eng
