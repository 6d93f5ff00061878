#pragma once
// One wheel: a spring-damper suspension probed by one ray per physics step, a spinning wheel
// with its own inertia, and a tyre whose grip follows forward and sideways slip curves
// combined, so a spinning or locked tyre loses side grip (what starts and holds a drift).
//
// The wheel's object marks the top of the suspension: the wheel centre travels from there
// (fully compressed) down to suspensionDistance below it (fully extended) along the object's
// down axis, and rests about half-way on a car of the right weight. Drive it either by
// setting motorTorque, brakeTorque and steerAngle (it steps itself each physics step), or let
// a VehicleController own it and step it in two phases.
#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Layers.h"
#include "engine/core/Ref.h"
#include "vehicle/SlipCurve.h"
#include "vehicle/WheelHit.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cstdint>
#include <span>

namespace eng {
class GameObject;
class RigidBody;
}  // namespace eng

namespace veh {

class WheelCollider : public eng::Component {
 public:
  // Settings.
  float radius = 0.34f;              // metres
  float mass = 20.0f;                // kg; with the radius, how quickly the wheel spins up
  float suspensionDistance = 0.2f;   // metres of travel
  float spring = 35000.0f;           // N/m
  float damper = 4500.0f;            // N per m/s
  float forceAppPointDistance = 0.0f;  // metres up from the base of the resting wheel where tyre forces act
  SlipCurve forwardFriction{0.15f, 1.0f, 0.8f, 0.65f, 1.0f};
  SlipCurve sidewaysFriction{0.14f, 1.0f, 0.6f, 0.72f, 1.0f};
  float rollingResistance = 0.012f;  // fraction of the load that always brakes a rolling tyre
  // How much grip per newton a tyre loses as it is pressed harder than at rest (0: none). This
  // is what lets anti-roll bars balance a car: the axle that carries more of the weight shift
  // in a corner gives up grip first.
  float loadSensitivity = 0.25f;
  eng::LayerMask groundLayers = ~eng::LayerMask(1u << 2);  // what the suspension ray may land on
  eng::Ref<eng::GameObject> model;   // the visual wheel, placed and spun every frame (optional)
  // Degrees the visual wheel leans, negative: its top towards the car. Looks only: the tyre
  // forces and the suspension ray ignore it.
  float camber = 0.0f;

  // Commands, this step.
  float motorTorque = 0;  // N·m, positive forwards
  float brakeTorque = 0;  // N·m, always against the spin
  float steerAngle = 0;   // degrees about the object's up axis, positive to the right
  float sidewaysGripScale = 1;  // multiplies the sideways curve's stiffness (a pulled handbrake lowers it)

  static void describeFields(eng::FieldList<WheelCollider>& f);

  // State.
  bool isGrounded() const { return grounded_; }
  // False (and hit untouched) when the wheel is in the air.
  bool getGroundHit(WheelHit& hit) const;
  const WheelHit& groundHit() const { return hit_; }
  float forwardSlip() const { return grounded_ ? hit_.forwardSlip : 0.0f; }
  float sidewaysSlip() const { return grounded_ ? hit_.sidewaysSlip : 0.0f; }
  float angularVelocity() const { return spin_; }  // rad/s, positive rolling forwards
  float rpm() const;
  float spinAngle() const { return spinAngle_; }    // radians, for the visual wheel
  float compression() const;                        // 0 fully extended to 1 fully compressed
  // Newtons the tyre could pass along its rolling direction in the last step (0 in the air):
  // what anti-lock brakes and traction control work against.
  float forwardGripLimit() const { return grounded_ ? forwardLimit_ : 0.0f; }
  float suspensionExtension() const { return extension_; }  // metres below the top of travel
  glm::vec3 wheelCenter() const;                    // world, where the visual wheel is drawn
  glm::quat wheelRotation() const;                  // world, steered, leant by the camber and spun
  // Newtons the tyre pushed the car with in the last step along the road (drive, braking and
  // cornering together; zero in the air), world axes.
  glm::vec3 tyreForce() const { return tyreForce_; }
  // m/s the contact patch slid over the ground in the last step, sideways and along the
  // rolling direction together (0 in the air): what lays rubber and makes smoke.
  float slideSpeed() const;
  bool isDetached() const { return detached_; }
  eng::RigidBody* attachedRigidBody() const;

  // The visual wheel's rotation relative to the wheel object, taken from the model when it
  // is set; swap models through setModel so a new model keeps its own orientation.
  void setModel(eng::GameObject* newModel);
  glm::quat modelRotationOffset() const { return modelRotationOffset_; }

  // Two-phase stepping for a VehicleController (which then owns the wheel): first every
  // wheel finds the ground, then the controller shares out extra loads (anti-roll) and each
  // wheel applies its forces.
  void setOwnedByController(bool owned) { ownedByController_ = owned; }
  void probeGround();
  // The same for the wheels of one car together: their rays lie close, so the world looks up
  // what lies around them once for all of them (null entries are skipped).
  static void probeGround(std::span<WheelCollider* const> wheels);
  void applyForces(float dt, float extraSuspensionForce = 0);
  // The same for the wheels of one car together, each with its share of extra load (null
  // entries are skipped): the body's answer to a push is read once for all of them.
  static void applyForces(std::span<WheelCollider* const> wheels, std::span<const float> extraSuspensionForces, float dt);
  // Damage: a detached wheel exerts nothing and is never grounded.
  void setDetached(bool detached);

