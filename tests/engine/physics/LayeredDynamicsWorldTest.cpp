// The game's dynamics world skips predicting bodies at rest whose prediction would repeat
// itself. Whatever happens to a body (falling asleep, being knocked awake, moved while asleep,
// given new damping), both worlds must hold the same bits at every step, or an exact replay of
// a race would drift apart from the one recorded.
#include "engine/physics/LayeredDynamicsWorld.h"

#include <btBulletDynamicsCommon.h>
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// A ground, a row of boxes that settle and sleep, and a ball that later rolls into them.
template <class World>
class Track {
 public:
  template <class... Extra>
  explicit Track(Extra&... extra) : world_(&dispatcher_, &broadphase_, &solver_, &configuration_, extra...) {
    world_.setGravity(btVector3(0, -9.81f, 0));
    ground_ = std::make_unique<btCollisionObject>();
    ground_->setCollisionShape(&plane_);
    world_.addCollisionObject(ground_.get());
    for (int i = 0; i < 4; ++i) add(box_, 2.0f, btVector3(btScalar(i) * 1.5f, 0.6f, 0), 0.05f);
    add(box_, 2.0f, btVector3(0, 1.8f, 0), 0.3f);  // stacked on the first
    ball_ = &add(sphere_, 20.0f, btVector3(-12, 0.5f, 0.2f), 0.0f);
  }
  ~Track() {
    for (auto& body : bodies_) world_.removeRigidBody(body.get());
    world_.removeCollisionObject(ground_.get());
  }
  World& world() { return world_; }
  std::vector<std::unique_ptr<btRigidBody>>& bodies() { return bodies_; }
  btRigidBody& ball() { return *ball_; }

 private:
  btRigidBody& add(btCollisionShape& shape, float mass, const btVector3& at, float damping) {
    btVector3 inertia;
    shape.calculateLocalInertia(mass, inertia);
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, &shape, inertia);
    info.m_startWorldTransform.setOrigin(at);
    info.m_linearDamping = damping;
    info.m_angularDamping = damping;
    bodies_.push_back(std::make_unique<btRigidBody>(info));
    world_.addRigidBody(bodies_.back().get());
    return *bodies_.back();
  }

  btDefaultCollisionConfiguration configuration_;
  btCollisionDispatcher dispatcher_{&configuration_};
  btDbvtBroadphase broadphase_;
  btSequentialImpulseConstraintSolver solver_;
  World world_;
  btStaticPlaneShape plane_{btVector3(0, 1, 0), 0};
  btBoxShape box_{btVector3(0.5f, 0.5f, 0.5f)};
  btSphereShape sphere_{0.5f};
  std::unique_ptr<btCollisionObject> ground_;
  std::vector<std::unique_ptr<btRigidBody>> bodies_;
  btRigidBody* ball_ = nullptr;
};

bool sameBits(const btVector3& a, const btVector3& b) { return std::memcmp(a.m_floats, b.m_floats, 3 * sizeof(btScalar)) == 0; }
bool sameBits(const btTransform& a, const btTransform& b) {
  return sameBits(a.getOrigin(), b.getOrigin()) && sameBits(a.getBasis()[0], b.getBasis()[0]) &&
         sameBits(a.getBasis()[1], b.getBasis()[1]) && sameBits(a.getBasis()[2], b.getBasis()[2]);
}

std::string differenceBetween(const btRigidBody& game, const btRigidBody& plain) {
  if (!sameBits(game.getWorldTransform(), plain.getWorldTransform())) return "place";
  if (!sameBits(game.getInterpolationWorldTransform(), plain.getInterpolationWorldTransform())) return "predicted place";
  if (!sameBits(game.getLinearVelocity(), plain.getLinearVelocity())) return "velocity";
  if (!sameBits(game.getAngularVelocity(), plain.getAngularVelocity())) return "spin";
  if (game.getActivationState() != plain.getActivationState()) return "activation";
  return {};
}

TEST(LayeredDynamicsWorldTest, BodiesAtRestStepAsBulletStepsThemToTheBit) {
  eng::Layers layers;
  Track<eng::LayeredDynamicsWorld> game(layers);
  Track<btDiscreteDynamicsWorld> plain;
  // What happens at a step, done to both worlds alike.
  auto onBoth = [&](const std::function<void(btDiscreteDynamicsWorld&, std::vector<std::unique_ptr<btRigidBody>>&)>& change) {
    change(game.world(), game.bodies());
    change(plain.world(), plain.bodies());
  };
  int asleepAtOnce = 0;
  for (int step = 0; step < 900; ++step) {
    if (step == 300)  // everything has settled and slept: the ball rolls into the row
      onBoth([](auto&, auto& bodies) {
        bodies.back()->activate();
        bodies.back()->setLinearVelocity(btVector3(9, 0, 0));
      });
    if (step == 700)  // a sleeping box moved by hand, without waking it
      onBoth([](auto&, auto& bodies) { bodies[3]->getWorldTransform().getOrigin() += btVector3(0, 0, 2); });
    if (step == 760)  // and given new damping while it sleeps
      onBoth([](auto&, auto& bodies) { bodies[3]->setDamping(0.5f, 0.5f); });
    game.world().stepSimulation(1.0f / 50, 0, 1.0f / 50);
    plain.world().stepSimulation(1.0f / 50, 0, 1.0f / 50);
    int asleep = 0;
    for (size_t i = 0; i < game.bodies().size(); ++i) {
      ASSERT_EQ(differenceBetween(*game.bodies()[i], *plain.bodies()[i]), "") << "body " << i << " at step " << step;
      asleep += game.bodies()[i]->getActivationState() == ISLAND_SLEEPING;
    }
    asleepAtOnce = std::max(asleepAtOnce, asleep);
  }
  // The case the skipping is for did arise: every body asleep at once, and later knocked.
  EXPECT_EQ(asleepAtOnce, int(game.bodies().size()));
  EXPECT_GT(game.ball().getWorldTransform().getOrigin().x(), -10.0f);
}

}  // namespace
