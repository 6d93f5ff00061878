/*
 * Turns what happened in each frame into a RecordedInputFrame while the run is played. The
 * constructor stores the starting state a playback needs; from then on afterLateUpdate() gathers
 * keys, axes, pointer, driving, script commands and pose at the end of a frame. Axes, pointer
 * position and screen size are stored as changes against lastAxes_, lastPointer_ and lastScreen_,
 * so a frame's meaning depends on those before it and none may be left out. finish() adds the
 * content signature and the result.
 */
#include "vehicle/InputRecorder.h"

#include "engine/core/Engine.h"
#include "engine/physics/PhysicsWorld.h"
#include "vehicle/Autopilot.h"
#include "vehicle/MobileControllerSettings.h"
#include "vehicle/PlayerInput.h"
#include "vehicle/RecordingSignature.h"
#include "vehicle/VehicleController.h"
#include "vehicle/VehicleManager.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace veh {

PressChange pressChange(bool now, bool wentDown, bool wentUp) {
  // With both flags set, the final state tells the order: a tap ends up, so it is DownUp; a
  // release and a new press ends down, so it is UpDown. Call it with at least one flag set, as no
  // change also yields Down or Up.
  if (wentDown && wentUp) return now ? PressChange::UpDown : PressChange::DownUp;
  return now ? PressChange::Down : PressChange::Up;
}

namespace {

std::vector<InputRecorder*>& liveRecorders() {
  static std::vector<InputRecorder*> recorders;
  return recorders;
}

const char* onOff(bool on) { return on ? "on" : "off"; }

}  // namespace

void InputRecorder::noteActionForAll(const std::string& action) {
  for (InputRecorder* recorder : liveRecorders()) recorder->noteAction(action);
}

InputRecorder::InputRecorder(eng::Engine& engine, int sceneIndex) : engine_(engine) {
  engine_.addSystem(*this);
  liveRecorders().push_back(this);
  recording_.sceneIndex = sceneIndex;
  if (const eng::BuildEntry* entry = engine_.build().at(sceneIndex)) {
    recording_.sceneName = entry->name;
    sceneFiles_.push_back(entry->file);
  }
  // The generator's state at this moment, not the seed it was first given, goes in the seed field;
  // prepareEngine() passes it to setSeed().
  recording_.seed = engine_.random().state();
  recording_.physics = RecordingSignature::physics();
  recording_.profile = eng::activePrefs().entries();
  startTime_ = engine_.time().time();
  // The input as it stands is the baseline: an axis already at 0.5 here is not written until it
  // moves.
  lastAxes_ = engine_.input().axes();
  lastPointer_ = engine_.input().pointer().position;
  lastScreen_ = engine_.input().screenSize();
  // A run that starts now has the screen it has; one replayed starts from the same size.
  recording_.settings.emplace_back("screen", fmt::format("{} {}", lastScreen_.x, lastScreen_.y));
  recording_.settings.emplace_back("autopilot", onOff(Autopilot::globalEnabled()));
  recording_.settings.emplace_back("mobile controls", onOff(MobileControllerSettings::mobileControlsEnabled()));
  if (runSwitches)
    for (auto& setting : runSwitches()) recording_.settings.push_back(setting);
  if (const eng::PhysicsWorld* world = eng::PhysicsWorld::current(); world && !world->fresh())
    recording_.settings.emplace_back(InputRecording::kCarriedWorldSetting, "carried over from the scene before");
}

InputRecorder::~InputRecorder() {
  std::erase(liveRecorders(), this);
  engine_.removeSystem(*this);
}

double InputRecorder::elapsed() const { return engine_.time().time() - startTime_; }

void FollowedCar::forget() { waiting_.reset(); }

std::optional<RecordedPose> FollowedCar::pose(eng::Scene& scene) {
  VehicleController* car = VehicleManager::activePlayerVehicle();
  if (!car) {
    const eng::GameObject* waiting = waiting_ ? &waiting_->gameObject() : nullptr;
    // The scene is searched again when the remembered car is gone, inactive or no longer tagged;
    // while no tagged object with a controller is found, that is on every call.
    if (!waiting || !waiting->isLive() || !waiting->activeInHierarchy() || waiting->tag != "Player") {
      eng::GameObject* tagged = scene.findWithTag("Player");
      waiting_.reset(tagged ? tagged->getComponent<VehicleController>() : nullptr);
    }
    car = waiting_.get();
  }
  if (!car) return std::nullopt;
  return RecordedPose{car->gameObject().position(), car->gameObject().rotation()};
}

