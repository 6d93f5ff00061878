#pragma once
// A moving body: the colliders on its object and on descendants without a body of their own
// form its shape. A dynamic body moves its object after every physics step; a kinematic one
// follows its object and pushes dynamic bodies out of the way. Moving the object of a dynamic
// body from code teleports the body there (its velocity is kept).
#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Ref.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cstdint>
#include <memory>
#include <vector>

class btRigidBody;
class btCompoundShape;
class btVector3;

namespace eng {

class Collider;
class PhysicsWorld;

class RigidBody : public Component {
 public:
  RigidBody();
  ~RigidBody() override;

  float mass = 1.0f;          // kg
  float drag = 0.0f;          // linear damping per second (0: none)
  float angularDrag = 0.05f;  // angular damping per second
  glm::vec3 centerOfMass{0.0f};  // in the object's frame; low and central keeps cars upright
  // Moments of inertia about the object's axes through the centre of mass, kg·m². Zero: worked
  // out from the colliders, the mass shared by their volumes. Cars set it, so that a box bolted
  // on later (a bumper sensor, a roof sign) does not change how they turn.
  glm::vec3 inertiaTensor{0.0f};
  bool isKinematic = false;
  bool useGravity = true;
  float sleepThreshold = 0.1f;  // m/s and rad/s below which a body may fall asleep after 2 s

  static void describeFields(FieldList<RigidBody>& f);

  // Pushes changed fields (mass, drag, centre of mass, kinematic, gravity) into the simulation.
  void applySettings();

  glm::vec3 velocity() const;
  void setVelocity(const glm::vec3& v);
  glm::vec3 angularVelocity() const;  // rad/s, world axes
  void setAngularVelocity(const glm::vec3& w);
  glm::vec3 pointVelocity(const glm::vec3& worldPoint) const;
  glm::vec3 worldCenterOfMass() const;

  // Forces act during the next step; impulses change the velocity at once.
  void addForce(const glm::vec3& force);
  void addForceAtPosition(const glm::vec3& force, const glm::vec3& worldPoint);
  void addTorque(const glm::vec3& torque);
  void addImpulse(const glm::vec3& impulse);
  void addImpulseAtPosition(const glm::vec3& impulse, const glm::vec3& worldPoint);

  // No contacts between this body and the other (a wheel torn off a car and the car it came from).
  void ignoreCollisionsWith(RigidBody& other, bool ignore = true);

  void sleep();
  void wakeUp();
  bool isSleeping() const;

  // For code that solves its own contacts (tyres): how the body answers a push.
  float inverseMass() const;
  glm::mat3 inverseInertiaWorld() const;
  // The pose Bullet holds for the object (same as the object's after a step).
  glm::vec3 simulatedPosition() const;
  glm::quat simulatedRotation() const;

  void onEnabled() override;
  void onDisabled() override;

  // Physics-world internals.
  btRigidBody* bulletBody() const { return body_.get(); }
  const std::vector<Collider*>& colliders() const { return colliders_; }
  Collider* colliderAt(int childIndex) const;
  bool inWorld() const { return inWorld_; }
  bool hasMixedLayers() const { return mixedLayers_; }
  // A point's velocity as it was before the last step resolved its contacts.
  glm::vec3 velocityBeforeStep(const glm::vec3& worldPoint) const;

 private:
  friend class PhysicsWorld;
  void buildBody();
  btVector3 inertiaFromColliders() const;
  void placeBodyAtObject();
  void writePoseToObject();
  void rememberObjectPose();
  bool objectMovedSinceLastWrite() const;
  void rememberPreStepVelocity();
  void applyIgnoredCollisions();
  void enableSweptCollisionsForSmallShapes();

  std::unique_ptr<btRigidBody> body_;
  std::unique_ptr<btCompoundShape> compound_;
  std::vector<Collider*> colliders_;
  bool shapeDirty_ = true;
  bool inWorld_ = false;
  bool mixedLayers_ = false;
  glm::vec3 writtenPosition_{0.0f};
  glm::quat writtenRotation_{1, 0, 0, 0};
  std::uint64_t writtenAt_ = 0;  // the transform clock when they were taken
  glm::vec3 preStepLinear_{0.0f};
  glm::vec3 preStepAngular_{0.0f};
  glm::vec3 pendingVelocity_{0.0f};
  glm::vec3 pendingAngular_{0.0f};
  bool sleepWhenBuilt_ = false;
  std::vector<Ref<RigidBody>> ignored_;
};

}  // namespace eng
