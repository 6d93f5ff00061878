#pragma once
// Turns the touches Bullet found in a step into component callbacks. Pairs are keyed by the
// two colliders' registration ids, so the order never depends on Bullet's internal lists:
// after each step, first every trigger pair that stopped overlapping (onTriggerExit), then
// every one that started (onTriggerEnter), then every solid pair that started touching
// (onCollision, to this side and then the other), each group in ascending pair order.
// A collider that is disabled or destroyed simply drops out of its pairs, without an exit.
#include "engine/core/Collision.h"

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

class btDispatcher;
class btManifoldPoint;
class btPersistentManifold;

namespace eng {

class Collider;
class GameObject;

class ContactReporter {
 public:
  // Forgets the trigger overlaps of the last step; call right before the world step.
  void beginStep() { overlaps_.clear(); }
  // A trigger pair found overlapping during the step, without contact points.
  std::vector<std::pair<Collider*, Collider*>>& overlapsOfStep() { return overlaps_; }
  // Reads the step's manifolds and overlaps; call right after the world step.
  void collect(btDispatcher& dispatcher);
  void dispatch();
  void forget(const Collider& collider);

 private:
  using PairKey = std::pair<std::uint64_t, std::uint64_t>;
  // A run of touching points of one manifold that belong to one pair, or a trigger overlap:
  // what the step found, before it is put together by pair. A pair's points keep the order
  // they were found in. The points themselves are read only for a pair that begins to touch:
  // the others report nothing this step.
  struct Found {
    PairKey key;
    std::size_t order = 0;  // in the finding
    Collider* first = nullptr;  // lower id
    Collider* second = nullptr;
    const btPersistentManifold* manifold = nullptr;  // null for a trigger overlap
    std::uint32_t points = 0;  // bit j: the manifold's point j
    bool firstIsA = true;      // the manifold's body A is `first`
  };
  struct Touch {
    PairKey key;
    Collider* first = nullptr;   // lower id
    Collider* second = nullptr;
    std::size_t firstPoint = 0;  // the pair's points, as seen from `first`, in points_
    std::size_t pointCount = 0;
    glm::vec3 impulseOnFirst{0.0f};
    glm::vec3 relativeVelocityOfSecond{0.0f};  // before the step, at the first point
  };

  void collectManifold(const btPersistentManifold& manifold);
  void collectOverlap(Collider* a, Collider* b);
  void addFound(Collider* a, Collider* b, const btPersistentManifold* manifold, int point);
  void gatherByPair();
  void readPoint(Touch& touch, const btManifoldPoint& point, bool firstIsA);
  void findChanges();
  static bool has(const std::vector<Touch>& pairs, const PairKey& key);
  bool stillThere(const Touch& touch) const;
  void dispatchTriggerPair(const Touch& touch, bool enter);
  void dispatchCollision(const Touch& touch);
  Collision describeFor(const Touch& touch, bool forFirst) const;
  static void callOnReceivers(Collider& self, Collider& other, bool enter);

  // Sorted by key, so the pairs are visited in ascending order and looked up by halving. Plain
  // vectors reused from step to step: a step of the race allocates nothing.
  std::vector<Touch> touching_;        // this step
  std::vector<Touch> touchingBefore_;  // last step
  std::vector<Found> found_;
  std::vector<ContactPoint> points_;   // this step's, by pair
  std::vector<Touch> exits_, enters_, collisions_;
  std::vector<Touch> dispatching_;     // the list a dispatch is working through
  std::vector<std::pair<Collider*, Collider*>> overlaps_;
};

}  // namespace eng
