#pragma once
// Game time and real time of the running frame. The engine advances it once per frame; during
// the physics phase deltaTime() reads the fixed step, as code written for a physics step expects.
#include <cstdint>

namespace eng {

class Time {
 public:
  static constexpr float kFixedDeltaTime = 0.02f;
  static constexpr int kMaxPhysicsStepsPerFrame = 8;  // catch-up cap after a long frame
  static constexpr float kMaxDeltaTime = 1.0f / 3.0f;  // a stalled frame counts as this much game time

  float deltaTime() const { return inPhysicsStep_ ? kFixedDeltaTime : deltaTime_; }
  float unscaledDeltaTime() const { return unscaledDeltaTime_; }
  float fixedDeltaTime() const { return kFixedDeltaTime; }
  float timeScale() const { return timeScale_; }
  void setTimeScale(float scale) { timeScale_ = scale < 0 ? 0 : scale; }
  double time() const { return time_; }               // game clock, seconds
  double realTime() const { return realTime_; }       // real seconds since start
  double fixedTime() const { return fixedTime_; }     // game time of the last physics step
  std::uint64_t frameCount() const { return frameCount_; }
  bool inPhysicsStep() const { return inPhysicsStep_; }

  // Engine use: starts a frame that took realSeconds.
  void beginFrame(float realSeconds) {
    unscaledDeltaTime_ = realSeconds;
    float clamped = realSeconds > kMaxDeltaTime ? kMaxDeltaTime : realSeconds;
    deltaTime_ = clamped * timeScale_;
    time_ += deltaTime_;
    realTime_ += realSeconds;
    ++frameCount_;
  }
  void setInPhysicsStep(bool inStep) { inPhysicsStep_ = inStep; }
  void advanceFixedTime() { fixedTime_ += kFixedDeltaTime; }
  void reset() { *this = Time{}; }

 private:
  float deltaTime_ = 0;
  float unscaledDeltaTime_ = 0;
  float timeScale_ = 1;
  double time_ = 0;
  double realTime_ = 0;
  double fixedTime_ = 0;
  std::uint64_t frameCount_ = 0;
  bool inPhysicsStep_ = false;
};

}  // namespace eng
