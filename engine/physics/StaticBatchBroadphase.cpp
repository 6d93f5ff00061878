#include "engine/physics/StaticBatchBroadphase.h"

#include <algorithm>
#include <new>
#include <stdexcept>

namespace eng {

namespace {

// Tree nodes are allocated as btDbvt allocates its own, so that its removals free them.
btDbvtNode* newNode(btDbvtNode* parent) {
  auto* node = new (btAlignedAlloc(sizeof(btDbvtNode), 16)) btDbvtNode();
  node->parent = parent;
  return node;
}

void freeNode(btDbvtNode* node) {
  node->~btDbvtNode();
  btAlignedFree(node);
}

using LeafAt = StaticBatchBroadphase::LeafAt;

// Splits the leaves at the median of their centres along the axis where those spread widest,
// which keeps the tree log-deep however the pieces were laid out or listed. Works from the
// list's copies of the volumes: a leaf itself is touched once, to link it.
btDbvtNode* buildTopDown(LeafAt* first, LeafAt* last, btDbvtNode* parent, btDbvtVolume& volume) {
  if (last - first == 1) {
    first->leaf->parent = parent;
    volume = first->volume;
    return first->leaf;
  }
  btVector3 low = first->volume.Center(), high = low;
  for (const LeafAt* l = first + 1; l != last; ++l) {
    low.setMin(l->volume.Center());
    high.setMax(l->volume.Center());
  }
  const int axis = (high - low).maxAxis();
  LeafAt* middle = first + (last - first) / 2;
  std::nth_element(first, middle, last, [axis](const LeafAt& a, const LeafAt& b) {
    return a.volume.Center()[axis] < b.volume.Center()[axis];
  });
  btDbvtNode* node = newNode(parent);
  btDbvtVolume left, right;
  node->childs[0] = buildTopDown(first, middle, node, left);
  node->childs[1] = buildTopDown(middle, last, node, right);
  Merge(left, right, node->volume);
  volume = node->volume;
  return node;
}

// The leaves under root; the inner nodes are freed. A stack of its own: a tree grown by
// incremental inserts may be far deeper than the call stack allows.
void takeLeaves(btDbvtNode* root, std::vector<LeafAt>& leaves) {
  std::vector<btDbvtNode*> stack;
  if (root) stack.push_back(root);
  while (!stack.empty()) {
    btDbvtNode* node = stack.back();
    stack.pop_back();
    if (node->isleaf()) {
      leaves.push_back({node->volume, node});
      continue;
    }
    stack.push_back(node->childs[1]);
    stack.push_back(node->childs[0]);
    freeNode(node);
  }
}

// A new proxy's pairs with the leaves it overlaps, as Bullet's own insert records them.
struct PairWithNewProxy : btDbvt::ICollide {
  btOverlappingPairCache* pairs;
  btDbvtProxy* proxy;
  int* newPairs;
  void Process(const btDbvtNode* leaf) override {
    pairs->addOverlappingPair(static_cast<btDbvtProxy*>(leaf->data), proxy);
    ++*newPairs;
  }
};

}  // namespace

StaticBatchBroadphase::~StaticBatchBroadphase() {
  // A batch left open would leave leaves that no tree frees.
  if (batchOpen_) closeBatch();
}

void StaticBatchBroadphase::openBatch() {
  if (batchOpen_) throw std::logic_error("a broadphase batch is already open");
  batchOpen_ = true;
}

btBroadphaseProxy* StaticBatchBroadphase::createProxy(const btVector3& aabbMin, const btVector3& aabbMax, int shapeType,
                                                      void* userPtr, int collisionFilterGroup, int collisionFilterMask,
                                                      btDispatcher* dispatcher) {
  if (!batchOpen_)
    return btDbvtBroadphase::createProxy(aabbMin, aabbMax, shapeType, userPtr, collisionFilterGroup,
                                         collisionFilterMask, dispatcher);
  auto* proxy = new (btAlignedAlloc(sizeof(btDbvtProxy), 16))
      btDbvtProxy(aabbMin, aabbMax, userPtr, collisionFilterGroup, collisionFilterMask);
  proxy->m_uniqueId = ++m_gid;
  const btDbvtVolume volume = btDbvtVolume::FromMM(aabbMin, aabbMax);
  proxy->leaf = newNode(nullptr);
  proxy->leaf->volume = volume;
  proxy->leaf->childs[1] = nullptr;
  proxy->leaf->data = proxy;
  // Listed as Bullet lists the proxies of its fixed set (at the head).
  proxy->stage = STAGECOUNT;
  proxy->links[0] = nullptr;
  proxy->links[1] = m_stageRoots[STAGECOUNT];
  if (m_stageRoots[STAGECOUNT]) m_stageRoots[STAGECOUNT]->links[0] = proxy;
  m_stageRoots[STAGECOUNT] = proxy;
  batch_.push_back({volume, proxy->leaf});
  return proxy;
}

void StaticBatchBroadphase::closeBatch() {
  if (!batchOpen_) return;
  batchOpen_ = false;
  if (batch_.empty()) return;
  pairWithEarlierObjects();
  rebuildFixedSetWithBatch();
  batch_.clear();
}

void StaticBatchBroadphase::pairWithEarlierObjects() {
  PairWithNewProxy collide;
  collide.pairs = m_paircache;
  collide.newPairs = &m_newpairs;
  if (!m_sets[DYNAMIC_SET].m_root && !m_sets[FIXED_SET].m_root) return;
  for (const LeafAt& entry : batch_) {
    collide.proxy = static_cast<btDbvtProxy*>(entry.leaf->data);
    for (btDbvt& set : m_sets)
      if (set.m_root) set.collideTV(set.m_root, entry.volume, collide);
  }
}

void StaticBatchBroadphase::rebuildFixedSetWithBatch() {
  btDbvt& fixed = m_sets[FIXED_SET];
  std::vector<LeafAt> leaves;
  leaves.reserve(std::size_t(fixed.m_leaves) + batch_.size());
  takeLeaves(fixed.m_root, leaves);
  leaves.insert(leaves.end(), batch_.begin(), batch_.end());
  btDbvtVolume all;
  fixed.m_root = buildTopDown(leaves.data(), leaves.data() + leaves.size(), nullptr, all);
  fixed.m_leaves = int(leaves.size());
}

}  // namespace eng
