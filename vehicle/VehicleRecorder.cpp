#include "vehicle/VehicleRecorder.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/RigidBody.h"
#include "vehicle/VehicleController.h"
#include "vehicle/VehicleManager.h"
#include "vehicle/WheelCollider.h"

#include <cmath>
#include <type_traits>

namespace veh {

void VehicleRecorder::describeFields(eng::FieldList<VehicleRecorder>& f) {
  f.add("loopReplay", &VehicleRecorder::loopReplay);
  f.add("maxRecordingSeconds", &VehicleRecorder::maxRecordingSeconds);
}

VehicleRecorder& VehicleRecorder::forScene() {
  eng::Scene& scene = eng::engine().scene();
  if (VehicleRecorder* existing = scene.findFirstActive<VehicleRecorder>()) return *existing;
  return scene.createObject("Vehicle Recorder").addComponent<VehicleRecorder>();
}

void VehicleRecorder::toggleRecording() {
  if (recording_)
    stopRecording();
  else
    startRecording();
}

void VehicleRecorder::toggleReplay() {
  if (replaying_)
    stopReplay();
  else
    startReplay();
}

void VehicleRecorder::startRecording() {
  if (replaying_) {
    eng::log::warning("Vehicle recorder: cannot record while a replay is playing");
    return;
  }
  VehicleController* car = VehicleManager::activePlayerVehicle();
  if (!car) {
    eng::log::warning("Vehicle recorder: there is no player vehicle to record");
    return;
  }
  // Kept for the replay too, which moves the car that was recorded even if another has become the
  // player vehicle since.
  car_.reset(car);
  frames_.clear();
  // Set before recordStep, which clears it again if the limit leaves no room for even one frame.
  recording_ = true;
  startStep_ = stepsDone();
  recordStep(*car);  // the car as it stands now is the first frame
}

void VehicleRecorder::stopRecording() { recording_ = false; }

void VehicleRecorder::startReplay() {
  if (recording_) stopRecording();
  VehicleController* car = car_.get();
  if (!car || frames_.empty()) {
    eng::log::warning("Vehicle recorder: nothing has been recorded to replay");
    return;
  }
  holdCarForReplay(*car);
  replaying_ = true;
  startStep_ = stepsDone();
  showFrame(*car, 0);  // at once, so the replay starts where the recording did
}

void VehicleRecorder::stopReplay() {
  replaying_ = false;
  if (VehicleController* car = car_.get()) releaseCarFromReplay(*car);
}

// Steps the world has finished: between frames, all of them; inside a step's callbacks, all
// but the one about to run. Frames are numbered by it, so a frame is never taken twice or
// skipped even when this component starts a frame after the toggle.
std::int64_t VehicleRecorder::stepsDone() {
  const eng::Time& time = eng::engine().time();
  // Rounded, not truncated: a quotient such as 149.9999 means 150 finished steps, and cutting it
  // to 149 would shift the frame numbering by one.
  auto steps = std::int64_t(std::llround(time.fixedTime() / double(eng::Time::kFixedDeltaTime)));
  return time.inPhysicsStep() ? steps - 1 : steps;
}

void VehicleRecorder::onPhysicsStep() {
  VehicleController* car = car_.get();
  // With the car gone there is nothing to hand back, so both modes simply end without going
  // through stopReplay.
  if (!car) {
    recording_ = replaying_ = false;
    return;
  }
  // Started after step 100, the recording already holds frame 0. The next callback still counts
  // 100 steps done, and 0 is not 1, so nothing is stored; the one after counts 101 and stores
  // frame 1.
  if (recording_ && stepsDone() - startStep_ == std::int64_t(frames_.size())) recordStep(*car);
  if (replaying_) replayStep(*car);
}

void VehicleRecorder::recordStep(const VehicleController& car) {
  const std::size_t limit = std::size_t(maxRecordingSeconds / eng::Time::kFixedDeltaTime);
  if (frames_.size() >= limit) {
    eng::log::warningf("Vehicle recorder: stopped after {} seconds of recording", maxRecordingSeconds);
    stopRecording();
    return;
  }
  const eng::GameObject& body = car.gameObject();
  // Filled where it is kept: a frame is a few hundred bytes, taken every step.
  RecordedFrame& frame = frames_.emplace_back();
  frame.position = body.position();
  frame.rotation = body.rotation();
  const eng::RigidBody* rigidBody = car.rigidBody();
  frame.velocity = rigidBody ? rigidBody->velocity() : glm::vec3(0.0f);
  frame.speed = rigidBody ? glm::length(frame.velocity) * 3.6f : 0.0f;  // what car.speed() reads
  for (WheelCollider* wheel : car.wheels()) {
    if (frame.wheelCount == int(frame.wheels.size())) break;
    const eng::GameObject* model = wheel->model.get();
    RecordedWheel& pose = frame.wheels[std::size_t(frame.wheelCount++)];
    if (model && poseInCar(*model, body, pose)) continue;
    glm::vec3 position = model ? model->position() : wheel->wheelCenter();
    glm::quat rotation = model ? model->rotation() : wheel->wheelRotation();
    pose = {body.inverseTransformPoint(position), glm::inverse(frame.rotation) * rotation};
  }
}

// An object that holds its children where it stands (a group such as the car's "Models")
// moves nothing through it; most objects between a wheel model and its car are such groups.
// The four wheels share theirs, which seldom moves: its answer is kept while its stamp holds
// (an object made later at the same place has a later stamp).
bool VehicleRecorder::holdsChildrenInPlace(const eng::GameObject& o) const {
  static_assert(std::is_same_v<eng::GameObject::TransformStamp, decltype(inPlaceStamp_)>);
  if (&o == inPlaceObject_ && o.transformStamp() == inPlaceStamp_) return inPlace_;
  inPlaceObject_ = &o;
  inPlaceStamp_ = o.transformStamp();
  inPlace_ = o.localPosition() == glm::vec3(0.0f) && o.localRotation() == glm::quat(1, 0, 0, 0) &&
             o.localScale() == glm::vec3(1.0f);
  return inPlace_;
}

// A model on the car is read through the objects between it and the car, not through the world
// and back: the world pose is two walks up to the scene's root and an inverse for the same pose.
bool VehicleRecorder::poseInCar(const eng::GameObject& model, const eng::GameObject& car, RecordedWheel& pose) const {
  pose = {model.localPosition(), model.localRotation()};
  for (const eng::GameObject* o = model.parent(); o; o = o->parent()) {
    if (o == &car) return true;
    if (holdsChildrenInPlace(*o)) continue;
    pose.position = o->localPosition() + o->localRotation() * (o->localScale() * pose.position);
    pose.rotation = o->localRotation() * pose.rotation;
  }
  return false;  // not on the car
}

// The pose set now is the pose the kinematic body has after this step.
void VehicleRecorder::replayStep(VehicleController& car) {
  // One more than the steps done, because the pose is for the end of the step about to run.
  // Started after step 100, the first callback shows frame 1, following the frame 0 shown by the
  // toggle.
  std::int64_t index = stepsDone() + 1 - startStep_;
  if (index >= std::int64_t(frames_.size())) {
    if (!loopReplay) {
      stopReplay();
      return;
    }
    // startStep_ stays put while looping, so the index keeps growing and is wrapped here: with 3
    // frames, 3 becomes 0 and 4 becomes 1.
    index %= std::int64_t(frames_.size());
  }
  showFrame(car, std::size_t(index));
}

void VehicleRecorder::showFrame(VehicleController& car, std::size_t index) {
  const RecordedFrame& frame = frames_[index];
  // The body moves first, because placeWheelModels reads its new pose to turn the stored wheel
  // poses back into world ones.
  car.gameObject().setPositionAndRotation(frame.position, frame.rotation);
  shownIndex_ = index;
  shownSpeed_ = frame.speed;
  placeWheelModels(car, frame);
}

void VehicleRecorder::placeWheelModels(const VehicleController& car, const RecordedFrame& frame) const {
  const eng::GameObject& body = car.gameObject();
  const WheelList wheels = car.wheels();
  for (std::size_t i = 0; i < wheels.size() && int(i) < frame.wheelCount; ++i) {
    eng::GameObject* model = wheels[i]->model.get();
    if (!model) continue;
    const RecordedWheel& pose = frame.wheels[i];
    model->setPositionAndRotation(body.transformPoint(pose.position), body.rotation() * pose.rotation);
  }
}

void VehicleRecorder::holdCarForReplay(VehicleController& car) {
  // The controller and the wheels would fight the recording with forces of their own, and the
  // wheels would put their models back every frame.
  switchedOff_.clear();
  auto switchOff = [this](eng::Component& component) {
    // Only components that are on get noted, so one that was already off before the replay stays
    // off after it.
    if (!component.enabled()) return;
    component.setEnabled(false);
    switchedOff_.emplace_back(&component);
  };
  for (WheelCollider* wheel : car.wheels()) switchOff(*wheel);
  switchOff(car);
  if (eng::RigidBody* body = car.rigidBody()) {
    wasKinematic_ = body->isKinematic;
    body->isKinematic = true;
    body->applySettings();
  }
}

void VehicleRecorder::releaseCarFromReplay(VehicleController& car) {
  if (eng::RigidBody* body = car.rigidBody()) {
    body->isKinematic = wasKinematic_;
    body->applySettings();
    // The recorded velocity is not given back: the car starts from rest at the pose last shown.
    body->setVelocity(glm::vec3(0.0f));
    body->setAngularVelocity(glm::vec3(0.0f));
  }
  for (auto& component : switchedOff_)
    if (eng::Component* c = component.get()) c->setEnabled(true);
  switchedOff_.clear();
}

void VehicleRecorder::onDisabled() {
  // Without this the car would stay kinematic with its controller and wheels off, as the physics
  // callback could no longer end the replay.
  if (replaying_) stopReplay();
  recording_ = false;
}

}  // namespace veh
