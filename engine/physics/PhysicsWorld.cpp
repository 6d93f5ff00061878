#include "engine/physics/PhysicsWorld.h"

#include "engine/core/BackgroundWorker.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/BallReach.h"
#include "engine/physics/BroadphaseFilter.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ContactReporter.h"
#include "engine/physics/LayeredDynamicsWorld.h"
#include "engine/physics/RayRegionBroadphase.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/TriggerOverlap.h"
#include "engine/physics/TriggerOverlapCache.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>

namespace eng {

namespace {
PhysicsWorld* g_current = nullptr;
constexpr int kColliderTag = 1;  // userIndex of a standalone collider's Bullet object
constexpr int kBodyTag = 2;
BroadphaseFilter g_broadphaseFilter;
// Worlds of fewer Bullet objects keep Bullet's own one-by-one tree building, so the
// simulation of every ordinary scene is exactly what Bullet makes of it.
constexpr std::size_t kLargeWorld = 4096;
constexpr float kRayRegionPad = 0.001f;  // metres

int layerBit(int layer) { return int(1u << (unsigned(layer) & 31u)); }

// What a ray or a sweep may hit: colliders of the mask, looking past one body and (unless
// asked) triggers. Rays and sweeps share it, so the two never disagree on what is in the way.
class HitFilter {
 public:
  HitFilter(LayerMask mask, const btCollisionObject* ignore, bool hitTriggers)
      : mask_(mask), ignore_(ignore), hitTriggers_(hitTriggers) {}
  // A trigger is always an object of its own: passed over here, it costs the query no shape
  // test (a car's wheel rays cross its own drift-assist box and the zones it drives through).
  bool mayTest(const btBroadphaseProxy& proxy) const {
    const auto* object = static_cast<const btCollisionObject*>(proxy.m_clientObject);
    return object != ignore_ && (hitTriggers_ || !isTriggerObject(*object));
  }
  bool accepts(const Collider* collider) const {
    if (!collider || !(mask_ & (LayerMask(1) << (unsigned(collider->layer()) & 31u)))) return false;
    if (collider->isTrigger && !hitTriggers_) return false;
    return !(ignore_ && collider->attachedRigidBody() && collider->attachedRigidBody()->bulletBody() == ignore_);
  }

 private:
  LayerMask mask_;
  const btCollisionObject* ignore_;
  bool hitTriggers_;
};

Collider* colliderHit(const btCollisionObject* object, const btCollisionWorld::LocalShapeInfo* shapeInfo) {
  return PhysicsWorld::colliderOf(object, shapeInfo ? shapeInfo->m_triangleIndex : -1);
}

struct FilteredRay : btCollisionWorld::ClosestRayResultCallback {
  FilteredRay(const btVector3& from, const btVector3& to, LayerMask mask, const btCollisionObject* ignore,
              bool hitTriggers)
      : ClosestRayResultCallback(from, to), filter_(mask, ignore, hitTriggers) {
    m_collisionFilterGroup = -1;
    m_collisionFilterMask = int(mask);
  }
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return filter_.mayTest(*proxy) && ClosestRayResultCallback::needsCollision(proxy);
  }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override {
    Collider* collider = colliderHit(result.m_collisionObject, result.m_localShapeInfo);
    if (!filter_.accepts(collider)) return m_closestHitFraction;
    hitCollider = collider;
    return ClosestRayResultCallback::addSingleResult(result, normalInWorldSpace);
  }
  Collider* hitCollider = nullptr;

