#pragma once
// The car: reads a VehicleInput, turns it into steering, engine torque through an automatic
// gearbox, brakes and handbrake, and hands those to its four WheelColliders each physics
// step. Helpers shape the feel: traction assist trims wheelspin, the steering helper nudges
// the velocity towards the nose, anti-roll bars keep the car flat. Sits on the car's root
// object with a RigidBody; a VehicleDamage beside it (optional) handles knocks and repairs.
//
// Who writes what: input sources (player controls, replay, autopilot) write `input`; the race
// and missions switch canControl and engineRunning (or go through VehicleManager); upgrades
// change maxEngineTorque, tractionHelperStrength and brakeTorque, which take effect the
// next step.
#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Ref.h"
#include "vehicle/Gearbox.h"
#include "vehicle/SteeringSettings.h"
#include "vehicle/VehicleEngine.h"
#include "vehicle/VehicleInput.h"

#include <array>
#include <span>
#include <vector>

namespace eng {
class GameObject;
class RigidBody;
}  // namespace eng

namespace veh {

class VehicleDamage;
class WheelCollider;

enum class DriveType { RearWheelDrive, AllWheelDrive, FrontWheelDrive };

// A car's wheels held by value: the recorder, the tyre effects and the damage model list them
// every step or frame, and a list that lives on the stack costs no allocation.
class WheelList {
 public:
  WheelCollider* const* begin() const { return wheels_.data(); }
  WheelCollider* const* end() const { return wheels_.data() + count_; }
  std::size_t size() const { return count_; }
  bool empty() const { return count_ == 0; }
  WheelCollider* front() const { return wheels_[0]; }
  WheelCollider* operator[](std::size_t i) const { return wheels_[i]; }
  void push_back(WheelCollider* wheel) { wheels_[count_++] = wheel; }

 private:
  std::array<WheelCollider*, 4> wheels_{};
  std::size_t count_ = 0;
};
std::span<const char* const> enumNames(DriveType);

class VehicleController : public eng::Component {
 public:
  // What the driver asks for; ignored (brakes held) while canControl is false.
  VehicleInput input;
  bool canControl = true;
  bool engineRunning = true;
  bool lowBeamHeadlightsOn = false;  // shows or hides the headlights object

  // Wheels (on the car's children; any may be left out, e.g. for a trike).
  eng::Ref<WheelCollider> frontLeftWheel, frontRightWheel, rearLeftWheel, rearRightWheel;
  eng::Ref<eng::GameObject> headlights;  // default: the child named "Headlights"

  // Drivetrain.
  DriveType driveType = DriveType::RearWheelDrive;
  float maxEngineTorque = 320.0f;  // N·m at the crank
  EngineSettings engine;
  GearboxSettings gearbox;
  float maxSpeed = 240.0f;         // km/h; the drive fades out on the way to it
  float maxReverseSpeed = 35.0f;   // km/h, the same going backwards
  float allWheelFrontShare = 0.4f; // all-wheel drive: share of the torque sent to the front
  float differentialLock = 0.8f;   // 0 open (the lighter wheel spins) to 1 locked (both driven wheels turn together)

  // Brakes.
  float brakeTorque = 2600.0f;     // N·m per wheel at full brake pedal
  float rearBrakeFactor = 0.6f;    // rear wheels brake with this fraction of brakeTorque
  bool antiLockBrakes = true;      // eases a brake that is locking its wheel (never the handbrake)
  float handbrakeTorque = 4000.0f; // N·m on each rear wheel: enough to lock them
  float handbrakeGripFactor = 0.6f;// rear side grip while the handbrake is pulled (1: unchanged)

  // Handling.
  SteeringSettings steering;
  float tractionHelperStrength = 0.15f;  // 0 none to 1: trims drive torque that would only spin the wheels
  float steeringHelperStrength = 0.1f;   // 0 none to 1: turns the velocity a little towards where the nose points
  // N per m of difference in suspension travel across an axle. A stiffer front than rear
  // keeps the car steady at the limit: the front gives up grip first and the car runs wide.
  float antiRollForceFront = 12000.0f;
  float antiRollForceRear = 5000.0f;
  // Drift assist, what makes a powered slide last: while the rear slides under throttle, the
  // drive gives back this share (0 to 1, times the throttle) of the speed the tyres scrub off,
  // so a held drift slows gently instead of dying; while it slides the steering helper works
  // with driftHelperStrength instead (when that is the larger), so a drift can be carried
  // round a bend at speed; and beyond spinGuardAngle degrees of slide the car resists turning
  // further in by spinGuardStrength (0 to 1), so a slide held a little too hard widens instead
  // of spinning round. Counter-steer and the throttle still rule it.
  float driftSpeedKeep = 0.0f;
  float driftHelperStrength = 0.0f;
  float spinGuardAngle = 50.0f;
  float spinGuardStrength = 0.0f;
  // Drift balance, what lets a slide be held with steady inputs: while the rear slides under
  // throttle, the slide angle settles towards driftAngle degrees times the throttle (more
  // throttle, more angle; lifting lets the car straighten and grip), at a pace set by
  // driftBalanceStrength (0 off to 1). The angle then no longer runs away with the tail, so
  // the counter-steer is free to place the line: the front wheels pointing into the bend
  // tighten it, pointing along the travel let it run wide.
  float driftAngle = 0.0f;
  float driftBalanceStrength = 0.0f;
  // Per second: while the rear slides, the travel turns towards where the front wheels point
  // by this share of the angle between them each second, as the gripping front tyres of a
  // balanced drift pull the car along; 0 leaves the line to the tyres alone.
  float driftSteerRate = 0.0f;
  // 0 off to 1: while a slide is held under throttle, this share of the tyres' push along the
  // travel is taken back once the car goes faster than it went into the slide, so a long slide
  // settles near its entry speed instead of gaining speed down a straight and running wide: the
  // throttle holds the slide, it does not launch the car through it. (driftSpeedKeep is its
  // other half, for a slide that scrubs speed off.)
  float driftSpeedHold = 0.0f;
  float downforce = 0.6f;                // N per (m/s)² pressing the car down
  float airDrag = 0.38f;                 // N per (m/s)² against the motion

