#include "engine/physics/RayRegionBroadphase.h"

#include <LinearMath/btAabbUtil2.h>

namespace eng {

namespace {
// How far past the region the leaves are gathered: a leaf the ray test accepts may stick out
// of the segment's own bounds by the rounding of that test, never by as much as this.
constexpr btScalar kGatherSlack = btScalar(0.01);
}  // namespace

void RayRegionBroadphase::holdRayRegion(const btVector3& min, const btVector3& max) {
  leaves_.clear();
  const btVector3 slack(kGatherSlack, kGatherSlack, kGatherSlack);
  const btDbvtVolume box = btDbvtVolume::FromMM(min - slack, max + slack);
  // A ray walks the moving objects' tree first, then the resting ones'.
  gatherLeaves(m_sets[0], box);
  gatherLeaves(m_sets[1], box);
  regionMin_ = min;
  regionMax_ = max;
  held_ = true;
}

// Depth first, the second child before the first, as btDbvt::rayTestInternal goes: the leaves
// a ray accepts come out in the order its own walk would reach them. A node whose box misses
// the region holds no leaf a ray inside the region can accept, as a parent's box holds its
// children's.
void RayRegionBroadphase::gatherLeaves(const btDbvt& tree, const btDbvtVolume& box) {
  if (!tree.m_root) return;
  stack_.clear();
  stack_.push_back(tree.m_root);
  while (!stack_.empty()) {
    const btDbvtNode* node = stack_.back();
    stack_.pop_back();
    if (!Intersect(node->volume, box)) continue;
    if (node->isinternal()) {
      stack_.push_back(node->childs[0]);
      stack_.push_back(node->childs[1]);
    } else {
      leaves_.push_back(node);
    }
  }
}

bool RayRegionBroadphase::regionCovers(const btVector3& rayFrom, const btVector3& rayTo) const {
  if (!held_) return false;
  // Written so that a NaN anywhere fails it.
  for (int i = 0; i < 3; ++i)
    if (!(rayFrom[i] >= regionMin_[i] && rayFrom[i] <= regionMax_[i] && rayTo[i] >= regionMin_[i] &&
          rayTo[i] <= regionMax_[i]))
      return false;
  return true;
}

void RayRegionBroadphase::rayTest(const btVector3& rayFrom, const btVector3& rayTo, btBroadphaseRayCallback& rayCallback,
                                  const btVector3& aabbMin, const btVector3& aabbMax) {
  // A sweep (a shape's bounds along the ray) walks the trees.
  if (!aabbMin.isZero() || !aabbMax.isZero() || !regionCovers(rayFrom, rayTo)) {
    btDbvtBroadphase::rayTest(rayFrom, rayTo, rayCallback, aabbMin, aabbMax);
    return;
  }
  // The test the full walk makes of each leaf, with the direction terms the world worked out.
  for (const btDbvtNode* leaf : leaves_) {
    const btVector3 bounds[2] = {leaf->volume.Mins() - aabbMax, leaf->volume.Maxs() - aabbMin};
    btScalar tmin = 1;
    if (btRayAabb2(rayFrom, rayCallback.m_rayDirectionInverse, rayCallback.m_signs, bounds, tmin, 0,
                   rayCallback.m_lambda_max))
      rayCallback.process(static_cast<const btDbvtProxy*>(leaf->data));
  }
}

void RayRegionBroadphase::rebalance(int groupSize) {
  letRegionGo();
  for (btDbvt& tree : m_sets) tree.optimizeTopDown(groupSize);
}

btBroadphaseProxy* RayRegionBroadphase::createProxy(const btVector3& aabbMin, const btVector3& aabbMax, int shapeType,
                                                    void* userPtr, int collisionFilterGroup, int collisionFilterMask,
                                                    btDispatcher* dispatcher) {
  letRegionGo();
  return StaticBatchBroadphase::createProxy(aabbMin, aabbMax, shapeType, userPtr, collisionFilterGroup,
                                           collisionFilterMask, dispatcher);
}

void RayRegionBroadphase::destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) {
  letRegionGo();
  btDbvtBroadphase::destroyProxy(proxy, dispatcher);
}

void RayRegionBroadphase::setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax,
                                  btDispatcher* dispatcher) {
  letRegionGo();
  btDbvtBroadphase::setAabb(proxy, aabbMin, aabbMax, dispatcher);
}

void RayRegionBroadphase::calculateOverlappingPairs(btDispatcher* dispatcher) {
  letRegionGo();
  btDbvtBroadphase::calculateOverlappingPairs(dispatcher);
}

void RayRegionBroadphase::resetPool(btDispatcher* dispatcher) {
  letRegionGo();
  btDbvtBroadphase::resetPool(dispatcher);
}

}  // namespace eng