 private:
  HitFilter filter_;
};

struct FilteredSweep final : btCollisionWorld::ClosestConvexResultCallback {
  FilteredSweep(const btVector3& from, const btVector3& to, LayerMask mask, const btCollisionObject* ignore,
                bool hitTriggers)
      : ClosestConvexResultCallback(from, to), filter_(mask, ignore, hitTriggers) {
    m_collisionFilterGroup = -1;
    m_collisionFilterMask = int(mask);
  }
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return filter_.mayTest(*proxy) && ClosestConvexResultCallback::needsCollision(proxy);
  }
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool normalInWorldSpace) override {
    Collider* collider = colliderHit(result.m_hitCollisionObject, result.m_localShapeInfo);
    if (!filter_.accepts(collider)) return m_closestHitFraction;
    hitCollider = collider;
    return ClosestConvexResultCallback::addSingleResult(result, normalInWorldSpace);
  }
  Collider* hitCollider = nullptr;

 private:
  HitFilter filter_;
};

// Bullet's own sweep of a convex shape, for a ball: the same objects in the same order, each
// tested as Bullet tests it, but without working out how the unturning ball turns, and past
// the objects it cannot come near.
class BallSweep final : public RayRegionBroadphase::SweepCallback {
 public:
  BallSweep(const btSphereShape& ball, const btTransform& from, const btTransform& to, FilteredSweep& result)
      : ball_(ball), from_(from), to_(to), result_(result) {
    // The direction terms of Bullet's sweep, worked out as it does.
    const btVector3 along = to.getOrigin() - from.getOrigin();
    const btVector3 direction = along.fuzzyZero() ? btVector3(0, 0, 0) : along.normalized();
    for (int i = 0; i < 3; ++i) {
      m_rayDirectionInverse[i] = direction[i] == btScalar(0) ? btScalar(BT_LARGE_FLOAT) : btScalar(1) / direction[i];
      m_signs[i] = m_rayDirectionInverse[i] < btScalar(0);
    }
    m_lambda_max = direction.dot(along);
  }
  bool mayCount(const btBroadphaseProxy& proxy) const override {
    return result_.needsCollision(const_cast<btBroadphaseProxy*>(&proxy));
  }
  bool process(const btBroadphaseProxy* proxy) override {
    if (result_.m_closestHitFraction == btScalar(0)) return false;  // nothing can come nearer
    auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
    if (!result_.needsCollision(object->getBroadphaseHandle())) return true;
    if (!ballMayReach(*object, from_.getOrigin(), to_.getOrigin(), ball_.getRadius())) return true;
    btCollisionWorld::objectQuerySingle(&ball_, from_, to_, object, object->getCollisionShape(),
                                        object->getWorldTransform(), result_, 0);
    return true;
  }

 private:
  const btSphereShape& ball_;
  const btTransform& from_;
  const btTransform& to_;
  FilteredSweep& result_;
};
}  // namespace

// The Bullet objects of one world, freed world first.
struct PhysicsWorld::BulletParts {
  std::unique_ptr<btDefaultCollisionConfiguration> configuration;
  std::unique_ptr<btCollisionDispatcher> dispatcher;
  std::unique_ptr<RayRegionBroadphase> broadphase;
  std::unique_ptr<btSequentialImpulseConstraintSolver> solver;
  std::unique_ptr<LayeredDynamicsWorld> world;
  ~BulletParts() {
    world.reset();
    dispatcher.reset();
  }
};

PhysicsWorld::PhysicsWorld(Engine& engine)
    : engine_(engine),
      layers_(engine.layers()),
      contacts_(std::make_unique<ContactReporter>()),
      triggerAnswers_(std::make_unique<TriggerOverlapCache>()) {
  if (g_current) throw std::logic_error("only one physics world may exist at a time");
  install(makeBulletParts(layers_));
  prepareSpare(nullptr);
  world_->setGravity(btVector3(0, -9.81f, 0));
  g_current = this;
  engine_.addSystem(*this);
  // Objects that came alive before the world existed.
  for (Collider* collider : engine_.scene().findAllActive<Collider>())
    if (!collider->attachedRigidBody() && !collider->ownObject()) addCollider(*collider);
  for (RigidBody* body : engine_.scene().findAllActive<RigidBody>()) addBody(*body);
}

