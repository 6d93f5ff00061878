#pragma once
// A driver for the car it sits on (beside the VehicleController): it follows a WaypointPath
// and drifts through the corners. Each physics step it looks ahead along the line, picks a
// speed the bends ahead allow, and steers for the point it looks at; where the line bends
// hard enough it throws the car sideways with a flick of the handbrake, then holds the slide
// with throttle and counter-steer, aiming the car's travel along the line while its nose
// points into the corner. Everything it reads is physics state, so a run repeats exactly.
//
// The global switch (the --autopilot flag and the script command) puts one on the active
// player vehicle, or on the next one registered, and takes it off again.
#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Ref.h"
#include "vehicle/PathGeometry.h"
#include "vehicle/VehicleInput.h"

#include <string>

namespace veh {

class VehicleController;
class WaypointPath;

class Autopilot : public eng::Component {
 public:
  eng::Ref<WaypointPath> path;   // default: the first waypoint path in the scene
  float topSpeed = 110.0f;       // km/h on the straights
  float cornerGrip = 12.5f;      // m/s² of sideways acceleration the planned drift speeds allow
  float gripCornerGrip = 6.5f;   // and the speeds of a bend taken without drifting
  float minimumSpeed = 35.0f;    // km/h it never plans below
  float lookAheadDistance = 7.0f;  // metres, plus lookAheadTime of travel
  float lookAheadTime = 0.45f;     // seconds
  bool drift = true;
  float driftBend = 0.02f;       // rad/m (a radius of 50 m) from which a corner is drifted
  float driftAngle = 28.0f;      // degrees between nose and travel held in a drift
  float driftEntrySpeed = 25.0f; // km/h below which no drift is started
  float handbrakeFlick = 0.35f;  // seconds of handbrake that start a drift
  float flickSteer = 0.8f;       // steer into the corner during the flick
  float entryLead = 0.3f;        // seconds before the bend at which the flick comes
  // How it holds a drift (tuned on the test car).
  float steerBias = 8.0f;        // degrees of lock into the corner beyond the counter-steer
  float slipGain = 0.8f;         // steer per unit of slide-angle error
  float travelGain = 1.2f;       // steer per unit of travel-direction error
  float throttleBase = 0.5f;
  float throttleSlipGain = 0.5f; // throttle per radian of missing slide
  float offsetAngleGain = 2.0f;  // degrees more slide per metre of running wide of the line
  float speedGain = 0.15f;       // throttle per m/s below the planned speed
  float driftSpeedMargin = 1.35f; // a drift may run this much faster than the planned corner speed
  float overAngleGain = 1.5f;    // throttle taken off per radian of slide beyond the wanted angle
  float recoverAngle = 25.0f;    // degrees of unwanted slide at which it lifts and catches the car
  float slipDamping = 0.08f;     // steer (radians) per rad/s of the slide angle growing
  float exitHold = 1.5f;         // seconds a drift is held on after the bend is over
  float stuckReset = 2.0f;       // seconds nearly stopped after which it puts the car back on the track (0: never)

  static void describeFields(eng::FieldList<Autopilot>& f);

  // The global switch: on, every active player vehicle is driven by an autopilot (added to
  // it when it has none); off, the ones the switch added stop driving.
  static void setGlobalEnabled(bool enabled);
  static bool globalEnabled();
  // Applies the switch to the active player vehicle; PlayerInput calls it every frame.
  static void applyGlobalSwitch();
  // True while an enabled autopilot drives this car (its input is not the player's then).
  static bool isDriving(const VehicleController& car);

  // What it asked for in the last step, and where it thinks the car is on the line.
  const VehicleInput& lastInput() const { return last_; }
  float pathPosition() const { return s_; }  // metres along the line
  float distanceFromPath() const;
  float lateralOffset() const;  // metres, positive right of the line
  int lapsCompleted() const { return laps_; }
  bool holdingDrift() const { return phase_ != Phase::Grip; }
  bool addedBySwitch = false;

  void onEnabled() override;
  void onPhysicsStep() override;

 private:
  enum class Phase { Grip, Flick, Hold };
  bool prepare();
  void locateOnPath(const glm::vec3& position);
  void placeAgainstLine(float& offPath, float& lateralOffset) const;
  float targetSpeed(float speedMs, float grip) const;
  VehicleInput gripDriving(const VehicleController& car, float speedMs, float slipAngle, float aimError, float wanted) const;
  VehicleInput driftDriving(const VehicleController& car, float speedMs, float slipAngle, float travelError, float wanted,
                            float bend);
  void choosePhase(float speedMs, float bend, float slipAngle);

  eng::Ref<VehicleController> car_;
  PathGeometry line_;
  bool ready_ = false;
  bool warned_ = false;
  float s_ = 0;
  float travelled_ = 0;
  glm::vec3 located_{0.0f};  // the car's position at its last step, and its arc length on the line
  float locatedAt_ = 0;
  int laps_ = 0;
  Phase phase_ = Phase::Grip;
  float phaseTime_ = 0;
  float exitTime_ = 0;    // seconds since the bend of the drift under way ended
  float stuckTime_ = 0;   // seconds the car has been nearly still
  float cornerSide_ = 0;  // +1 bending right, -1 left
  float lastSlip_ = 0;
  VehicleInput last_;
};

}  // namespace veh
