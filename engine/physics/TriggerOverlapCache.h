#pragma once
// The answers findTriggerOverlaps gave in the last step, by broadphase pair. A trigger pair of
// which neither side has moved, in a world where no collider or body was rebuilt since (a prop
// resting in a zone, most of a race's trigger pairs), gets the last step's answer again
// without its boxes being placed and tested: the answer depends on nothing else.
#include "engine/physics/TriggerOverlap.h"

#include <LinearMath/btTransform.h>

#include <cstddef>
#include <cstdint>
#include <vector>

class btCollisionObject;

namespace eng {

class TriggerOverlapCache {
 public:
  // Before a step's collision. `shapesVersion` must change whenever a collider or body of the
  // world is made, rebuilt or removed: the answers of an older version are all forgotten.
  void beginStep(std::uint64_t shapesVersion);
  // As findTriggerOverlaps(a, b, out).
  bool find(const btCollisionObject& a, const btCollisionObject& b, std::vector<ColliderPair>& out);

 private:
  struct Answer {
    const btCollisionObject* a;
    const btCollisionObject* b;
    btTransform poseA, poseB;
    bool answered;
    std::uint32_t first, count;  // its pairs in the step's list
  };

  const Answer* lastStepsAnswer(const btCollisionObject& a, const btCollisionObject& b);

  std::vector<Answer> before_, now_;
  std::vector<ColliderPair> pairsBefore_, pairsNow_;
  std::size_t next_ = 0;  // where in last step's answers this step's next pair is looked for
  std::uint64_t shapesVersion_ = 0;
};

}  // namespace eng