PhysicsWorld::~PhysicsWorld() {
  if (spare_.valid()) spare_.wait();
  engine_.removeSystem(*this);
  for (Waiting& waiting : waiting_)  // before the others, whose removal would let them in first
    if (waiting.collider) detach(*waiting.collider);
  for (Collider* collider : std::vector<Collider*>(colliders_))
    if (collider) {
      detach(*collider);
      collider->worldSlot_ = Collider::kNotInWorld;
    }
  for (RigidBody* body : bodies_) {
    if (body->body_) world_->removeRigidBody(body->body_.get());
    body->body_.reset();
    body->compound_.reset();
    body->inWorld_ = false;
    body->colliders_.clear();
  }
  g_current = nullptr;
}

// Touches nothing but what it makes (and the layers, which do not change during a run), so a
// worker thread may call it.
std::unique_ptr<PhysicsWorld::BulletParts> PhysicsWorld::makeBulletParts(const Layers& layers) {
  auto parts = std::make_unique<BulletParts>();
  parts->solver = std::make_unique<btSequentialImpulseConstraintSolver>();
  parts->broadphase = std::make_unique<RayRegionBroadphase>();
  parts->configuration = std::make_unique<btDefaultCollisionConfiguration>();
  parts->dispatcher = std::make_unique<btCollisionDispatcher>(parts->configuration.get());
  parts->world = std::make_unique<LayeredDynamicsWorld>(parts->dispatcher.get(), parts->broadphase.get(),
                                                        parts->solver.get(), parts->configuration.get(), layers);
  parts->world->getPairCache()->setOverlapFilterCallback(&g_broadphaseFilter);
  parts->dispatcher->setNearCallback(&PhysicsWorld::nearCallback);
  // Static geometry rarely moves; placeStandalone refreshes its bounds when it does.
  parts->world->setForceUpdateAllAabbs(false);
  return parts;
}

// Puts a new Bullet world in place and hands back the one it replaces.
std::unique_ptr<PhysicsWorld::BulletParts> PhysicsWorld::install(std::unique_ptr<BulletParts> parts) {
  auto old = std::make_unique<BulletParts>();
  std::swap(old->configuration, configuration_);
  std::swap(old->dispatcher, dispatcher_);
  std::swap(old->broadphase, broadphase_);
  std::swap(old->solver, solver_);
  std::swap(old->world, world_);
  configuration_ = std::move(parts->configuration);
  dispatcher_ = std::move(parts->dispatcher);
  broadphase_ = std::move(parts->broadphase);
  solver_ = std::move(parts->solver);
  world_ = std::move(parts->world);
  addedSinceRebalance_ = 0;
  stepsSinceMade_ = 0;
  ++shapesVersion_;
  return old;
}

void PhysicsWorld::prepareSpare(std::unique_ptr<BulletParts> retired) {
  const Layers* layers = &layers_;
  spare_ = BackgroundWorker::shared().run([retired = std::move(retired), layers]() mutable {
    retired.reset();
    return makeBulletParts(*layers);
  });
}

bool PhysicsWorld::empty() const {
  return bodies_.empty() && std::all_of(colliders_.begin(), colliders_.end(), [](Collider* c) { return !c; });
}

// A scene reached from another must simulate as it does when the game starts in it, so that
// a run recorded from its load plays back the same. An emptied Bullet world is not as new:
// its broadphase numbers new objects on from the old ones and its pair table keeps the size
// it grew to, and both order the contacts the solver works through. So an empty world is
// made anew; one that still holds objects kept across the load is left as it is.
void PhysicsWorld::sceneCleared() {
  if (!empty()) return;
  const btVector3 gravity = world_->getGravity();
  colliders_.clear();
  colliderHoles_ = 0;
  waiting_.clear();  // none left: every collider is gone
  dirtyBodies_.clear();
  contacts_ = std::make_unique<ContactReporter>();
  std::unique_ptr<BulletParts> made = spare_.valid() ? spare_.get() : makeBulletParts(layers_);
  prepareSpare(install(std::move(made)));
  world_->setGravity(gravity);
}

