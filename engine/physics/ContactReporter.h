#pragma once
// Turns the touches Bullet found in a step into component callbacks. Pairs are keyed by the
// two colliders' registration ids, so the order never depends on Bullet's internal lists:
// after each step, first every trigger pair that stopped overlapping (onTriggerExit), then
// every one that started (onTriggerEnter), then every solid pair that started touching
// (onCollision, to this side and then the other), each group in ascending pair order.
// A collider that is disabled or destroyed simply drops out of its pairs, without an exit.
#include "engine/core/Collision.h"

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

class btDispatcher;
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
  struct Touch {
    Collider* first = nullptr;   // lower id
    Collider* second = nullptr;
    std::vector<ContactPoint> points;  // as seen from `first`
    glm::vec3 impulseOnFirst{0.0f};
    glm::vec3 relativeVelocityOfSecond{0.0f};  // before the step, at the first point
  };

  void collectManifold(const btPersistentManifold& manifold);
  void collectOverlap(Collider* a, Collider* b);
  void recycleTouching();
  Touch& touchFor(const PairKey& key);
  bool stillThere(const Touch& touch) const;
  void dispatchTriggerPair(const Touch& touch, bool enter);
  void dispatchCollision(const Touch& touch);
  static Collision describeFor(const Touch& touch, bool forFirst);
  static void callOnReceivers(Collider& self, Collider& other, bool enter);

  std::map<PairKey, Touch> touching_;        // this step
  std::map<PairKey, Touch> touchingBefore_;  // last step
  std::vector<std::map<PairKey, Touch>::node_type> spareNodes_;
  std::vector<Touch> exits_, enters_, collisions_;
  std::vector<std::pair<Collider*, Collider*>> overlaps_;
};

}  // namespace eng
