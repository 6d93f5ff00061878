#pragma once
// The car's own sounds: an engine loop whose pitch follows the revs and whose loudness
// follows the throttle, and a tyre squeal that swells with the sideways slide of the rear
// wheels. Both are looping 3D emitters on child objects of the car, so they move with it;
// their level and pitch glide towards the car's state rather than jump, which would crackle.
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Ref.h"

#include <memory>

namespace veh {

class VehicleController;

class VehicleSounds : public eng::Component {
 public:
  static constexpr const char* kEngineEmitterName = "Engine Sound";
  static constexpr const char* kSquealEmitterName = "Tyre Squeal";

  std::shared_ptr<eng::AudioClip> engineClip;  // a seamless loop of the engine at engineClipRPM
  float engineClipRPM = 960.0f;
  float engineVolume = 0.6f;        // at full throttle; 60 % of it with the throttle shut
  float minEnginePitch = 0.3f;      // floor while the revs die away with the engine off
  float maxEnginePitch = 8.0f;
  std::shared_ptr<eng::AudioClip> squealClip;  // a seamless loop
  float squealVolume = 0.7f;
  float squealStartSlip = 0.12f;    // rear sideways slip (radians) where the squeal begins
  float squealFullSlip = 0.45f;     // and where it is at full volume
  float squealStartSpeed = 15.0f;   // km/h below which the squeal fades: slip angles mean little at a crawl
  float minDistance = 4.0f;
  float maxDistance = 200.0f;
  float response = 10.0f;           // 1/s: how quickly level and pitch follow the car

  static void describeFields(eng::FieldList<VehicleSounds>& f);

  void onCreated() override;
  void onUpdate() override;

  eng::AudioSource* engineSource() const { return engine_.get(); }
  eng::AudioSource* squealSource() const { return squeal_.get(); }

  // Where the sounds are heading for the car's state now.
  float engineTargetPitch() const;
  float engineTargetVolume() const;
  float squealTargetVolume() const;
  float squealTargetPitch() const;

 private:
  eng::AudioSource* makeEmitter(const char* name, const std::shared_ptr<eng::AudioClip>& clip);
  float squealAmount() const;

  eng::Ref<VehicleController> controller_;
  eng::Ref<eng::AudioSource> engine_;
  eng::Ref<eng::AudioSource> squeal_;
};

}  // namespace veh