// A load's pieces enter Bullet as part of the load, not in the first frame's step.
void PhysicsWorld::sceneLoaded() { enterWaitingObjects(); }

PhysicsWorld* PhysicsWorld::current() { return g_current; }

btDiscreteDynamicsWorld& PhysicsWorld::bullet() {
  enterWaitingObjects();
  return *world_;
}

int PhysicsWorld::bulletVersion() { return btGetVersion(); }

glm::vec3 PhysicsWorld::gravity() const { return toGlm(world_->getGravity()); }

void PhysicsWorld::setGravity(const glm::vec3& gravity) { world_->setGravity(toBt(gravity)); }

Collider* PhysicsWorld::colliderOf(const btCollisionObject* object, int childIndex) {
  if (!object) return nullptr;
  if (object->getUserIndex() == kColliderTag) return static_cast<Collider*>(object->getUserPointer());
  if (object->getUserIndex() == kBodyTag) return static_cast<RigidBody*>(object->getUserPointer())->colliderAt(childIndex);
  return nullptr;
}

RigidBody* PhysicsWorld::bodyOf(const btCollisionObject* object) {
  if (!object) return nullptr;
  if (object->getUserIndex() == kBodyTag) return static_cast<RigidBody*>(object->getUserPointer());
  if (object->getUserIndex() == kColliderTag) return static_cast<Collider*>(object->getUserPointer())->attachedRigidBody();
  return nullptr;
}

// --- registration ---------------------------------------------------------------------------

void PhysicsWorld::addBody(RigidBody& body) {
  if (body.inWorld_) return;
  bodies_.push_back(&body);
  body.inWorld_ = true;
  body.shapeDirty_ = true;
  dirtyBodies_.push_back(&body);
  reattachCollidersUnder(body);
}

void PhysicsWorld::removeBody(RigidBody& body) {
  if (!body.inWorld_) return;
  ++shapesVersion_;
  if (body.body_) {
    body.pendingVelocity_ = toGlm(body.body_->getLinearVelocity());
    body.pendingAngular_ = toGlm(body.body_->getAngularVelocity());
    enterWaitingObjects();
    if (body.body_->getBroadphaseHandle()) world_->removeRigidBody(body.body_.get());
  }
  body.body_.reset();
  body.compound_.reset();
  body.inWorld_ = false;
  std::erase(bodies_, &body);
  std::erase(dirtyBodies_, &body);
  // Its colliders fall back to an outer body or to static geometry.
  std::vector<Collider*> orphans = body.colliders_;
  for (Collider* collider : colliders_)
    if (collider && collider->body_ == &body && collider->isTrigger) orphans.push_back(collider);
  for (Collider* collider : orphans) {
    detach(*collider);
    attach(*collider);
  }
  body.colliders_.clear();
}

void PhysicsWorld::reattachCollidersUnder(RigidBody& body) {
  for (Collider* collider : colliders_)
    if (collider &&
        (collider->gameObject().isDescendantOf(body.gameObject()) || &collider->gameObject() == &body.gameObject())) {
      detach(*collider);
      attach(*collider);
    }
}

// Each collider knows its slot in the registration list, so that adding and removing one costs
// the same in a world of ten colliders or of a hundred thousand. A removed one leaves a hole
// (the order of the others stays); the list is closed up once holes are half of it.
void PhysicsWorld::addCollider(Collider& collider) {
  if (collider.worldSlot_ != Collider::kNotInWorld) return;
  collider.worldSlot_ = colliders_.size();
  colliders_.push_back(&collider);
  attach(collider);
}

void PhysicsWorld::removeCollider(Collider& collider) {
  detach(collider);
  if (collider.worldSlot_ == Collider::kNotInWorld) return;
  colliders_[collider.worldSlot_] = nullptr;
  collider.worldSlot_ = Collider::kNotInWorld;
  if (++colliderHoles_ * 2 > colliders_.size()) closeColliderHoles();
}

