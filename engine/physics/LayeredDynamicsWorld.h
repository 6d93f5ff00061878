#pragma once
// Bullet's dynamics world with the project's layer collision matrix applied per collider.
// The broadphase only knows one filter per Bullet object, and a car's compound body can
// carry colliders on several layers (the drift assister box ahead of a car has its own), so
// contact points between colliders whose layers do not collide are dropped after the narrow
// phase, before the solver sees them.
#include "engine/core/Layers.h"

#include <btBulletDynamicsCommon.h>

namespace eng {

class LayeredDynamicsWorld : public btDiscreteDynamicsWorld {
 public:
  LayeredDynamicsWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase,
                       btConstraintSolver* solver, btCollisionConfiguration* configuration,
                       const Layers& layers);
  void performDiscreteCollisionDetection() override;

 private:
  void dropPointsOfNonCollidingLayers(btPersistentManifold& manifold);
  const Layers& layers_;
};

}  // namespace eng