  static void describeFields(eng::FieldList<VehicleController>& f);

  // State.
  float speed() const;  // km/h, the magnitude of the velocity × 3.6, never negative
  float forwardSpeed() const;  // m/s along the nose, negative when reversing
  float engineRPM() const { return engineModel_.rpm(); }
  int currentGear() const;  // 1 for first, -1 reverse, 0 neutral (engine off)
  bool isReversing() const { return gearboxModel_.inReverse(); }
  bool isShifting() const { return gearboxModel_.isShifting(); }
  // The mean sideways slip of the two rear wheels is above 0.25 in magnitude.
  bool isDrifting() const;
  float rearSidewaysSlip() const;  // that mean, signed (positive: the tail slides out to the left)
  bool isStabilityBroken() const;  // a wheel has been torn off and not yet repaired
  float currentSteerAngle() const { return steerAngle_; }  // degrees, the front wheels' angle now

  // Wheels in the order front left, front right, rear left, rear right (absent ones left out).
  WheelList wheels() const;
  bool isDriven(const WheelCollider& wheel) const;
  bool isFront(const WheelCollider& wheel) const;
  eng::RigidBody* rigidBody() const { return body_.get(); }
  VehicleDamage* damage() const;
  // Asks the damage model (if any) to repair on the next step.
  void repair();

  void onCreated() override;
  void onEnabled() override;
  void onPhysicsStep() override;
  void onUpdate() override;

 private:
  struct Controls {
    float throttle = 0, brake = 0, steer = 0, handbrake = 0;
    bool holdStill = false;  // no control: brakes on, no reverse
  };
  Controls currentControls() const;
  // The wheel slots (front left, front right, rear left, rear right; null when absent) are
  // looked up once per step: the step reads them dozens of times.
  void refreshSlots();
  bool isDrivenSlot(int slot) const;
  void findDefaultParts();
  void updateSteering(const Controls& controls, float dt);
  void updateDrivetrain(const Controls& controls, float dt);
  float driveThrottle(const Controls& controls) const;
  void shareDriveTorque(float wheelTorque, float dt);
  void applyBrakes(const Controls& controls);
  float brakeFor(const WheelCollider& wheel, bool front, float pedal) const;
  void applyAntiRoll(float dt);
  void applyAerodynamics();
  void applySteeringHelper(float dt);
  void applyDriftAssist(const Controls& controls);
  float rearSlideShare() const;
  void balanceSlide(const Controls& controls, float slide, float travelTurnRate, float share);
  void steerSlide(float slide, float share);
  void keepSlideSpeed(const Controls& controls, const glm::vec3& velocity, float speed);
  // rad/s the direction of travel turns, positive to the right; `heading` is the velocity's.
  float travelTurnRate(const glm::vec3& velocity, float heading);
  float slideAngle(glm::vec3 velocity, float travelHeading) const;  // radians between nose and travel on the ground, positive: nose right
  float helperStrength() const;  // the steering helper's strength this step
  float drivenWheelRPM() const;
  float roadWheelRPM() const;  // what the driven wheels would turn at without slip
  float drivenForwardSlip() const;
  void applyHeadlights();

  eng::Ref<eng::RigidBody> body_;
  std::array<WheelCollider*, 4> slots_{};
  eng::RigidBody* stepBody_ = nullptr;  // body_ for the step under way
  float stepKmh_ = 0;                   // speed at the start of the step under way
  float stepForwardSpeed_ = 0;          // m/s along the nose, same moment
  glm::quat stepRotation_{1, 0, 0, 0};  // the car's, same moment: nothing in the step turns the object
  glm::vec3 stepForward_{0, 0, 1};
  float stepHeading_ = 0;               // of stepForward_, radians from +z towards +x
  eng::Ref<VehicleDamage> damage_;
  VehicleEngine engineModel_;
  Gearbox gearboxModel_;
  float steerAngle_ = 0;
  float steerInput_ = 0;
  float lastHeading_ = 0;
  bool hasHeading_ = false;
  float lastTravelHeading_ = 0;
  bool hasTravelHeading_ = false;
  float slideEntrySpeed_ = -1;  // m/s when the slide under way began; below 0 while none is
  int headlightsShown_ = -1;  // unknown until first applied
};

}  // namespace veh
