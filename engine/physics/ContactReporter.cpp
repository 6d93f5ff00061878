#include "engine/physics/ContactReporter.h"

#include "engine/core/GameObject.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"

#include <btBulletCollisionCommon.h>

namespace eng {

namespace {
// Bullet keeps points a little apart from each other as well as touching ones; only those that
// overlap or were pushed apart by the solver count as a touch.
bool isTouching(const btManifoldPoint& point) { return point.getDistance() <= 0.0f || point.m_appliedImpulse > 0.0f; }

glm::vec3 velocityOf(const Collider& collider, const glm::vec3& point) {
  RigidBody* body = collider.attachedRigidBody();
  return body ? body->velocityBeforeStep(point) : glm::vec3(0.0f);
}

bool isTriggerPair(const Collider& a, const Collider& b) { return a.isTrigger || b.isTrigger; }

// The objects that hear about a collider's touches: its own, and its body's when that differs.
int receiversOf(Collider& collider, GameObject* out[2]) {
  out[0] = &collider.gameObject();
  RigidBody* body = collider.attachedRigidBody();
  if (body && &body->gameObject() != out[0]) {
    out[1] = &body->gameObject();
    return 2;
  }
  return 1;
}

template <class Call>
void callComponents(GameObject& object, Call call) {
  // Handlers may add components; the list is walked by index over the ones present now.
  const std::size_t count = object.components().size();
  for (std::size_t i = 0; i < count && i < object.components().size(); ++i) {
    Component* component = object.components()[i].get();
    if (component->isActiveAndEnabled()) call(*component);
  }
}
}  // namespace

void ContactReporter::collect(btDispatcher& dispatcher) {
  std::swap(touching_, touchingBefore_);
  recycleTouching();
  for (int i = 0; i < dispatcher.getNumManifolds(); ++i) collectManifold(*dispatcher.getManifoldByIndexInternal(i));
  for (auto [a, b] : overlaps_) collectOverlap(a, b);
  overlaps_.clear();

  exits_.clear();
  enters_.clear();
  collisions_.clear();
  for (auto& [key, touch] : touchingBefore_)
    if (isTriggerPair(*touch.first, *touch.second) && !touching_.count(key)) exits_.push_back(touch);
  for (auto& [key, touch] : touching_) {
    if (touchingBefore_.count(key)) continue;
    if (isTriggerPair(*touch.first, *touch.second))
      enters_.push_back(touch);
    else
      collisions_.push_back(touch);
  }
}

void ContactReporter::collectManifold(const btPersistentManifold& manifold) {
  const btCollisionObject* objectA = manifold.getBody0();
  const btCollisionObject* objectB = manifold.getBody1();
  for (int j = 0; j < manifold.getNumContacts(); ++j) {
    const btManifoldPoint& point = manifold.getContactPoint(j);
    if (!isTouching(point)) continue;
    Collider* a = PhysicsWorld::colliderOf(objectA, point.m_index0);
    Collider* b = PhysicsWorld::colliderOf(objectB, point.m_index1);
    if (!a || !b || a == b) continue;
    const bool aFirst = a->id() < b->id();
    Touch& touch = touchFor(aFirst ? PairKey{a->id(), b->id()} : PairKey{b->id(), a->id()});
    touch.first = aFirst ? a : b;
    touch.second = aFirst ? b : a;
    // Bullet's normal points from B towards A.
    glm::vec3 normalIntoA = toGlm(point.m_normalWorldOnB);
    ContactPoint contact;
    contact.point = toGlm(point.getPositionWorldOnB());
    contact.normal = aFirst ? normalIntoA : -normalIntoA;
    contact.separation = point.getDistance();
    contact.thisCollider = touch.first;
    contact.otherCollider = touch.second;
    if (touch.points.empty())
      touch.relativeVelocityOfSecond = velocityOf(*touch.second, contact.point) - velocityOf(*touch.first, contact.point);
    touch.points.push_back(contact);
    touch.impulseOnFirst += contact.normal * point.m_appliedImpulse;
  }
}

void ContactReporter::collectOverlap(Collider* a, Collider* b) {
  if (!a || !b || a == b) return;
  const bool aFirst = a->id() < b->id();
  Touch& touch = touchFor(aFirst ? PairKey{a->id(), b->id()} : PairKey{b->id(), a->id()});
  touch.first = aFirst ? a : b;
  touch.second = aFirst ? b : a;
}

// The pairs of two steps ago keep their map nodes and point lists for this step's pairs: most
// pairs touch for many steps running, and a step then allocates nothing.
void ContactReporter::recycleTouching() {
  while (!touching_.empty()) spareNodes_.push_back(touching_.extract(touching_.begin()));
}

ContactReporter::Touch& ContactReporter::touchFor(const PairKey& key) {
  auto at = touching_.lower_bound(key);
  if (at != touching_.end() && at->first == key) return at->second;
  if (spareNodes_.empty()) return touching_.emplace_hint(at, key, Touch{})->second;
  auto node = std::move(spareNodes_.back());
  spareNodes_.pop_back();
  node.key() = key;
  Touch& fresh = node.mapped();
  fresh.first = fresh.second = nullptr;
  fresh.points.clear();
  fresh.impulseOnFirst = glm::vec3(0.0f);
  fresh.relativeVelocityOfSecond = glm::vec3(0.0f);
  return touching_.insert(at, std::move(node))->second;
}

void ContactReporter::forget(const Collider& collider) {
  auto drop = [&](std::map<PairKey, Touch>& pairs) {
    std::erase_if(pairs, [&](const auto& entry) { return entry.first.first == collider.id() || entry.first.second == collider.id(); });
  };
  drop(touching_);
  drop(touchingBefore_);
  auto dropFrom = [&](std::vector<Touch>& list) {
    std::erase_if(list, [&](const Touch& t) { return t.first == &collider || t.second == &collider; });
  };
  dropFrom(exits_);
  dropFrom(enters_);
  dropFrom(collisions_);
  std::erase_if(overlaps_, [&](const auto& pair) { return pair.first == &collider || pair.second == &collider; });
}

void ContactReporter::dispatch() {
  // Handlers can disable colliders (and so call forget); work on this step's lists as copies.
  std::vector<Touch> exits = std::move(exits_), enters = std::move(enters_), collisions = std::move(collisions_);
  exits_.clear();
  enters_.clear();
  collisions_.clear();
  for (const Touch& touch : exits) dispatchTriggerPair(touch, false);
  for (const Touch& touch : enters) dispatchTriggerPair(touch, true);
  for (const Touch& touch : collisions) dispatchCollision(touch);
}

bool ContactReporter::stillThere(const Touch& touch) const {
  // A handler earlier in this dispatch may have removed one side.
  return touching_.count({touch.first->id(), touch.second->id()}) || touchingBefore_.count({touch.first->id(), touch.second->id()});
}

void ContactReporter::dispatchTriggerPair(const Touch& touch, bool enter) {
  if (!stillThere(touch)) return;
  Collider& first = *touch.first;
  Collider& second = *touch.second;
  callOnReceivers(first, second, enter);
  if (stillThere(touch)) callOnReceivers(second, first, enter);
}

void ContactReporter::callOnReceivers(Collider& self, Collider& other, bool enter) {
  GameObject* receivers[2];
  int count = receiversOf(self, receivers);
  for (int i = 0; i < count; ++i)
    callComponents(*receivers[i], [&](Component& component) {
      if (enter)
        component.onTriggerEnter(other);
      else
        component.onTriggerExit(other);
    });
}

Collision ContactReporter::describeFor(const Touch& touch, bool forFirst) {
  Collision collision;
  Collider& self = forFirst ? *touch.first : *touch.second;
  Collider& other = forFirst ? *touch.second : *touch.first;
  collision.collider = &other;
  collision.rigidBody = other.attachedRigidBody();
  collision.gameObject = collision.rigidBody ? &collision.rigidBody->gameObject() : &other.gameObject();
  collision.layer = other.layer();
  collision.relativeVelocity = forFirst ? touch.relativeVelocityOfSecond : -touch.relativeVelocityOfSecond;
  collision.impulse = forFirst ? touch.impulseOnFirst : -touch.impulseOnFirst;
  collision.contacts = touch.points;
  if (!forFirst)
    for (ContactPoint& contact : collision.contacts) {
      contact.normal = -contact.normal;
      contact.thisCollider = &self;
      contact.otherCollider = &other;
    }
  return collision;
}

void ContactReporter::dispatchCollision(const Touch& touch) {
  for (bool forFirst : {true, false}) {
    if (!stillThere(touch)) return;
    Collider& self = forFirst ? *touch.first : *touch.second;
    Collision collision = describeFor(touch, forFirst);
    GameObject* receivers[2];
    int count = receiversOf(self, receivers);
    for (int i = 0; i < count; ++i)
      callComponents(*receivers[i], [&](Component& component) { component.onCollision(collision); });
  }
}

}  // namespace eng
