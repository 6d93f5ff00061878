#pragma once
// Which pairs of Bullet objects are worth a narrow-phase test: the layer matrix (coarsely, per
// object), never a trigger with static geometry (nothing would ever report it), never a
// trigger with the body it rides on.
#include <btBulletCollisionCommon.h>

namespace eng {

class BroadphaseFilter : public btOverlapFilterCallback {
 public:
  bool needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const override;
};

}  // namespace eng