void PhysicsWorld::closeColliderHoles() {
  std::erase(colliders_, nullptr);
  for (std::size_t i = 0; i < colliders_.size(); ++i) colliders_[i]->worldSlot_ = i;
  colliderHoles_ = 0;
}

void PhysicsWorld::colliderChanged(Collider& collider) {
  detach(collider);
  attach(collider);
}

void PhysicsWorld::bodyChanged(RigidBody& body) {
  if (!body.inWorld_) return;
  if (std::find(dirtyBodies_.begin(), dirtyBodies_.end(), &body) == dirtyBodies_.end()) dirtyBodies_.push_back(&body);
}

static RigidBody* nearestBodyOf(const Collider& collider) {
  for (const GameObject* o = &collider.gameObject(); o; o = o->parent())
    if (auto* body = o->getComponent<RigidBody>(); body && body->inWorld()) return body;
  return nullptr;
}

void PhysicsWorld::attach(Collider& collider) {
  ++shapesVersion_;
  if (!collider.rebuildShape()) return;
  RigidBody* body = nearestBodyOf(collider);
  if (body && !collider.isTrigger && !collider.canBelongToBody()) {
    log::warningf("\"{}\": a {} cannot move with a body; it stays where it is as static geometry",
                  collider.gameObject().path(), collider.typeName().empty() ? "plane or mesh" : collider.typeName());
    body = nullptr;
  }
  collider.body_ = body;
  if (body && !collider.isTrigger) {
    body->colliders_.push_back(&collider);
    bodyChanged(*body);
    return;
  }
  addStandaloneObject(collider);
}

void PhysicsWorld::detach(Collider& collider) {
  ++shapesVersion_;
  if (collider.ownObject_) {
    if (isWaiting(collider)) {
      waiting_[collider.waitingSlot_].collider = nullptr;
    } else {
      enterWaitingObjects();
      world_->removeCollisionObject(collider.ownObject_.get());
    }
    collider.gameObject().removeFollower(collider);
    forgetPlacement(collider);
    collider.ownObject_.reset();
  }
  if (RigidBody* body = collider.body_; body && !collider.isTrigger) {
    std::erase(body->colliders_, &collider);
    bodyChanged(*body);
  }
  collider.body_ = nullptr;
  collider.childIndex_ = -1;
  contacts_->forget(collider);
}

void PhysicsWorld::addStandaloneObject(Collider& collider) {
  auto object = std::make_unique<btCollisionObject>();
  object->setCollisionShape(collider.shape());
  object->setUserPointer(&collider);
  object->setUserIndex(kColliderTag);
  object->setFriction(collider.friction);
  object->setRestitution(collider.bounciness);
  if (collider.isTrigger) {
    // Triggers follow their object every step and must keep testing against sleeping bodies.
    object->setCollisionFlags(btCollisionObject::CF_NO_CONTACT_RESPONSE | btCollisionObject::CF_KINEMATIC_OBJECT);
    object->setActivationState(DISABLE_DEACTIVATION);
  } else {
    object->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
    // Asleep, as Bullet keeps its own static bodies: pairs of two static pieces (barriers on
    // ground tiles) are then never tested, which was most of the narrow phase of a race.
    object->setActivationState(ISLAND_SLEEPING);
  }
  collider.ownObject_ = std::move(object);
  placeStandalone(collider, true);
  collider.gameObject().addFollower(collider);
  const int layer = collider.layer();
  collider.waitingSlot_ = waiting_.size();
  waiting_.push_back({&collider, collider.ownObject_.get(), layerBit(layer), int(layers_.collisionMaskOf(layer)),
                      !collider.isTrigger});
}

