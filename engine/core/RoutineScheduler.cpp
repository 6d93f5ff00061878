#include "engine/core/RoutineScheduler.h"

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

#include <algorithm>

namespace eng {
namespace {

// The clock the promise reads when a routine starts waiting. Only the main thread runs
// routines, and one scheduler is active at a time.
struct RoutineClock {
  const Time* time = nullptr;
  const RoutineScheduler* scheduler = nullptr;
};
RoutineClock& routineClock() {
  static RoutineClock clock;
  return clock;
}

}  // namespace

std::suspend_always Routine::promise_type::await_transform(WaitSeconds wait) {
  auto& clock = routineClock();
  waitKind = WaitKind::Seconds;
  resumeAtTime = (clock.time ? clock.time->time() : 0.0) + double(wait.seconds);
  waitedOnFrame = clock.time ? clock.time->frameCount() : 0;
  return {};
}

std::suspend_always Routine::promise_type::await_transform(WaitFrame) {
  auto& clock = routineClock();
  waitKind = WaitKind::Frame;
  waitedOnFrame = clock.time ? clock.time->frameCount() : 0;
  return {};
}

std::suspend_always Routine::promise_type::await_transform(WaitPhysicsStep) {
  auto& clock = routineClock();
  waitKind = WaitKind::PhysicsStep;
  waitedOnStep = clock.scheduler ? clock.scheduler->physicsSteps() : 0;
  return {};
}

RoutineScheduler::~RoutineScheduler() {
  stopAll();
  sweep();
  if (routineClock().scheduler == this) routineClock() = {};
}

RoutineScheduler::Id RoutineScheduler::start(Component& owner, Routine routine) {
  Routine::Handle handle = routine.release();
  if (!handle) return 0;
  routineClock() = {&time_, this};
  entries_.push_back({++nextId_, &owner, handle});
  Id id = nextId_;
  // Run at once up to the first wait, as a routine started from a callback expects.
  std::size_t index = entries_.size() - 1;
  Entry entry = entries_[index];
  if (!resumeEntry(entry)) {
    for (auto& e : entries_)
      if (e.id == id) e.cancelled = true;
    sweep();
  }
  return id;
}

bool RoutineScheduler::resumeEntry(Entry& entry) {
  if (entry.cancelled || !entry.handle || entry.handle.done()) return false;
  ++resumeDepth_;
  entry.handle.promise().waitKind = WaitKind::None;
  entry.handle.resume();
  --resumeDepth_;
  auto& promise = entry.handle.promise();
  if (promise.failure) {
    try {
      std::rethrow_exception(promise.failure);
    } catch (const std::exception& e) {
      log::errorf("a timed routine of {} failed: {}", entry.owner->typeName(), e.what());
    } catch (...) {
      log::errorf("a timed routine of {} failed", entry.owner->typeName());
    }
    promise.failure = nullptr;
    return false;
  }
  return !entry.handle.done();
}

void RoutineScheduler::stop(Id id) {
  for (auto& e : entries_)
    if (e.id == id) e.cancelled = true;
  sweep();
}

void RoutineScheduler::stopAllOf(const Component& owner) {
  for (auto& e : entries_)
    if (e.owner == &owner) e.cancelled = true;
  sweep();
}

void RoutineScheduler::stopAll() {
  for (auto& e : entries_) e.cancelled = true;
  sweep();
}

// Frees cancelled and finished routines, unless one of them is on the call stack right now
// (a routine that disables its own component); those go at the next sweep.
void RoutineScheduler::sweep() {
  if (resumeDepth_ > 0) return;
  std::erase_if(entries_, [](Entry& e) {
    bool gone = e.cancelled || !e.handle || e.handle.done();
    if (gone && e.handle) e.handle.destroy();
    return gone;
  });
}

void RoutineScheduler::resumeAfterPhysicsStep() {
  routineClock() = {&time_, this};
  // Walk by id: routines started while resuming wait for the next step.
  Id lastId = nextId_;
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    Entry entry = entries_[i];
    if (entry.id > lastId || entry.cancelled) continue;
    auto& promise = entry.handle.promise();
    if (promise.waitKind != WaitKind::PhysicsStep || promise.waitedOnStep >= physicsSteps_) continue;
    if (!resumeEntry(entry)) entries_[i].cancelled = true;
  }
  sweep();
}

void RoutineScheduler::resumeFramePhase() {
  routineClock() = {&time_, this};
  Id lastId = nextId_;
  const auto frame = time_.frameCount();
  const double now = time_.time();
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    Entry entry = entries_[i];
    if (entry.id > lastId || entry.cancelled) continue;
    auto& promise = entry.handle.promise();
    bool due = false;
    if (promise.waitKind == WaitKind::Frame) due = promise.waitedOnFrame < frame;
    // The tolerance absorbs the rounding of summed float frame times, so that a wait of
    // exactly n frames' worth of time does not slip by a frame.
    if (promise.waitKind == WaitKind::Seconds)
      due = promise.waitedOnFrame < frame && now >= promise.resumeAtTime - 1e-5;
    if (!due) continue;
    if (!resumeEntry(entry)) entries_[i].cancelled = true;
  }
  sweep();
}

std::size_t RoutineScheduler::runningCount() const {
  return std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.cancelled; });
}

}  // namespace eng