void InputRecorder::captureKeys(RecordedInputFrame& frame) const {
  const eng::Input& input = engine_.input();
  if (input.keysWentDown().empty() && input.keysWentUp().empty()) return;  // most frames
  std::vector<std::string> changed(input.keysWentDown().begin(), input.keysWentDown().end());
  // A key in both sets goes in once, and pressChange() works out its order.
  for (auto& key : input.keysWentUp())
    if (!input.keysWentDown().count(key)) changed.push_back(key);
  std::sort(changed.begin(), changed.end());
  for (auto& key : changed)
    frame.keys.emplace_back(key, pressChange(input.key(key), input.keyDown(key), input.keyUp(key)));
}

void InputRecorder::captureAxes(RecordedInputFrame& frame) {
  for (auto& [name, value] : engine_.input().axes()) {
    // An axis seen for the first time is recorded whatever its value, a known one when it differs:
    // a new axis reading 0, 0.4, 0.4 gives entries in the first two frames.
    auto [it, added] = lastAxes_.try_emplace(name, value);
    if (!added && it->second == value) continue;
    it->second = value;
    frame.axes.emplace_back(name, value);
  }
  if (frame.axes.size() > 1) std::sort(frame.axes.begin(), frame.axes.end());
}

void InputRecorder::capturePointer(RecordedInputFrame& frame) {
  const eng::Input& input = engine_.input();
  const auto& pointer = input.pointer();
  if (pointer.position != lastPointer_) frame.pointerPosition = pointer.position;
  lastPointer_ = pointer.position;
  if (pointer.wentDown || pointer.wentUp) frame.pointerButton = pressChange(pointer.down, pointer.wentDown, pointer.wentUp);
  frame.pointerPresent = pointer.present;
  frame.scroll = input.scrollDelta();
  if (input.screenSize() != lastScreen_) frame.screenSize = input.screenSize();
  lastScreen_ = input.screenSize();
}

void InputRecorder::afterLateUpdate() {
  RecordedInputFrame frame;
  frame.dt = engine_.time().unscaledDeltaTime();
  captureKeys(frame);
  captureAxes(frame);
  capturePointer(frame);
  if (PlayerInput* player = PlayerInput::instance()) frame.driving = player->drivingOfThisFrame();
  frame.actions = std::move(pendingActions_);
  // A moved-from vector may hold anything, so it is emptied for the next frame's commands.
  pendingActions_.clear();
  frame.pose = followed_.pose(engine_.scene());
  frame.time = float(elapsed());
  // Each second's sum is of the pose after the first frame that reaches it.
  int second = int(std::floor(elapsed() + 1e-9));
  // A frame that takes the clock from 1.9 s to 4.1 s adds three equal sums, for seconds 2, 3 and
  // 4, so that entry n - 1 stays the sum of second n.
  while (checkedSeconds_ < second) {
    ++checkedSeconds_;
    std::uint64_t sum = frame.pose ? poseChecksum(*frame.pose) : 0;
    recording_.secondChecksums.push_back(sum);
    if (onSecond) onSecond(checkedSeconds_, frame.pose, sum);
  }
  recording_.frames.push_back(std::move(frame));
}

void InputRecorder::sceneLoaded() {
  followed_.forget();
  const eng::BuildEntry* entry = engine_.build().at(engine_.scene().buildIndex());
  if (entry && std::find(sceneFiles_.begin(), sceneFiles_.end(), entry->file) == sceneFiles_.end())
    sceneFiles_.push_back(entry->file);
}

const InputRecording& InputRecorder::finish(const std::string& result) {
  recording_.content = RecordingSignature::content(engine_.assets(), sceneFiles_);
  recording_.result = result;
  return recording_;
}

}  // namespace veh
