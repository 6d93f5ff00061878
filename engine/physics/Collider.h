#pragma once
// The base of every collision shape. A collider under an object with a RigidBody (on the
// same object or a parent) becomes part of that body; any other collider is static geometry.
// Triggers never push anything: they report onTriggerEnter/onTriggerExit instead.
#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <memory>
#include <vector>

class btCollisionShape;
class btCollisionObject;

namespace eng {

// Metres: far beyond any track, and small enough that the world's arithmetic stays finite.
inline constexpr double kMaxColliderSize = 1e5;

class PhysicsWorld;
class RigidBody;

class Collider : public Component, private TransformFollower {
 public:
  Collider();
  ~Collider() override;

  bool isTrigger = false;
  glm::vec3 center{0.0f};  // offset of the shape in the object's own frame
  float friction = 0.6f;   // Coulomb coefficient, multiplied with the other side's
  float bounciness = 0.0f;

  template <class T>
  static void describeBase(FieldList<T>& f) {
    f.add("isTrigger", &T::isTrigger);
    f.add("center", &T::center);
    f.add("friction", &T::friction);
    f.add("bounciness", &T::bounciness);
  }

  // The body this collider moves with, null for static geometry and triggers on no body.
  RigidBody* attachedRigidBody() const { return body_; }
  int layer() const;
  // After changing a shape's size or the trigger flag at run time.
  void markChanged();

  void onEnabled() override;
  void onDisabled() override;

  // Physics-world internals.
  // The shape in the collider object's frame, sized by scale (the object's world scale).
  // Null with a logged error when the settings cannot make a shape.
  virtual std::unique_ptr<btCollisionShape> createShape(const glm::vec3& scale) const = 0;
  // Planes and meshes cannot move with a body; they are always static.
  virtual bool canBelongToBody() const { return true; }
  std::uint64_t id() const { return id_; }
  btCollisionShape* shape() const { return shape_.get(); }
  btCollisionObject* ownObject() const { return ownObject_.get(); }  // static geometry and triggers
  bool rebuildShape();

 private:
  friend class PhysicsWorld;
  friend class RigidBody;
  std::uint64_t id_;
  RigidBody* body_ = nullptr;
  int childIndex_ = -1;  // place in the body's compound shape
  static constexpr std::size_t kNotInWorld = ~std::size_t(0);
  std::size_t worldSlot_ = kNotInWorld;  // place in the world's registration list
  std::size_t waitingSlot_ = kNotInWorld;  // place among the objects waiting to enter Bullet, while they do
  std::unique_ptr<btCollisionShape> shape_;
  std::unique_ptr<btCollisionObject> ownObject_;
  // Static geometry and triggers follow their object: one whose object or an ancestor moved
  // waits to be placed at the next step, and the rest cost a step nothing.
  void transformChanged() override;
  bool waitingToBePlaced_ = false;
  // The local transforms of the object and its parents when last placed, to tell a real move
  // from an object written back to where it was.
  struct PlacedLevel {
    const GameObject* object;
    glm::vec3 position;
    glm::quat rotation;
    glm::vec3 scale;
  };
  std::vector<PlacedLevel> placedChain_;
  bool movedSincePlaced() const;
  void rememberPlacement();
};

}  // namespace eng
