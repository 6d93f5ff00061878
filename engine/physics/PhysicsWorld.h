#pragma once
// The Bullet world of the running game. The engine calls stepWorld once per fixed 0.02 s
// step: object poses that code changed are pushed into the simulation, the world advances by
// exactly one step, bodies write their poses back to their objects, and touches are
// collected. dispatchContacts then tells components about them, on the main thread, in the
// order ContactReporter documents. Components find the world through current(); create one
// PhysicsWorld per Engine, before the first scene loads.
#include "engine/core/EngineSystem.h"
#include "engine/core/Layers.h"
#include "engine/physics/RaycastHit.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <future>
#include <memory>
#include <vector>

class btCollisionObject;
class btDefaultCollisionConfiguration;
class btCollisionDispatcher;
class btSequentialImpulseConstraintSolver;
class btDiscreteDynamicsWorld;
struct btBroadphasePair;
struct btDispatcherInfo;

namespace eng {

class Collider;
class ContactReporter;
class Engine;
class LayeredDynamicsWorld;
class RayRegionBroadphase;
class RigidBody;
class TriggerOverlapCache;

class PhysicsWorld : public EngineSystem {
 public:
  // Everything but "Ignore Raycast", as scene code expects of a plain ray cast.
  static constexpr LayerMask kDefaultRaycastLayers = ~(LayerMask(1) << 2);
  static constexpr LayerMask kAllLayers = ~LayerMask(0);

  explicit PhysicsWorld(Engine& engine);
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  // The world of the running engine, null when there is none.
  static PhysicsWorld* current();

  void stepWorld(float dt) override;
  void dispatchContacts() override;
  void sceneCleared() override;
  void sceneLoaded() override;

  // The nearest hit along a ray of at most maxDistance, on colliders whose layer is in mask.
  // Triggers are skipped unless asked for; `ignore` skips one body (a car's own wheels look
  // past its body this way).
  bool raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, RaycastHit& hit,
               LayerMask mask = kDefaultRaycastLayers, const RigidBody* ignore = nullptr,
               bool hitTriggers = false);
  // The box that the next few short rays will lie in (a car's wheels this step): what may lie
  // in it is looked up once, and raycast() then tests only that for a ray inside the box, with
  // the same hits. Anything that changes the world lets the box go. What rests there is taken
  // from what was looked up round an earlier box where that holds this one, or else looked up
  // in this box and `roam` metres round it, for the boxes of the next steps.
  void expectRaysWithin(const glm::vec3& min, const glm::vec3& max, float roam);
  // The box that the next sweeps will lie in (a camera's balls between the car and the lens).
  // What rests in it and `roam` metres round it is looked up once; sweeps inside that then test
  // only what was found there and what moves, with the same hits, until a later box reaches
  // out of it or the resting geometry changes. A box inside the held one keeps it; rays and
  // sweeps share it.
  void expectSweepsWithin(const glm::vec3& min, const glm::vec3& max, float roam);
  // The first hit of a sphere of `radius` swept from origin along direction for at most
  // maxDistance, with the ray cast's filters; hit.distance is how far its centre got. Start
  // it clear of everything: whether what it starts inside of counts is left to Bullet.
  bool sphereCast(const glm::vec3& origin, float radius, const glm::vec3& direction, float maxDistance,
                  RaycastHit& hit, LayerMask mask = kDefaultRaycastLayers, const RigidBody* ignore = nullptr,
                  bool hitTriggers = false);

  // The version of Bullet the game runs on (e.g. 324), which decides how bodies move.
  static int bulletVersion();
  glm::vec3 gravity() const;
  void setGravity(const glm::vec3& gravity);
  const Layers& layers() const { return layers_; }
  std::size_t stepCount() const { return stepCount_; }
  // Whether the world has not stepped since it was made (at start or as a scene emptied it):
  // a run begun now simulates as one begun in a new process does.
  bool fresh() const { return stepsSinceMade_ == 0; }