// Entering leaves the slot as it was: a collider whose object has a broadphase handle is in.
bool PhysicsWorld::isWaiting(const Collider& collider) const {
  return !collider.ownObject_->getBroadphaseHandle() && collider.waitingSlot_ < waiting_.size() &&
         waiting_[collider.waitingSlot_].collider == &collider;
}

void PhysicsWorld::enterWaitingObjects() {
  if (waiting_.empty()) return;
  std::vector<Waiting> waiting;
  waiting.swap(waiting_);
  std::erase_if(waiting, [](const Waiting& w) { return !w.collider; });
  const std::size_t objects = std::size_t(world_->getNumCollisionObjects()) + waiting.size();
  if (objects >= kLargeWorld && waiting.size() * 8 >= objects) enterInOneBatch(waiting);
  else enterOneByOne(waiting);
}

void PhysicsWorld::enterOneByOne(const std::vector<Waiting>& waiting) {
  for (const Waiting& w : waiting) {
    enterBullet(w);
    keepBroadphaseBalanced();
  }
}

// A large share of a large world at once (a load): the static pieces form Bullet's fixed tree
// in one build; triggers, which may pair with them, follow one by one.
void PhysicsWorld::enterInOneBatch(const std::vector<Waiting>& waiting) {
  StaticBatchBroadphase& broadphase = *broadphase_;
  broadphase.openBatch();
  for (const Waiting& w : waiting)
    if (w.isStatic) enterBullet(w);
  broadphase.closeBatch();
  addedSinceRebalance_ = 0;
  for (const Waiting& w : waiting)
    if (!w.isStatic) {
      enterBullet(w);
      keepBroadphaseBalanced();
    }
}

void PhysicsWorld::enterBullet(const Waiting& waiting) {
  world_->addCollisionObject(waiting.object, waiting.group, waiting.mask);
}

// Bullet's bounding-volume tree takes each new object where it lands, without rebalancing
// until the world steps: objects added side by side grow a list-like branch that every further
// insert walks. In a large world that takes its objects a few at a time the tree is rebuilt
// each time the world has grown by an eighth, which keeps that branch short at a cost of a few
// rebuilds (a load's many pieces enter in one batch instead).
void PhysicsWorld::keepBroadphaseBalanced() {
  const std::size_t objects = std::size_t(world_->getNumCollisionObjects());
  if (++addedSinceRebalance_ * 8 < objects || objects < kLargeWorld) return;
  // Split top-down down to small groups: Bullet's default finishes groups of 128 bottom-up,
  // which costs more than the tree saves.
  broadphase_->rebalance(4);
  addedSinceRebalance_ = 0;
}

void PhysicsWorld::placeStandalone(Collider& collider, bool force) {
  if (!force && !collider.movedSincePlaced()) return;
  collider.rememberPlacement();
  GameObject& owner = collider.gameObject();
  glm::quat rotation = owner.rotation();
  glm::vec3 position = owner.position() + rotation * (collider.center * owner.lossyScale());
  collider.ownObject_->setWorldTransform(toBt(position, rotation));
  if (collider.ownObject_->getBroadphaseHandle()) {
    enterWaitingObjects();
    world_->updateSingleAabb(collider.ownObject_.get());
  }
}

void PhysicsWorld::updateBroadphaseFilter(RigidBody& body) {
  int group = 0, mask = 0;
  for (Collider* collider : body.colliders_) {
    group |= layerBit(collider->layer());
    mask |= int(layers_.collisionMaskOf(collider->layer()));
  }
  if (body.colliders_.empty()) {
    group = layerBit(body.gameObject().layer);
    mask = int(layers_.collisionMaskOf(body.gameObject().layer));
  }
  world_->addRigidBody(body.body_.get(), group, mask);
  keepBroadphaseBalanced();
}

