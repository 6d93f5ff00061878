#include "engine/physics/ContactReporter.h"

#include "engine/core/GameObject.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>

namespace eng {

namespace {
// Bullet keeps points a little apart from each other as well as touching ones; only those that
// overlap or were pushed apart by the solver count as a touch.
bool isTouching(const btManifoldPoint& point) { return point.getDistance() <= 0.0f || point.m_appliedImpulse > 0.0f; }

glm::vec3 velocityOf(const Collider& collider, const glm::vec3& point) {
  RigidBody* body = collider.attachedRigidBody();
  // By the time contacts are read the solver has already changed the bodies' velocities, so the
  // value saved before the step is used; a collider without a body counts as still.
  return body ? body->velocityBeforeStep(point) : glm::vec3(0.0f);
}

bool isTriggerPair(const Collider& a, const Collider& b) { return a.isTrigger || b.isTrigger; }

// The objects that hear about a collider's touches: its own, and its body's when that differs.
int receiversOf(Collider& collider, GameObject* out[2]) {
  out[0] = &collider.gameObject();
  RigidBody* body = collider.attachedRigidBody();
  // When the collider sits on the body's own object there is one receiver, so its components are
  // not called twice.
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
  // The size is read again each turn, so the walk also ends in time if a handler shortens the
  // list.
  for (std::size_t i = 0; i < count && i < object.components().size(); ++i) {
    Component* component = object.components()[i].get();
    if (component->isActiveAndEnabled()) call(*component);
  }
}
}  // namespace

void ContactReporter::collect(btDispatcher& dispatcher) {
  std::swap(touching_, touchingBefore_);
  found_.clear();
  for (int i = 0; i < dispatcher.getNumManifolds(); ++i) collectManifold(*dispatcher.getManifoldByIndexInternal(i));
  for (auto [a, b] : overlaps_) collectOverlap(a, b);
  overlaps_.clear();
  gatherByPair();
  findChanges();
}

void ContactReporter::collectManifold(const btPersistentManifold& manifold) {
  const btCollisionObject* objectA = manifold.getBody0();
  const btCollisionObject* objectB = manifold.getBody1();
  // A manifold's points mostly name the same child shapes; each side is looked up again only
  // when its child changes.
  // A point with the same children as the one before it joins the entry that one went into
  // (the last found), without working out the pair again.
  Collider* a = nullptr;
  Collider* b = nullptr;
  int childA = 0, childB = 0;
  bool lookedUp = false;
  bool lastWentIn = false;
  for (int j = 0; j < manifold.getNumContacts(); ++j) {
    const btManifoldPoint& point = manifold.getContactPoint(j);
    if (!isTouching(point)) continue;
    const bool sameChildren = lookedUp && point.m_index0 == childA && point.m_index1 == childB;
    if (sameChildren && lastWentIn) {
      found_.back().points |= std::uint32_t(1) << j;
      continue;
    }
    if (!lookedUp || point.m_index0 != childA) a = PhysicsWorld::colliderOf(objectA, childA = point.m_index0);
    if (!lookedUp || point.m_index1 != childB) b = PhysicsWorld::colliderOf(objectB, childB = point.m_index1);
    lookedUp = true;
    lastWentIn = a && b && a != b;
    if (lastWentIn) addFound(a, b, &manifold, j);
  }
}

void ContactReporter::collectOverlap(Collider* a, Collider* b) {
  if (!a || !b || a == b) return;
  addFound(a, b, nullptr, 0);
}

static_assert(MANIFOLD_CACHE_SIZE <= 32, "a manifold's points are kept as bits of a 32-bit mask");

// A manifold's points nearly always belong to one pair: they are found as one run, and only
// the runs need sorting.
void ContactReporter::addFound(Collider* a, Collider* b, const btPersistentManifold* manifold, int point) {
  const bool aFirst = a->id() < b->id();
  const PairKey key = aFirst ? PairKey{a->id(), b->id()} : PairKey{b->id(), a->id()};
  const std::uint32_t bit = manifold ? std::uint32_t(1) << point : 0;
  if (manifold && !found_.empty() && found_.back().manifold == manifold && found_.back().key == key) {
    found_.back().points |= bit;
    return;
  }
  found_.push_back({key, found_.size(), aFirst ? a : b, aFirst ? b : a, manifold, bit, aFirst});
}

// Only a solid pair that begins to touch is told about its points, so only its points are read,
// in the order they were found, its impulse summed in that order.
void ContactReporter::gatherByPair() {
  std::sort(found_.begin(), found_.end(),
            [](const Found& x, const Found& y) { return x.key != y.key ? x.key < y.key : x.order < y.order; });
  touching_.clear();
  points_.clear();
  bool readPoints = false;
  for (const Found& found : found_) {
    if (touching_.empty() || touching_.back().key != found.key) {
      Touch& fresh = touching_.emplace_back();
      fresh.key = found.key;
      fresh.first = found.first;
      fresh.second = found.second;
      fresh.firstPoint = points_.size();
      readPoints = !isTriggerPair(*found.first, *found.second) && !has(touchingBefore_, found.key);
    }
    if (!readPoints || !found.manifold) continue;
    for (int j = 0; j < MANIFOLD_CACHE_SIZE; ++j)
      if (found.points & (std::uint32_t(1) << j)) readPoint(touching_.back(), found.manifold->getContactPoint(j), found.firstIsA);
  }
}

void ContactReporter::readPoint(Touch& touch, const btManifoldPoint& point, bool firstIsA) {
  // Bullet's normal points from B towards A.
  const glm::vec3 normalIntoA = toGlm(point.m_normalWorldOnB);
  ContactPoint& contact = points_.emplace_back();
  contact.point = toGlm(point.getPositionWorldOnB());
  contact.normal = firstIsA ? normalIntoA : -normalIntoA;
  contact.separation = point.getDistance();
  contact.thisCollider = touch.first;
  contact.otherCollider = touch.second;
  if (touch.pointCount == 0)
    touch.relativeVelocityOfSecond = velocityOf(*touch.second, contact.point) - velocityOf(*touch.first, contact.point);
  ++touch.pointCount;
  touch.impulseOnFirst += contact.normal * point.m_appliedImpulse;
}

// Both lists are sorted, so one walk through them finds what ended and what began.
void ContactReporter::findChanges() {
  exits_.clear();
  enters_.clear();
  collisions_.clear();
  auto before = touchingBefore_.begin();
  auto now = touching_.begin();
  while (before != touchingBefore_.end() || now != touching_.end()) {
    if (now == touching_.end() || (before != touchingBefore_.end() && before->key < now->key)) {
      if (isTriggerPair(*before->first, *before->second)) exits_.push_back(*before);
      ++before;
    } else if (before == touchingBefore_.end() || now->key < before->key) {
      if (isTriggerPair(*now->first, *now->second))
        enters_.push_back(*now);
      else
        collisions_.push_back(*now);
      ++now;
    } else {
      ++before;
      ++now;
    }
  }
}

bool ContactReporter::has(const std::vector<Touch>& pairs, const PairKey& key) {
  auto at = std::lower_bound(pairs.begin(), pairs.end(), key, [](const Touch& t, const PairKey& k) { return t.key < k; });
  return at != pairs.end() && at->key == key;
}

void ContactReporter::forget(const Collider& collider) {
  auto dropFrom = [&](std::vector<Touch>& list) {
    std::erase_if(list, [&](const Touch& t) { return t.key.first == collider.id() || t.key.second == collider.id(); });
  };
  dropFrom(touching_);
  dropFrom(touchingBefore_);
  dropFrom(exits_);
  dropFrom(enters_);
  dropFrom(collisions_);
  std::erase_if(overlaps_, [&](const auto& pair) { return pair.first == &collider || pair.second == &collider; });
}

void ContactReporter::dispatch() {
  // Handlers can disable colliders (and so call forget): the step's lists are taken out first.
  dispatching_.clear();
  dispatching_.insert(dispatching_.end(), exits_.begin(), exits_.end());
  dispatching_.insert(dispatching_.end(), enters_.begin(), enters_.end());
  dispatching_.insert(dispatching_.end(), collisions_.begin(), collisions_.end());
  const std::size_t exits = exits_.size(), enters = enters_.size();
  exits_.clear();
  enters_.clear();
  collisions_.clear();
  for (std::size_t i = 0; i < dispatching_.size(); ++i) {
    const Touch& touch = dispatching_[i];
    if (i < exits)
      dispatchTriggerPair(touch, false);
    else if (i < exits + enters)
      dispatchTriggerPair(touch, true);
    else
      dispatchCollision(touch);
  }
}

bool ContactReporter::stillThere(const Touch& touch) const {
  // A handler earlier in this dispatch may have removed one side.
  return has(touching_, touch.key) || has(touchingBefore_, touch.key);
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

Collision ContactReporter::describeFor(const Touch& touch, bool forFirst) const {
  Collision collision;
  Collider& self = forFirst ? *touch.first : *touch.second;
  Collider& other = forFirst ? *touch.second : *touch.first;
  collision.collider = &other;
  collision.rigidBody = other.attachedRigidBody();
  collision.gameObject = collision.rigidBody ? &collision.rigidBody->gameObject() : &other.gameObject();
  collision.layer = other.layer();
  collision.relativeVelocity = forFirst ? touch.relativeVelocityOfSecond : -touch.relativeVelocityOfSecond;
  collision.impulse = forFirst ? touch.impulseOnFirst : -touch.impulseOnFirst;
  const auto points = points_.begin() + std::ptrdiff_t(touch.firstPoint);
  collision.contacts.assign(points, points + std::ptrdiff_t(touch.pointCount));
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
