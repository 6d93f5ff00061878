#pragma once
// Timed routines: C++20 coroutines that wait for game time, a frame or a physics step. A
// routine belongs to the component that started it and ends when that component is disabled
// or destroyed; the engine resumes routines between the steps of a frame, on the main thread.
//
//   eng::Routine StartRace() {
//     co_await eng::WaitSeconds{countDown};
//     ...
//   }
#include <coroutine>
#include <cstdint>
#include <exception>
#include <utility>

namespace eng {

struct WaitSeconds {
  float seconds;
};
struct WaitFrame {};
struct WaitPhysicsStep {};

enum class WaitKind { None, Seconds, Frame, PhysicsStep };

class Routine {
 public:
  struct promise_type {
    WaitKind waitKind = WaitKind::None;
    double resumeAtTime = 0;        // game time, for Seconds
    std::uint64_t waitedOnFrame = 0;
    std::uint64_t waitedOnStep = 0;
    std::exception_ptr failure;

    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { failure = std::current_exception(); }

    std::suspend_always await_transform(WaitSeconds wait);
    std::suspend_always await_transform(WaitFrame);
    std::suspend_always await_transform(WaitPhysicsStep);
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle handle) : handle_(handle) {}
  Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Routine& operator=(Routine&& other) noexcept {
    if (this != &other) {
      if (handle_) handle_.destroy();
      handle_ = std::exchange(other.handle_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() {
    if (handle_) handle_.destroy();
  }

  Handle release() { return std::exchange(handle_, {}); }

 private:
  Handle handle_;
};

}  // namespace eng