void PhysicsWorld::applyPendingChanges() {
  if (dirtyBodies_.empty()) return;
  ++shapesVersion_;
  enterWaitingObjects();
  // Rebuild in registration order so that Bullet's object order is the same in every run.
  std::vector<RigidBody*> dirty;
  for (RigidBody* body : bodies_)
    if (std::find(dirtyBodies_.begin(), dirtyBodies_.end(), body) != dirtyBodies_.end()) dirty.push_back(body);
  dirtyBodies_.clear();
  for (RigidBody* body : dirty) {
    if (body->body_ && body->body_->getBroadphaseHandle()) world_->removeRigidBody(body->body_.get());
    body->buildBody();
    updateBroadphaseFilter(*body);
  }
}

// --- stepping -------------------------------------------------------------------------------

void PhysicsWorld::syncObjectsIntoWorld() {
  for (RigidBody* body : bodies_) {
    if (!body->body_) continue;
    if (body->body_->isKinematicObject() || body->objectMovedSinceLastWrite()) body->placeBodyAtObject();
    body->rememberPreStepVelocity();
  }
  if (!toPlace_.empty()) placeMovedStandalones();
}

void PhysicsWorld::placeAtNextStep(Collider& collider) {
  collider.waitingToBePlaced_ = true;
  toPlace_.push_back(&collider);
}

void PhysicsWorld::forgetPlacement(Collider& collider) {
  if (!collider.waitingToBePlaced_) return;
  collider.waitingToBePlaced_ = false;
  std::erase(toPlace_, &collider);
}

// In registration order, as a walk over every collider would meet them: Bullet then sees the
// same updates in the same order whatever order the objects were moved in.
void PhysicsWorld::placeMovedStandalones() {
  std::sort(toPlace_.begin(), toPlace_.end(), [](const Collider* a, const Collider* b) { return a->worldSlot_ < b->worldSlot_; });
  for (Collider* collider : toPlace_) {
    collider->waitingToBePlaced_ = false;
    placeStandalone(*collider, false);
  }
  toPlace_.clear();
}

void PhysicsWorld::syncWorldIntoObjects() {
  for (RigidBody* body : bodies_)
    if (body->body_ && !body->body_->isStaticOrKinematicObject() && body->body_->isActive()) body->writePoseToObject();
}

void PhysicsWorld::stepWorld(float dt) {
  enterWaitingObjects();
  applyPendingChanges();
  syncObjectsIntoWorld();
  // No sub-steps: one call is one step of exactly dt, which keeps runs repeatable.
  contacts_->beginStep();
  triggerAnswers_->beginStep(shapesVersion_);
  int steps = world_->stepSimulation(dt, 0, dt);
  if (steps != 1) log::errorf("physics: Bullet ran {} steps for one step of {} s", steps, dt);
  syncWorldIntoObjects();
  contacts_->collect(*dispatcher_);
  ++stepCount_;
  ++stepsSinceMade_;
}

void PhysicsWorld::dispatchContacts() { contacts_->dispatch(); }

void PhysicsWorld::nearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info) {
  auto* a = static_cast<btCollisionObject*>(pair.m_pProxy0->m_clientObject);
  auto* b = static_cast<btCollisionObject*>(pair.m_pProxy1->m_clientObject);
  if (g_current && (isTriggerObject(*a) || isTriggerObject(*b)) && dispatcher.needsCollision(a, b) &&
      g_current->triggerAnswers_->find(*a, *b, g_current->contacts_->overlapsOfStep())) {
    // A manifold left from before the pair could be answered this way would go on reporting.
    if (pair.m_algorithm) {
      pair.m_algorithm->~btCollisionAlgorithm();
      dispatcher.freeCollisionAlgorithm(pair.m_algorithm);
      pair.m_algorithm = nullptr;
    }
    return;
  }
  btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
}

void PhysicsWorld::expectRaysWithin(const glm::vec3& min, const glm::vec3& max, float roam) {
  // Made now, or the first ray would let the box go again.
  enterWaitingObjects();
  applyPendingChanges();
  // Covers the rounding between the caller's ends of a ray and the ones raycast() works out.
  const glm::vec3 pad(kRayRegionPad);
  holdRestingRegionAround(min - pad, max + pad, roam);
  broadphase_->holdRayRegion(toBt(min - pad), toBt(max + pad));
}

