/*
 * Turns the car's revs, throttle, speed and rear slip into pitch and volume for two looping
 * emitters, made once as child objects. Each frame it works out targets from the controller and
 * moves the sources part of the way there, reading the current values back from the sources
 * themselves. Without a controller the target volumes are zero; without a clip that emitter is not
 * made and the update passes over it.
 */
#include "vehicle/VehicleSounds.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "vehicle/VehicleController.h"

#include <algorithm>
#include <cmath>

namespace veh {

namespace {

float glide(float current, float target, float blend) { return current + (target - current) * blend; }

// How far value lies from one end to the other, held to 0 to 1: 0.285 between 0.12 and 0.45 gives
// 0.5. An empty or reversed range becomes a plain step at its upper end, which avoids dividing by
// zero.
float fraction(float value, float from, float to) {
  if (to <= from) return value >= to ? 1.0f : 0.0f;
  return std::clamp((value - from) / (to - from), 0.0f, 1.0f);
}

}  // namespace

void VehicleSounds::describeFields(eng::FieldList<VehicleSounds>& f) {
  f.add("engineClip", &VehicleSounds::engineClip)
      .add("engineClipRPM", &VehicleSounds::engineClipRPM)
      .add("engineVolume", &VehicleSounds::engineVolume)
      .add("minEnginePitch", &VehicleSounds::minEnginePitch)
      .add("maxEnginePitch", &VehicleSounds::maxEnginePitch)
      .add("squealClip", &VehicleSounds::squealClip)
      .add("squealVolume", &VehicleSounds::squealVolume)
      .add("squealStartSlip", &VehicleSounds::squealStartSlip)
      .add("squealFullSlip", &VehicleSounds::squealFullSlip)
      .add("squealStartSpeed", &VehicleSounds::squealStartSpeed)
      .add("minDistance", &VehicleSounds::minDistance)
      .add("maxDistance", &VehicleSounds::maxDistance)
      .add("response", &VehicleSounds::response);
}

void VehicleSounds::onCreated() {
  controller_.reset(gameObject().getComponentInParent<VehicleController>(true));
  if (!controller_)
    eng::log::warningf("VehicleSounds on \"{}\" has no VehicleController on it or above; the car stays silent",
                       gameObject().name);
  engine_.reset(makeEmitter(kEngineEmitterName, engineClip));
  squeal_.reset(makeEmitter(kSquealEmitterName, squealClip));
}

eng::AudioSource* VehicleSounds::makeEmitter(const char* name, const std::shared_ptr<eng::AudioClip>& clip) {
  if (!clip) return nullptr;
  eng::GameObject& emitter = scene().createObject(name, &gameObject());
  auto& source = emitter.addComponent<eng::AudioSource>();
  source.setClip(clip);
  source.setLoop(true);
  source.setSpatialBlend(1.0f);
  // The distances are copied once here, so changing the fields later does not reach an emitter
  // already made.
  source.setMinDistance(minDistance);
  source.setMaxDistance(maxDistance);
  source.setVolume(0.0f);  // fades in from silence on the first frames
  // Starts itself whenever the car is shown again, since the car's own enable comes first.
  source.setPlayOnAwake(true);
  source.play();
  return &source;
}

float VehicleSounds::engineTargetPitch() const {
  if (!controller_ || engineClipRPM <= 0.0f) return 1.0f;
  // With a clip recorded at 960 rpm, 2400 rpm plays it at 2.5 times its pitch, and 0 rpm stops at
  // the floor of 0.3.
  return std::clamp(controller_->engineRPM() / engineClipRPM, minEnginePitch, maxEnginePitch);
}

float VehicleSounds::engineTargetVolume() const {
  if (!controller_ || !controller_->engineRunning) return 0.0f;
  float throttle = std::clamp(controller_->input.throttle, 0.0f, 1.0f);
  return engineVolume * (0.6f + 0.4f * throttle);
}

float VehicleSounds::squealAmount() const {
  if (!controller_) return 0.0f;
  float slide = fraction(std::fabs(controller_->rearSidewaysSlip()), squealStartSlip, squealFullSlip);
  // Slide and speed multiply, so either one at zero silences the squeal: half the slip range at
  // 7.5 of 15 km/h gives 0.25.
  return slide * fraction(controller_->speed(), 0.0f, squealStartSpeed);
}

float VehicleSounds::squealTargetVolume() const { return squealVolume * squealAmount(); }

float VehicleSounds::squealTargetPitch() const { return 0.9f + 0.2f * squealAmount(); }

void VehicleSounds::onUpdate() {
  float dt = scene().engine().time().deltaTime();
  // The exponential makes the glide independent of the frame rate: at response 10 a 0.02 s frame
  // covers about 18 % of the gap, the same as two frames of 0.01 s.
  float blend = 1.0f - std::exp(-response * dt);
  if (auto* source = engine_.get()) {
    source->setPitch(glide(source->pitch(), engineTargetPitch(), blend));
    source->setVolume(glide(source->volume(), engineTargetVolume(), blend));
  }
  if (auto* source = squeal_.get()) {
    source->setPitch(glide(source->pitch(), squealTargetPitch(), blend));
    source->setVolume(glide(source->volume(), squealTargetVolume(), blend));
  }
}

}  // namespace veh
