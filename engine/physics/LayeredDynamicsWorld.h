#pragma once
// Bullet's dynamics world with the project's layer collision matrix applied per collider.
// The broadphase only knows one filter per Bullet object, and a car's compound body can
// carry colliders on several layers (the drift assister box ahead of a car has its own), so
// contact points between colliders whose layers do not collide are dropped after the narrow
// phase, before the solver sees them.
//
// It also spares the step the motion prediction of bodies at rest: Bullet predicts every
// non-static body each step, asleep or not, and a track's props spend the whole race asleep.
#include "engine/core/Layers.h"

#include <btBulletDynamicsCommon.h>

#include <vector>

namespace eng {

class LayeredDynamicsWorld : public btDiscreteDynamicsWorld {
 public:
  LayeredDynamicsWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase,
                       btConstraintSolver* solver, btCollisionConfiguration* configuration,
                       const Layers& layers);
  void performDiscreteCollisionDetection() override;

 protected:
  void predictUnconstraintMotion(btScalar timeStep) override;

 private:
  // What a body's damping and prediction read and wrote the last time they ran on it at rest.
  // Both are functions of exactly these values (and of constants fixed when the body was
  // made), so while all of them are still the same to the bit, running them again would write
  // what is already there.
  struct RestingPrediction {
    const btRigidBody* body = nullptr;
    btTransform from, predicted;
    btVector3 linearVelocity, angularVelocity;
    btScalar linearDamping = 0, angularDamping = 0, timeStep = 0;
    bool repeats(const btRigidBody& body, btScalar timeStep) const;
    void remember(const btRigidBody& body, btScalar timeStep);
  };
  static void predictMotion(btRigidBody& body, btScalar timeStep, RestingPrediction& kept);

  void dropPointsOfNonCollidingLayers(btPersistentManifold& manifold);
  const Layers& layers_;
  std::vector<RestingPrediction> restingPredictions_;  // by place in the non-static body list
};

}  // namespace eng
