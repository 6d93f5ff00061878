#pragma once
// Tyre smoke and skid marks from a car's sliding wheels. Sits on an object inside the car's
// hierarchy beside a ParticleSystem (the smoke) and a DecalStrips (the marks): each frame it
// reads how fast every wheel's contact slides over the ground and lays rubber where a tyre
// slides, and puffs smoke in the car's stored smoke colour where it slides hard. Looks only:
// it reads the car and never changes it, so a run with or without it drives the same.
#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Ref.h"

#include <glm/glm.hpp>

#include <array>

namespace eng {
class DecalStrips;
class ParticleSystem;
}  // namespace eng

namespace veh {

class VehicleController;
class VehicleCustomization;
class WheelCollider;

class TyreEffects : public eng::Component {
 public:
  static constexpr int kMaxWheels = 4;

  // Slide speeds are m/s of the tyre's contact over the ground (WheelCollider::slideSpeed).
  float markFromSlide = 2.5f;    // a mark starts
  float fullMarkSlide = 8.0f;    // the mark is at full strength
  float markWidth = 0.24f;       // metres
  float smokeFromSlide = 4.0f;   // smoke starts
  float fullSmokeSlide = 12.0f;  // smoke comes at the full rate
  float smokePerSecond = 28.0f;  // puffs per wheel per second at the full rate
  // A spinning tyre on a car that barely moves burns one patch of road and its smoke piles up
  // in one place, in front of the chase camera: smoke grows with the car's road speed (m/s)
  // as well as with the slide, from a share of the rate at a standstill to all of it here.
  float fullSmokeRoadSpeed = 9.0f;
  float standingSmokeShare = 0.15f;
  float smokeOpacity = 0.45f;    // a puff's peak opacity, times the smoke colour's alpha
  float smokeCarry = 0.25f;      // share of the car's velocity a puff leaves with
  float smokeLift = 0.35f;       // metres above the contact where a puff starts
  float smokeRise = 0.6f;        // m/s upwards a puff leaves with

  static void describeFields(eng::FieldList<TyreEffects>& f);

  void onStart() override;
  void onUpdate() override;

  // The car's smoke colour now: its stored customisation, or the default.
  glm::vec4 smokeColor() const;

 private:
  struct WheelTrack {
    glm::vec3 lastContact{0.0f};
    bool grounded = false;
    float owedPuffs = 0;  // fractions of a puff carried to the next frame
  };
  void updateWheel(int index, const WheelCollider& wheel, float dt, glm::vec3 carVelocity, glm::vec4 smoke);
  void layMark(int index, const glm::vec3& point, const glm::vec3& normal, float slide);
  void puffSmoke(WheelTrack& track, const glm::vec3& contact, float slide, float dt, glm::vec3 carVelocity, glm::vec4 smoke);
  float smokeShare(float slide, glm::vec3 carVelocity) const;

  eng::Ref<VehicleController> car_;
  eng::Ref<eng::ParticleSystem> smoke_;
  eng::Ref<eng::DecalStrips> marks_;
  // The car's customisation once found (it may be added after the effects start).
  mutable eng::Ref<VehicleCustomization> customization_;
  std::array<WheelTrack, kMaxWheels> tracks_{};
};

}  // namespace veh