// Rays and sweeps keep one region between them: the camera's, round the car and reaching back
// to the lens, mostly holds the wheels' box too.
void PhysicsWorld::holdRestingRegionAround(const glm::vec3& min, const glm::vec3& max, float roam) {
  if (broadphase_->restingRegionCovers(toBt(min), toBt(max))) return;
  const glm::vec3 wider(std::max(roam, 0.0f));
  broadphase_->holdRestingRegion(toBt(min - wider), toBt(max + wider));
}

bool PhysicsWorld::raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, RaycastHit& hit,
                           LayerMask mask, const RigidBody* ignore, bool hitTriggers) {
  enterWaitingObjects();
  applyPendingChanges();
  float length = glm::length(direction);
  if (!(length > 0) || !(maxDistance > 0)) return false;
  btVector3 from = toBt(origin);
  btVector3 to = toBt(origin + direction * (maxDistance / length));
  const btCollisionObject* ignoreObject = ignore ? ignore->bulletBody() : nullptr;
  FilteredRay ray(from, to, mask, ignoreObject, hitTriggers);
  world_->rayTest(from, to, ray);
  if (!ray.hasHit() || !ray.hitCollider) return false;
  hit.point = toGlm(ray.m_hitPointWorld);
  hit.normal = glm::normalize(toGlm(ray.m_hitNormalWorld));
  hit.distance = ray.m_closestHitFraction * maxDistance;
  hit.collider = ray.hitCollider;
  hit.rigidBody = ray.hitCollider->attachedRigidBody();
  return true;
}

void PhysicsWorld::expectSweepsWithin(const glm::vec3& min, const glm::vec3& max, float roam) {
  // Made now, or the first sweep would let the region go again.
  enterWaitingObjects();
  applyPendingChanges();
  const glm::vec3 pad(kRayRegionPad);
  holdRestingRegionAround(min - pad, max + pad, roam);
}

bool PhysicsWorld::sphereCast(const glm::vec3& origin, float radius, const glm::vec3& direction, float maxDistance,
                              RaycastHit& hit, LayerMask mask, const RigidBody* ignore, bool hitTriggers) {
  enterWaitingObjects();
  applyPendingChanges();
  float length = glm::length(direction);
  if (!(length > 0) || !(maxDistance > 0) || !(radius > 0)) return false;
  btVector3 from = toBt(origin);
  btVector3 to = toBt(origin + direction * (maxDistance / length));
  const btCollisionObject* ignoreObject = ignore ? ignore->bulletBody() : nullptr;
  FilteredSweep sweep(from, to, mask, ignoreObject, hitTriggers);
  btSphereShape sphere{btScalar(radius)};
  btTransform start(btMatrix3x3::getIdentity(), from);  // the unturned basis, without making it from a quaternion
  btTransform end(btMatrix3x3::getIdentity(), to);
  btVector3 ballMin, ballMax;
  sphere.getAabb(btTransform::getIdentity(), ballMin, ballMax);
  BallSweep ball(sphere, start, end, sweep);
  broadphase_->sweepTest(from, to, ballMin, ballMax, ball);
  if (!sweep.hasHit() || !sweep.hitCollider) return false;
  hit.point = toGlm(sweep.m_hitPointWorld);
  glm::vec3 normal = toGlm(sweep.m_hitNormalWorld);
  hit.normal = glm::dot(normal, normal) > 0 ? glm::normalize(normal) : -direction / length;
  hit.distance = sweep.m_closestHitFraction * maxDistance;
  hit.collider = sweep.hitCollider;
  hit.rigidBody = sweep.hitCollider->attachedRigidBody();
  return true;
}

}  // namespace eng
