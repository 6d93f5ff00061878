#pragma once
// The world's broadphase (Bullet's two trees, taking a load's static pieces in one batch), able
// to hold one region where several short rays are about
// to be cast (a car's four wheel rays each step). Bullet walks both of its trees from the root
// for every ray, and the world's trees also hold trigger volumes and bodies a wheel never
// lands on; a held region walks them once for its box, and a ray that lies inside it then only
// tests the leaves found there. Those are visited in the order the full walk would visit them,
// with the same test, so every ray meets the same objects in the same order and gets the same
// hit, ties included. Any change to the trees lets the region go; rays outside it, and sweeps,
// walk the trees as before.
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
  void gatherLeaves(const btDbvt& tree, const btDbvtVolume& box);
  void letRegionGo() { held_ = false; }

  bool held_ = false;
  btVector3 regionMin_{0, 0, 0}, regionMax_{0, 0, 0};
  std::vector<const btDbvtNode*> leaves_;  // in the order a ray's walk of the trees meets them
  std::vector<const btDbvtNode*> stack_;
};

}  // namespace eng
