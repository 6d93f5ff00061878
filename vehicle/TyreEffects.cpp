/*
 * Lays skid marks and puffs smoke where the car's wheels slide. onUpdate() reads the car's
 * velocity and smoke colour once, then updateWheel() decides for each tracked wheel, from its
 * ground contact and slide speed, whether to extend its mark and emit puffs. The wheel's index
 * selects both its entry in tracks_ and its decal strip, so the car must list its wheels in the
 * same order every frame. The last contact and the fraction of a puff still owed carry over
 * between frames.
 */
#include "vehicle/TyreEffects.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/DecalStrips.h"
#include "engine/render/ParticleSystem.h"
#include "vehicle/VehicleController.h"
#include "vehicle/VehicleCustomization.h"
#include "vehicle/WheelCollider.h"

#include <algorithm>

namespace veh {

namespace {

// A contact that moved further than this in one frame was put somewhere (a reset), not driven.
constexpr float kJumpDistance = 3.0f;

// Maps a value to 0..1 between two limits: 5 between 2 and 8 gives 0.5. Limits that are equal or
// reversed act as a switch at the lower limit's place, which also avoids dividing by zero.
float shareBetween(float value, float from, float full) {
  if (full <= from) return value >= from ? 1.0f : 0.0f;
  return std::clamp((value - from) / (full - from), 0.0f, 1.0f);
}

}  // namespace

void TyreEffects::describeFields(eng::FieldList<TyreEffects>& f) {
  f.add("markFromSlide", &TyreEffects::markFromSlide, eng::Range::atLeast(0));
  f.add("fullMarkSlide", &TyreEffects::fullMarkSlide, eng::Range::atLeast(0));
  f.add("markWidth", &TyreEffects::markWidth, eng::Range::above(0));
  f.add("smokeFromSlide", &TyreEffects::smokeFromSlide, eng::Range::atLeast(0));
  f.add("fullSmokeSlide", &TyreEffects::fullSmokeSlide, eng::Range::atLeast(0));
  f.add("smokePerSecond", &TyreEffects::smokePerSecond, eng::Range::atLeast(0));
  f.add("fullSmokeRoadSpeed", &TyreEffects::fullSmokeRoadSpeed, eng::Range::atLeast(0));
  f.add("standingSmokeShare", &TyreEffects::standingSmokeShare, eng::Range::between(0, 1));
  f.add("smokeOpacity", &TyreEffects::smokeOpacity, eng::Range::between(0, 1));
  f.add("smokeCarry", &TyreEffects::smokeCarry, eng::Range::between(0, 1));
  f.add("smokeLift", &TyreEffects::smokeLift, eng::Range::atLeast(0));
  f.add("smokeRise", &TyreEffects::smokeRise);
}

void TyreEffects::onStart() {
  car_.reset(gameObject().getComponentInParent<VehicleController>());
  smoke_.reset(gameObject().getComponent<eng::ParticleSystem>());
  marks_.reset(gameObject().getComponent<eng::DecalStrips>());
}

glm::vec4 TyreEffects::smokeColor() const {
  VehicleController* car = car_.get();
  // Looked up on first need and then kept; while none is found the search repeats, so a
  // customization added after the start is still picked up.
  if (car && !customization_) customization_.reset(car->gameObject().getComponent<VehicleCustomization>());
  const VehicleCustomization* customization = car ? customization_.get() : nullptr;
  return customization ? customization->smokeColor() : VehicleCustomization::defaultSmokeColor();
}

void TyreEffects::onUpdate() {
  // Smoke and marks are only ever seen: a run that draws nothing has no use for them.
  if (!eng::engine().sceneMayBeDrawn()) return;
  VehicleController* car = car_.get();
  float dt = eng::engine().time().deltaTime();
  if (!car || dt <= 0) return;  // paused: the smoke and the marks hold still
  glm::vec3 velocity = car->rigidBody() ? car->rigidBody()->velocity() : glm::vec3(0.0f);
  glm::vec4 smoke = smokeColor();
  const WheelList wheels = car->wheels();
  for (std::size_t i = 0; i < wheels.size() && i < tracks_.size(); ++i) updateWheel(int(i), *wheels[i], dt, velocity, smoke);
}

void TyreEffects::updateWheel(int index, const WheelCollider& wheel, float dt, glm::vec3 carVelocity, glm::vec4 smoke) {
  WheelTrack& track = tracks_[std::size_t(index)];
  WheelHit hit;
  // The hit is used only when grounded is true; a detached wheel never gets as far as the ground
  // query.
  bool grounded = !wheel.isDetached() && wheel.getGroundHit(hit);
  float slide = grounded ? wheel.slideSpeed() : 0.0f;
  if (grounded && slide >= markFromSlide)
    layMark(index, hit.point, hit.normal, slide);
  else if (eng::DecalStrips* marks = marks_.get())
    marks->lift(index);
  if (grounded && slide > smokeFromSlide) {
    // A contact that jumped (the car put back on the track) starts its smoke afresh.
    if (!track.grounded || glm::distance(track.lastContact, hit.point) > kJumpDistance) track.lastContact = hit.point;
    // track.lastContact still holds the previous frame's contact here, because it is updated only
    // at the end of this method; puffSmoke() needs both ends of the stretch.
    puffSmoke(track, hit.point, slide, dt, carVelocity, smoke);
  } else {
    // Drops the fraction left over, so the next slide starts counting from zero.
    track.owedPuffs = 0;
  }
  track.grounded = grounded;
  if (grounded) track.lastContact = hit.point;
}

// The mark's strength runs from 0.35 at markFromSlide to 1 at fullMarkSlide; a slide halfway
// between gives 0.675.
void TyreEffects::layMark(int index, const glm::vec3& point, const glm::vec3& normal, float slide) {
  eng::DecalStrips* marks = marks_.get();
  if (!marks) return;
  eng::DecalStrips::Point p;
  p.position = point;
  p.normal = normal;
  p.width = markWidth;
  // A light slide leaves a faint mark; a hard one lays black rubber.
  p.strength = 0.35f + 0.65f * shareBetween(slide, markFromSlide, fullMarkSlide);
  marks->extend(index, p);
}

void TyreEffects::puffSmoke(WheelTrack& track, const glm::vec3& contact, float slide, float dt, glm::vec3 carVelocity,
                            glm::vec4 smoke) {
  eng::ParticleSystem* system = smoke_.get();
  if (!system) return;
  float share = smokeShare(slide, carVelocity);
  // Fractions add up over frames, so the rate does not depend on the frame rate. At 40 puffs a
  // second, a share of 0.5 and 60 frames a second, each frame owes a third of a puff, and about
  // every third frame emits one.
  track.owedPuffs += smokePerSecond * share * dt;
  int puffs = int(track.owedPuffs);
  track.owedPuffs -= float(puffs);
  // Weak smoke is thinner as well as rarer: a share of 0.5 scales the opacity by 0.75.
  glm::vec4 color(glm::vec3(smoke), std::clamp(smoke.a, 0.0f, 1.0f) * smokeOpacity * (0.5f + 0.5f * share));
  glm::vec3 velocity = carVelocity * smokeCarry + glm::vec3(0, smokeRise, 0);
  // Spread along the way the contact came this frame, so a fast car leaves a trail, not clumps.
  for (int i = 0; i < puffs; ++i) {
    // Two puffs land halfway and at the new contact. None lands on lastContact itself, which
    // belongs to the frame before.
    glm::vec3 at = glm::mix(track.lastContact, contact, float(i + 1) / float(puffs));
    system->emit(at + glm::vec3(0, smokeLift, 0), velocity, color);
  }
}

// Only horizontal speed counts, so a falling car gains no smoke. With standingSmokeShare 0.4 and
// half of fullSmokeRoadSpeed, moving is 0.7; a slide halfway between its limits then gives 0.35.
float TyreEffects::smokeShare(float slide, glm::vec3 carVelocity) const {
  float roadSpeed = glm::length(glm::vec2(carVelocity.x, carVelocity.z));
  float moving = standingSmokeShare + (1.0f - standingSmokeShare) * shareBetween(roadSpeed, 0.0f, fullSmokeRoadSpeed);
  return shareBetween(slide, smokeFromSlide, fullSmokeSlide) * moving;
}

}  // namespace veh
