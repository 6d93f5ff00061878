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
  gatherLeaves(m_sets[0], box, leaves_);
  if (restingRegionCovers(min, max)) {
    // The resting region holds every resting leaf that meets this box, in the walk's order.
    for (const HeldLeaf& leaf : restingLeaves_)
      if (Intersect(leaf.volume, box)) leaves_.push_back(leaf);
  } else {
    gatherLeaves(m_sets[1], box, leaves_);
  }
  regionMin_ = min;
  regionMax_ = max;
  held_ = true;
}

// Depth first, the second child before the first, as btDbvt::rayTestInternal goes: the leaves
// a ray accepts come out in the order its own walk would reach them. A node whose box misses
// the region holds no leaf a ray inside the region can accept, as a parent's box holds its
// children's.
void RayRegionBroadphase::gatherLeaves(const btDbvt& tree, const btDbvtVolume& box, std::vector<HeldLeaf>& into) {
  if (!tree.m_root || !Intersect(tree.m_root->volume, box)) return;
  // The stack holds at most two nodes for the level being entered and one waiting sibling for
  // each level above it, so never more than the tree has leaves: sized once, it never grows
  // during the walk. Children are tested before they go on it.
  if (stack_.size() < std::size_t(tree.m_leaves) + 1) stack_.resize(std::size_t(tree.m_leaves) + 1);
  const btDbvtNode** stack = stack_.data();
  int depth = 0;
  stack[depth++] = tree.m_root;
  do {
    const btDbvtNode* node = stack[--depth];
    if (node->isinternal()) {
      if (Intersect(node->childs[0]->volume, box)) stack[depth++] = node->childs[0];
      if (Intersect(node->childs[1]->volume, box)) stack[depth++] = node->childs[1];
    } else {
      into.push_back({node->volume, static_cast<const btBroadphaseProxy*>(node->data)});
    }
  } while (depth);
}

void RayRegionBroadphase::holdRestingRegion(const btVector3& min, const btVector3& max) {
  restingLeaves_.clear();
  const btVector3 slack(kGatherSlack, kGatherSlack, kGatherSlack);
  gatherLeaves(m_sets[1], btDbvtVolume::FromMM(min - slack, max + slack), restingLeaves_);
  restingMin_ = min;
  restingMax_ = max;
  restingMark_ = markOf(m_sets[1]);
  restingHeld_ = true;
}

namespace {
// Hands each leaf the walk accepts to the callback, as Bullet's own broadphase does.
struct LeavesToCallback : btDbvt::ICollide {
  explicit LeavesToCallback(btBroadphaseRayCallback& callback) : callback(callback) {}
  void Process(const btDbvtNode* leaf) override { callback.process(static_cast<const btBroadphaseProxy*>(leaf->data)); }
  btBroadphaseRayCallback& callback;
};

// The test the full walk makes of each leaf, with the direction terms the caller worked out.
bool sweepMeetsLeaf(const btDbvtAabbMm& leaf, const btVector3& rayFrom, const btBroadphaseRayCallback& callback,
                    const btVector3& aabbMin, const btVector3& aabbMax) {
  const btVector3 bounds[2] = {leaf.Mins() - aabbMax, leaf.Maxs() - aabbMin};
  btScalar tmin = 1;
  return btRayAabb2(rayFrom, callback.m_rayDirectionInverse, callback.m_signs, bounds, tmin, 0, callback.m_lambda_max);
}
}  // namespace

void RayRegionBroadphase::walkTree(const btDbvt& tree, const btVector3& rayFrom, const btVector3& rayTo,
                                   btBroadphaseRayCallback& rayCallback, const btVector3& aabbMin,
                                   const btVector3& aabbMax) {
  LeavesToCallback toCallback(rayCallback);
  tree.rayTestInternal(tree.m_root, rayFrom, rayTo, rayCallback.m_rayDirectionInverse, rayCallback.m_signs,
                       rayCallback.m_lambda_max, aabbMin, aabbMax, sweepStack_, toCallback);
}

// The held leaves a sweep inside the region meets. A leaf the full walk's test accepts meets
// the sweep's bounding box, so a cheaper test of that box passes over most of them first.
void RayRegionBroadphase::sweepHeldLeaves(const btVector3& rayFrom, const btVector3& rayTo,
                                          btBroadphaseRayCallback& rayCallback, const btVector3& aabbMin,
                                          const btVector3& aabbMax) {
  btVector3 low = rayFrom, high = rayFrom;
  low.setMin(rayTo);
  high.setMax(rayTo);
  const btVector3 slack(kGatherSlack, kGatherSlack, kGatherSlack);
  const btDbvtVolume swept = btDbvtVolume::FromMM(low + aabbMin - slack, high + aabbMax + slack);
  for (const HeldLeaf& leaf : restingLeaves_)
    if (Intersect(leaf.volume, swept) && sweepMeetsLeaf(leaf.volume, rayFrom, rayCallback, aabbMin, aabbMax))
      rayCallback.process(leaf.proxy);
}