  // Component internals.
  void addBody(RigidBody& body);
  void removeBody(RigidBody& body);
  void addCollider(Collider& collider);
  void removeCollider(Collider& collider);
  void colliderChanged(Collider& collider);
  // A standalone collider whose object moved, placed at the start of the next step.
  void placeAtNextStep(Collider& collider);
  void bodyChanged(RigidBody& body);
  // Which collider a Bullet object (and child shape index of a compound) stands for.
  static Collider* colliderOf(const btCollisionObject* object, int childIndex);
  static RigidBody* bodyOf(const btCollisionObject* object);
  btDiscreteDynamicsWorld& bullet();

 private:
  // Bullet's per-pair collision, except that trigger pairs with an exact overlap test skip it.
  static void nearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info);
  void applyPendingChanges();
  void attach(Collider& collider);
  void detach(Collider& collider);
  void reattachCollidersUnder(RigidBody& body);
  void placeStandalone(Collider& collider, bool force);
  void syncObjectsIntoWorld();
  void placeMovedStandalones();
  void forgetPlacement(Collider& collider);
  void syncWorldIntoObjects();
  void addStandaloneObject(Collider& collider);
  void enterWaitingObjects();
  struct Waiting;
  void enterOneByOne(const std::vector<Waiting>& waiting);
  void enterInOneBatch(const std::vector<Waiting>& waiting);
  void enterBullet(const Waiting& waiting);
  bool isWaiting(const Collider& collider) const;
  void updateBroadphaseFilter(RigidBody& body);
  void closeColliderHoles();
  void keepBroadphaseBalanced();
  void holdRestingRegionAround(const glm::vec3& min, const glm::vec3& max, float roam);
  struct BulletParts;
  static std::unique_ptr<BulletParts> makeBulletParts(const Layers& layers);
  std::unique_ptr<BulletParts> install(std::unique_ptr<BulletParts> parts);
  void prepareSpare(std::unique_ptr<BulletParts> retired);
  bool empty() const;

  Engine& engine_;
  const Layers& layers_;
  std::unique_ptr<btDefaultCollisionConfiguration> configuration_;
  std::unique_ptr<btCollisionDispatcher> dispatcher_;
  std::unique_ptr<RayRegionBroadphase> broadphase_;
  std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
  std::unique_ptr<LayeredDynamicsWorld> world_;
  std::unique_ptr<ContactReporter> contacts_;
  std::unique_ptr<TriggerOverlapCache> triggerAnswers_;
  // Changes whenever a collider or body is made, rebuilt or removed, or the world replaced:
  // trigger answers kept from an older version no longer hold.
  std::uint64_t shapesVersion_ = 0;
  // Registration order, which fixes every iteration order and so the simulation's.
  std::vector<RigidBody*> bodies_;
  std::vector<Collider*> colliders_;  // null where one was removed
  std::size_t colliderHoles_ = 0;
  // Static geometry and triggers made since Bullet was last asked anything, in the order made
  // (null where one went again). Every other Bullet call lets them in first, so Bullet sees
  // the same calls in the same order as if each had entered at once; a load's pieces can then
  // enter together.
  struct Waiting {
    Collider* collider;
    // What entering needs, kept here: a load's pieces enter long after they were made, and
    // reading them again from each collider costs a cache miss apiece in a large world.
    btCollisionObject* object;
    int group, mask;  // its layer's, as they were when it was made
    bool isStatic;
  };
  std::vector<Waiting> waiting_;
  std::size_t addedSinceRebalance_ = 0;  // Bullet objects
  std::vector<RigidBody*> dirtyBodies_;
  std::vector<Collider*> toPlace_;  // standalone colliders whose objects moved since the last step
  std::size_t stepCount_ = 0;
  std::size_t stepsSinceMade_ = 0;
  // The next new Bullet world, made on a worker thread (which also frees the one it replaces):
  // making one costs a scene switch a few hundred microseconds of pool set-up otherwise.
  std::future<std::unique_ptr<BulletParts>> spare_;
};

}  // namespace eng
