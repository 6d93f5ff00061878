#include "engine/physics/TriggerOverlapCache.h"

#include <btBulletCollisionCommon.h>

#include <cstring>

namespace eng {

namespace {
// Pairs come in the pair table's order, the same from step to step while the table holds the
// same pairs; past a few places ahead a pair counts as new.
constexpr std::size_t kLookAhead = 4;


// By bits, leaving out the unused fourth lanes: the same bits give the same answer (a NaN
// included), and a signed zero for an unsigned one only costs a test.
bool samePose(const btTransform& x, const btTransform& y) {
  const btMatrix3x3& bx = x.getBasis();
  const btMatrix3x3& by = y.getBasis();
  for (int row = 0; row < 3; ++row)
    if (std::memcmp(&bx[row], &by[row], 3 * sizeof(btScalar)) != 0) return false;
  return std::memcmp(&x.getOrigin(), &y.getOrigin(), 3 * sizeof(btScalar)) == 0;
}
}  // namespace

void TriggerOverlapCache::beginStep(std::uint64_t shapesVersion) {
  before_.swap(now_);
  pairsBefore_.swap(pairsNow_);
  now_.clear();
  pairsNow_.clear();
  if (shapesVersion != shapesVersion_) {
    before_.clear();
    pairsBefore_.clear();
    shapesVersion_ = shapesVersion;
  }
  next_ = 0;
}

const TriggerOverlapCache::Answer* TriggerOverlapCache::lastStepsAnswer(const btCollisionObject& a,
                                                                        const btCollisionObject& b) {
  for (std::size_t i = next_; i < before_.size() && i < next_ + kLookAhead; ++i)
    if (before_[i].a == &a && before_[i].b == &b) {
      next_ = i + 1;
      return &before_[i];
    }
  return nullptr;
}

bool TriggerOverlapCache::find(const btCollisionObject& a, const btCollisionObject& b,
                               std::vector<ColliderPair>& out) {
  const btTransform& poseA = a.getWorldTransform();
  const btTransform& poseB = b.getWorldTransform();
  const std::size_t start = out.size();
  bool answered;
  const Answer* last = lastStepsAnswer(a, b);
  if (last && samePose(last->poseA, poseA) && samePose(last->poseB, poseB)) {
    answered = last->answered;
    for (std::uint32_t i = 0; i < last->count; ++i) out.push_back(pairsBefore_[last->first + i]);
  } else {
    answered = findTriggerOverlaps(a, b, out);
  }
  now_.push_back({&a, &b, poseA, poseB, answered, std::uint32_t(pairsNow_.size()), std::uint32_t(out.size() - start)});
  for (std::size_t i = start; i < out.size(); ++i) pairsNow_.push_back(out[i]);
  return answered;
}

}  // namespace eng