  void onEnabled() override;
  void onPhysicsStep() override;
  void onLateUpdate() override;

 private:
  // Where the wheel's object sits on the body's object, through any objects in between.
  struct BodyMount {
    glm::vec3 position{0.0f};
    glm::quat rotation{1, 0, 0, 0};
  };
  void resolveBody();
  const BodyMount& bodyMount() const;
  bool mountStillHolds() const;

  // Where the body's object stands, read once for all the wheels on it.
  struct BodyPose {
    const eng::RigidBody* body = nullptr;
    glm::vec3 position{0.0f};
    glm::quat rotation{1, 0, 0, 0};
  };
  // Places the ray for this step; false when the wheel casts none (detached, no body or world).
  bool aimGroundRay(BodyPose& pose);
  void castGroundRay();
  // The ray starts a radius above the top of travel so that a wheel pressed past its travel
  // (a hard landing) still finds the ground instead of starting below it.
  float rayLift() const { return radius; }
  float rayLength() const { return rayLift() + suspensionDistance + radius; }
  glm::vec3 rayOrigin() const { return worldMount_ + worldUp_ * rayLift(); }
  float suspensionForce(float dt, float compressionNow) const;
  void measureSlip(const glm::vec3& contactVelocity);
  float solveLongitudinal(float dt, float load, float tyreLimitForce, float effectiveMass);
  static float combinedSlip(float forwardFraction, float sidewaysFraction);
  float forwardGripAt(float forwardFraction, float sidewaysFraction) const;
  float sidewaysGripAt(float forwardFraction, float sidewaysFraction) const;
  float sidewaysForce(float dt, float load, float sidewaysGrip, float effectiveMass, float lateralSpeed) const;
  // How the body answers a push, read once for the step's two tyre solves.
  struct BodyResponse {
    float inverseMass = 0;
    glm::mat3 inverseInertia{0.0f};
    glm::vec3 centerOfMass{0.0f};
  };
  float effectiveMassAlong(const BodyResponse& response, const glm::vec3& direction, const glm::vec3& point) const;
  static BodyResponse responseOf(const eng::RigidBody& body);
  // `response` is the body's, or null to read it here (a wheel in the air needs none).
  void applyForcesWith(float dt, float extraSuspensionForce, const BodyResponse* response);
  void spinFreely(float dt);
  void placeModel();
  bool modelPlacedAsItStands(const eng::GameObject& visual) const;
  glm::vec3 centreOnBody(const glm::quat& carRotation, const glm::vec3& mount, const glm::quat& base) const;
  glm::quat turnedAndSpun(const glm::quat& base, bool onRight) const;
  glm::quat turnedAndSpun(const glm::quat& base, const glm::quat& steer, const glm::quat& lean) const;
  float leanAngle(bool onRight) const { return glm::radians(onRight ? -camber : camber); }
  // The steering turn about the wheel's up axis and the lean about its forward axis, each worked
  // out again only when its angle changes: the step and every frame read them.
  const glm::quat& steerTurn();
  const glm::quat& leanTurn(bool onRight);
  float spinInertia() const { return 0.5f * mass * radius * radius; }
  float gripAtLoad(float load) const;

  eng::RigidBody* body_ = nullptr;
  bool ownedByController_ = false;
  bool grounded_ = false;
  bool rayAimed_ = false;  // between the two halves of probing with the car's other wheels
  bool detached_ = false;
  WheelHit hit_;
  float extension_ = 0;
  float lastCompression_ = -1;  // metres; negative until the first contact
  float compressionNow_ = 0;
  float forwardSpeed_ = 0;      // of the contact along the tyre, m/s
  float endSlip_ = 0;           // forward slip the last step ended with
  float forwardLimit_ = 0;      // newtons the tyre could pass along its rolling direction this step
  float lateralSpeed_ = 0;
  float spin_ = 0;
  float spinAngle_ = 0;
  glm::vec3 tyreForce_{0.0f};
  glm::quat modelRotationOffset_{1, 0, 0, 0};
  bool modelTaken_ = false;
  glm::vec3 worldMount_{0.0f};
  glm::vec3 worldUp_{0.0f, 1.0f, 0.0f};
  glm::quat worldSteered_{1, 0, 0, 0};
  // The mount is worked out again only when an object between wheel and body has moved (a
  // wider track, a swapped wheel) or the wheel has a new body; the step and every frame read it.
  mutable BodyMount mount_;
  mutable const eng::GameObject* mountBody_ = nullptr;  // null: nothing kept
  mutable std::uint64_t mountWorkedOutAt_ = 0;          // on the objects' transform clock
  float steerTurnAngle_ = 0;
  glm::quat steerTurn_{1, 0, 0, 0};
  float leanTurnAngle_ = 0;
  glm::quat leanTurn_{1, 0, 0, 0};
  // What the model was last placed from: while none of it changed, nor any object between the
  // model or the wheel and the scene's root, placing it again would write the same pose (a frame
  // without a physics step).
  struct Placed {
    const eng::GameObject* model = nullptr;  // null: nothing placed
    const eng::RigidBody* body = nullptr;
    std::uint64_t at = 0;                     // on the objects' transform clock
    float spinAngle = 0, extension = 0, steerAngle = 0, camber = 0;
  };
  Placed placed_;
};

}  // namespace veh
