/*
 * Ties a collider to the current PhysicsWorld: enabling adds it, disabling removes it, and a moved
 * transform queues it for the next step. Without a current world these do nothing. The recorded
 * chain of local transforms, object first and root last, shows whether it really moved.
 */
#include "engine/physics/Collider.h"

#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsWorld.h"

#include <btBulletCollisionCommon.h>

namespace eng {

namespace {
// Registration order of colliders; contact reports are sorted by it.
std::uint64_t g_nextColliderId = 1;
}  // namespace

Collider::Collider() : id_(g_nextColliderId++) {}

Collider::~Collider() {
  if (auto* world = PhysicsWorld::current(); world && (ownObject_ || body_ || worldSlot_ != kNotInWorld)) world->removeCollider(*this);
}

int Collider::layer() const { return gameObject().layer; }

void Collider::markChanged() {
  if (auto* world = PhysicsWorld::current(); world && isActiveAndEnabled()) world->colliderChanged(*this);
}

void Collider::onEnabled() {
  if (auto* world = PhysicsWorld::current()) world->addCollider(*this);
}

void Collider::onDisabled() {
  if (auto* world = PhysicsWorld::current()) world->removeCollider(*this);
}

void Collider::transformChanged() {
  if (waitingToBePlaced_) return;
  if (auto* world = PhysicsWorld::current()) world->placeAtNextStep(*this);
}

bool Collider::movedSincePlaced() const {
  const GameObject* o = &gameObject();
  for (const PlacedLevel& level : placedChain_) {
    // If the object now has fewer parents, o is null here; it differs from the recorded object, so
    // the test ends before o is read. An empty chain skips the loop and counts as moved.
    if (o != level.object || o->localPosition() != level.position || o->localRotation() != level.rotation ||
        o->localScale() != level.scale)
      return true;
    o = o->parent();
  }
  return o != nullptr;  // moved under a new parent
}

void Collider::rememberPlacement() {
  placedChain_.clear();
  for (const GameObject* o = &gameObject(); o; o = o->parent())
    placedChain_.push_back({o, o->localPosition(), o->localRotation(), o->localScale()});
}

bool Collider::rebuildShape() {
  // The old shape goes even when the new one fails, leaving shape() null.
  shape_ = createShape(gameObject().lossyScale());
  return shape_ != nullptr;
}

}  // namespace eng
