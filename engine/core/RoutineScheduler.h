#pragma once
// Owns every running timed routine and resumes them at the points of the frame order.
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

#include <cstdint>
#include <vector>

namespace eng {

class Component;
class Time;

class RoutineScheduler {
 public:
  using Id = std::uint64_t;
  explicit RoutineScheduler(const Time& time) : time_(time) {}
  ~RoutineScheduler();

  // Runs the routine at once up to its first wait, then keeps it until it ends.
  Id start(Component& owner, Routine routine);
  void stop(Id id);
  void stopAllOf(const Component& owner);
  void stopAll();

  // Frame-order hooks: after each physics step, and in the timed-routine phase of a frame.
  void resumeAfterPhysicsStep();
  void resumeFramePhase();
  void notePhysicsStep() { ++physicsSteps_; }

  std::size_t runningCount() const;
  std::uint64_t physicsSteps() const { return physicsSteps_; }

 private:
  struct Entry {
    Id id;
    const Component* owner;
    Routine::Handle handle;
    bool cancelled = false;
  };
  bool resumeEntry(Entry& entry);  // false once the routine is finished
  void sweep();

  const Time& time_;
  std::vector<Entry> entries_;
  Id nextId_ = 0;
  std::uint64_t physicsSteps_ = 0;
  int resumeDepth_ = 0;
};

}  // namespace eng
