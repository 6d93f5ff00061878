/*
 * Feeds a recording into the engine's input frame by frame and compares the car's pose sums with
 * the recorded ones. While done() is false the caller runs beginFrame(), the frame itself and
 * endFrame(), in that order. beginFrame() steps through frames, endFrame() through whole seconds
 * of game time since startTime_.
 */
#include "vehicle/InputPlayback.h"

#include "engine/core/Engine.h"
#include "vehicle/InputRecorder.h"
#include "vehicle/PlayerInput.h"

#include <cmath>

namespace veh {
namespace {

void applyPress(PressChange change, const std::function<void(bool)>& set) {
  switch (change) {
    case PressChange::Down: set(true); break;
    case PressChange::Up: set(false); break;
    // Both calls are made, in the recorded order, since the end state alone would not tell of the
    // press between.
    case PressChange::DownUp:
      set(true);
      set(false);
      break;
    case PressChange::UpDown:
      set(false);
      set(true);
      break;
  }
}

}  // namespace

InputPlayback::InputPlayback(eng::Engine& engine, const InputRecording& recording)
    : engine_(engine), recording_(recording) {
  startTime_ = engine_.time().time();
}

InputPlayback::~InputPlayback() {
  if (PlayerInput* player = PlayerInput::instance()) player->setReplayedDriving(std::nullopt);
}

void InputPlayback::prepareEngine() {
  engine_.random().setSeed(recording_.seed);
  startTime_ = engine_.time().time();
}

const RecordedInputFrame& InputPlayback::beginFrame() {
  // There is no bounds check, so done() must be false here. The returned reference points into the
  // caller's recording.
  const RecordedInputFrame& frame = recording_.frames[next_++];
  eng::Input& input = engine_.input();
  for (auto& [key, change] : frame.keys) applyPress(change, [&](bool down) { input.setKey(key, down); });
  for (auto& [axis, value] : frame.axes) input.setAxis(axis, value);
  if (frame.screenSize) input.setScreenSize(*frame.screenSize);
  if (frame.pointerPosition) input.setPointerPosition(*frame.pointerPosition);
  if (frame.pointerButton) applyPress(*frame.pointerButton, [&](bool down) { input.setPointerButton(down); });
  if (frame.scroll != 0) input.addScroll(frame.scroll);
  if (PlayerInput* player = PlayerInput::instance()) player->setReplayedDriving(frame.driving);
  return frame;
}

std::optional<std::uint64_t> InputPlayback::recordedChecksum(int second) const {
  if (second < 1 || std::size_t(second) > recording_.secondChecksums.size()) return std::nullopt;
  return recording_.secondChecksums[std::size_t(second - 1)];
}

std::uint64_t InputPlayback::playedChecksum(int second) const {
  return second >= 1 && std::size_t(second) <= played_.size() ? played_[std::size_t(second - 1)] : 0;
}

void InputPlayback::endFrame() {
  // The slack lets a clock at 2.9999999999 s count as second 3, as the recorder counts it.
  int second = int(std::floor(engine_.time().time() - startTime_ + 1e-9));
  if (checkedSeconds_ >= second) return;
  auto pose = followed_.pose(engine_.scene());
  std::uint64_t sum = pose ? poseChecksum(*pose) : 0;
  // A frame that crosses several seconds gives them all the same sum; a second the recording has
  // no sum for counts as differing.
  while (checkedSeconds_ < second) {
    ++checkedSeconds_;
    played_.push_back(sum);
    auto recorded = recordedChecksum(checkedSeconds_);
    bool matches = recorded && *recorded == sum;
    if (!matches && !firstDiffering_) firstDiffering_ = checkedSeconds_;
    if (onSecond) onSecond(checkedSeconds_, pose, sum, matches);
  }
}

}  // namespace veh