// The moving tree's proxies are those of the stages short of the resting one.
bool RayRegionBroadphase::movingTreeMayCount(const SweepCallback& callback) const {
  for (int stage = 0; stage < STAGECOUNT; ++stage)
    for (const btDbvtProxy* proxy = m_stageRoots[stage]; proxy; proxy = proxy->links[1])
      if (callback.mayCount(*proxy)) return true;
  return false;
}

// Bullet's broadphase walks the moving tree, then the resting one.
void RayRegionBroadphase::sweepTest(const btVector3& rayFrom, const btVector3& rayTo, const btVector3& aabbMin,
                                    const btVector3& aabbMax, SweepCallback& callback) {
  if (movingTreeMayCount(callback)) walkTree(m_sets[0], rayFrom, rayTo, callback, aabbMin, aabbMax);
  btVector3 low = rayFrom, high = rayFrom;
  low.setMin(rayTo);
  high.setMax(rayTo);
  if (restingRegionCovers(low + aabbMin, high + aabbMax)) sweepHeldLeaves(rayFrom, rayTo, callback, aabbMin, aabbMax);
  else walkTree(m_sets[1], rayFrom, rayTo, callback, aabbMin, aabbMax);
}

void RayRegionBroadphase::rayTest(const btVector3& rayFrom, const btVector3& rayTo, btBroadphaseRayCallback& rayCallback,
                                  const btVector3& aabbMin, const btVector3& aabbMax) {
  // A sweep carries a shape's bounds along the ray: a leaf it accepts meets the box those
  // bounds cover from one end to the other.
  if (!aabbMin.isZero() || !aabbMax.isZero()) {
    btVector3 low = rayFrom, high = rayFrom;
    low.setMin(rayTo);
    high.setMax(rayTo);
    if (restingRegionCovers(low + aabbMin, high + aabbMax)) {
      walkTree(m_sets[0], rayFrom, rayTo, rayCallback, aabbMin, aabbMax);
      sweepHeldLeaves(rayFrom, rayTo, rayCallback, aabbMin, aabbMax);
    } else {
      btDbvtBroadphase::rayTest(rayFrom, rayTo, rayCallback, aabbMin, aabbMax);
    }
    return;
  }
  if (!regionCovers(rayFrom, rayTo)) {
    btDbvtBroadphase::rayTest(rayFrom, rayTo, rayCallback, aabbMin, aabbMax);
    return;
  }
  // A ray carries no bounds: the full walk's test of each leaf, less its subtraction of zero.
  btScalar tmin = 1;
  for (const HeldLeaf& leaf : leaves_) {
    const btVector3 bounds[2] = {leaf.volume.Mins(), leaf.volume.Maxs()};
    if (btRayAabb2(rayFrom, rayCallback.m_rayDirectionInverse, rayCallback.m_signs, bounds, tmin, 0,
                   rayCallback.m_lambda_max))
      rayCallback.process(leaf.proxy);
  }
}

void RayRegionBroadphase::rebalance(int groupSize) {
  letRegionsGo();
  for (btDbvt& tree : m_sets) tree.optimizeTopDown(groupSize);
}

btBroadphaseProxy* RayRegionBroadphase::createProxy(const btVector3& aabbMin, const btVector3& aabbMax, int shapeType,
                                                    void* userPtr, int collisionFilterGroup, int collisionFilterMask,
                                                    btDispatcher* dispatcher) {
  letRegionsGo();
  return StaticBatchBroadphase::createProxy(aabbMin, aabbMax, shapeType, userPtr, collisionFilterGroup,
                                           collisionFilterMask, dispatcher);
}

void RayRegionBroadphase::destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) {
  letRegionsGo();
  btDbvtBroadphase::destroyProxy(proxy, dispatcher);
}

void RayRegionBroadphase::setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax,
                                  btDispatcher* dispatcher) {
  letRegionGo();
  // A resting proxy that moves leaves the resting tree; the moving ones' tree is walked anew
  // by every sweep.
  if (static_cast<const btDbvtProxy*>(proxy)->stage == STAGECOUNT) letRestingRegionGo();
  btDbvtBroadphase::setAabb(proxy, aabbMin, aabbMax, dispatcher);
}

void RayRegionBroadphase::calculateOverlappingPairs(btDispatcher* dispatcher) {
  letRegionGo();
  btDbvtBroadphase::calculateOverlappingPairs(dispatcher);
}

void RayRegionBroadphase::resetPool(btDispatcher* dispatcher) {
  letRegionsGo();
  btDbvtBroadphase::resetPool(dispatcher);
}

}  // namespace eng
