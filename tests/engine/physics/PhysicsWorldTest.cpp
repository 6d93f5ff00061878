// The physics world seen from scene code: bodies settle and sleep, code can move them, layers
// keep bodies apart, and touches reach the components on both sides.
#include "PhysicsFixture.h"

#include "engine/core/Collision.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PlaneCollider.h"
#include "engine/physics/RayRegionBroadphase.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace physics_test {
namespace {

// Writes down every touch its object hears about.
struct ContactLog : eng::Component {
  std::vector<std::string> events;
  std::vector<eng::Collision> collisions;
  void onTriggerEnter(eng::Collider& other) override { events.push_back("enter " + other.gameObject().name); }
  void onTriggerExit(eng::Collider& other) override { events.push_back("exit " + other.gameObject().name); }
  void onCollision(const eng::Collision& c) override {
    events.push_back("hit " + c.gameObject->name);
    collisions.push_back(c);
  }
};

using PhysicsWorldTest = PhysicsFixture;

eng::RigidBody& addBall(eng::GameObject& o, float mass = 1.0f) {
  o.addComponent<eng::SphereCollider>().radius = 0.5f;
  auto& body = o.addComponent<eng::RigidBody>();
  body.mass = mass;
  return body;
}

TEST_F(PhysicsWorldTest, BallDroppedOnGroundSettlesOnItAndFallsAsleep) {
  object("Ground").addComponent<eng::PlaneCollider>();
  eng::GameObject& ball = object("Ball", {0, 3, 0});
  eng::RigidBody& body = addBall(ball);
  simulate(6.0f);
  EXPECT_NEAR(ball.position().y, 0.5f, 0.02f);
  EXPECT_NEAR(ball.position().x, 0.0f, 1e-3f);
  EXPECT_LT(glm::length(body.velocity()), 0.05f);
  EXPECT_TRUE(body.isSleeping());
}

TEST_F(PhysicsWorldTest, MovingABodysObjectFromCodeTeleportsTheBody) {
  object("Ground").addComponent<eng::PlaneCollider>();
  eng::GameObject& ball = object("Ball", {0, 0.5f, 0});
  addBall(ball);
  simulate(0.2f);
  ball.setPosition({10, 2, 0});
  simulate(0.02f);
  EXPECT_NEAR(ball.position().x, 10.0f, 1e-3f);
  EXPECT_LT(ball.position().y, 2.0f);  // and it falls from there
  EXPECT_GT(ball.position().y, 1.9f);
}

TEST_F(PhysicsWorldTest, BodiesOnLayersThatDoNotCollidePassThroughEachOther) {
  engine_->layers().setName(8, "Ghosts");
  engine_->layers().setCollides(8, 0, false);
  eng::GameObject& floor = object("Floor");
  floor.addComponent<eng::BoxCollider>().size = {10, 1, 10};
  eng::GameObject& ghost = object("Ghost", {0, 3, 0});
  ghost.layer = 8;
  addBall(ghost);
  eng::GameObject& solid = object("Solid", {3, 3, 0});
  addBall(solid);
  simulate(1.5f);
  EXPECT_LT(ghost.position().y, -2.0f);
  EXPECT_NEAR(solid.position().y, 1.0f, 0.05f);
}

TEST_F(PhysicsWorldTest, ATriggerReportsEnterAndExitToBothSidesOncePerPair) {
  eng::GameObject& zone = object("Zone", {0, 0, 0});
  zone.addComponent<eng::BoxCollider>().isTrigger = true;
  auto& zoneLog = zone.addComponent<ContactLog>();
  // A body sliding through the zone without gravity, its collider on a child object.
  eng::GameObject& car = object("Car", {-3, 0, 0});
  auto& body = car.addComponent<eng::RigidBody>();
  body.useGravity = false;
  eng::GameObject& shell = object("Shell", {0, 0, 0}, &car);
  shell.addComponent<eng::BoxCollider>().size = {0.5f, 0.5f, 0.5f};
  auto& carLog = car.addComponent<ContactLog>();
  auto& shellLog = shell.addComponent<ContactLog>();
  bringToLife();
  body.setVelocity({5, 0, 0});
  simulate(2.0f);
  EXPECT_EQ(zoneLog.events, (std::vector<std::string>{"enter Shell", "exit Shell"}));
  EXPECT_EQ(carLog.events, (std::vector<std::string>{"enter Zone", "exit Zone"}));
  EXPECT_EQ(shellLog.events, carLog.events);
  EXPECT_NEAR(glm::length(body.velocity()), 5.0f, 1e-3f);  // a trigger never pushes
}

// Pairs that begin or end in the same step are told in the order of their colliders, whatever
// order the world found them in; a pair one handler takes away is not told afterwards.
TEST_F(PhysicsWorldTest, PairsOfOneStepAreToldInColliderOrderAndAPairTakenAwayIsNotTold) {
  // Tells the zone's log, and at "enter C" switches off the collider of A.
  struct SwitchOff : eng::Component {
    eng::Collider* victim = nullptr;
    void onTriggerEnter(eng::Collider& other) override {
      if (other.gameObject().name == "C" && victim) victim->setEnabled(false);
    }
  };
  for (bool takeAway : {false, true}) {
    SCOPED_TRACE(takeAway ? "A taken away" : "all told");
    eng::GameObject& zone = object("Zone");
    zone.addComponent<eng::BoxCollider>().size = {10, 10, 10};
    zone.getComponent<eng::BoxCollider>()->isTrigger = true;
    auto& zoneLog = zone.addComponent<ContactLog>();
    auto& switchOff = zone.addComponent<SwitchOff>();
    std::vector<eng::GameObject*> balls;
    // Made in the order C, A, B, and placed in another.
    for (auto [name, x] : {std::pair{"C", 2.0f}, std::pair{"A", -2.0f}, std::pair{"B", 0.0f}}) {
      eng::GameObject& ball = object(name, {x, 0, 0});
      addBall(ball).useGravity = false;
      balls.push_back(&ball);
    }
    switchOff.victim = takeAway ? balls[1]->getComponent<eng::SphereCollider>() : nullptr;
    bringToLife();
    simulate(0.04f);
    for (eng::GameObject* ball : balls) ball->setPosition(ball->position() + glm::vec3(0, 50, 0));
    simulate(0.04f);
    const std::vector<std::string> expected =
        takeAway ? std::vector<std::string>{"enter C", "enter B", "exit C", "exit B"}
                 : std::vector<std::string>{"enter C", "enter A", "enter B", "exit C", "exit A", "exit B"};
    EXPECT_EQ(zoneLog.events, expected);
    scene().destroy(zone);
    for (eng::GameObject* ball : balls) scene().destroy(*ball);
    simulate(0.02f);
  }
}

// A body resting in a zone stays reported inside while nothing moves, and the answer follows a
// change of the zone's collider in place (which drops it out of its pairs without an exit) or a
// move of the zone, with the body asleep and its pose never changing.
TEST_F(PhysicsWorldTest, ATriggerPairThatStopsMovingStillAnswersForChangesOfShapeAndPlace) {
  eng::GameObject& zone = object("Zone", {0, 0, 0});
  auto& zoneBox = zone.addComponent<eng::BoxCollider>();
  zoneBox.size = {2, 2, 2};
  zoneBox.isTrigger = true;
  auto& zoneLog = zone.addComponent<ContactLog>();
  eng::GameObject& crate = object("Crate", {0.9f, 0, 0});
  crate.addComponent<eng::BoxCollider>();
  crate.addComponent<eng::RigidBody>().useGravity = false;
  simulate(3.0f);
  EXPECT_EQ(zoneLog.events, (std::vector<std::string>{"enter Crate"}));
  EXPECT_TRUE(crate.getComponent<eng::RigidBody>()->isSleeping());

  zoneBox.size = {0.6f, 2, 2};  // now ending 0.1 m short of the crate
  zoneBox.markChanged();
  simulate(0.1f);
  EXPECT_EQ(zoneLog.events, (std::vector<std::string>{"enter Crate"})) << "outside now, so not entering again";
  zone.setLocalPosition({0.9f, 0, 0});  // over it again
  simulate(0.1f);
  EXPECT_EQ(zoneLog.events, (std::vector<std::string>{"enter Crate", "enter Crate"}));
}

// Code moves static geometry and a body carries a trigger: both are found where they are now.
TEST_F(PhysicsWorldTest, StaticGeometryAndTriggersRidingOnBodiesFollowTheirObjects) {
  eng::GameObject& gate = object("Gate", {0, 0, 0});
  gate.addComponent<eng::BoxCollider>().size = {1, 4, 1};
  auto& gateLog = gate.addComponent<ContactLog>();
  eng::GameObject& car = object("Car", {0, 0, -6});
  auto& body = car.addComponent<eng::RigidBody>();
  body.useGravity = false;
  eng::GameObject& sensor = object("Sensor", {3, 0, 0}, &car);  // 3 m to the car's right
  sensor.addComponent<eng::BoxCollider>().isTrigger = true;
  simulate(0.02f);

  gate.setLocalPosition({3, 0, 0});  // into the sensor's path
  simulate(0.02f);
  eng::RaycastHit hit;
  ASSERT_TRUE(world().raycast({3, 10, 0}, {0, -1, 0}, 20.0f, hit));
  EXPECT_EQ(hit.collider->gameObject().name, "Gate");

  body.setVelocity({0, 0, 4});
  simulate(3.0f);
  EXPECT_EQ(gateLog.events, (std::vector<std::string>{"enter Sensor", "exit Sensor"}));
}

// A step re-places only static geometry whose objects changed, so each way an object can move
// (through an ancestor, by reparenting, while its collider was off) must reach the collider.
TEST_F(PhysicsWorldTest, StaticGeometryFollowsEveryWayItsObjectCanMove) {
  struct Lane {
    eng::GameObject *root, *holder, *box, *mount;
    eng::BoxCollider* collider;
  };
  struct Case {
    const char* what;
    std::function<void(Lane&)> act;
    float x;  // where the box then stands
  };
  const std::vector<Case> cases = {
      {"its grandparent moved", [](Lane& l) { l.root->setPosition(l.root->position() + glm::vec3(10, 0, 0)); }, 15},
      {"its parent turned", [](Lane& l) { l.holder->setLocalRotation(glm::angleAxis(glm::pi<float>(), glm::vec3(0, 1, 0))); }, -5},
      {"its parent scaled", [](Lane& l) { l.holder->setLocalScale({2, 1, 1}); }, 10},
      {"it was put under another object", [](Lane& l) { l.box->setParent(l.mount, false); }, 25},
      {"its parent was put under another object, which then moved",
       [this](Lane& l) {
         l.holder->setParent(l.mount, false);
         simulate(0.02f);
         l.mount->setPosition(l.mount->position() + glm::vec3(10, 0, 0));
       },
       35},
      {"it moved while its collider was off",
       [this](Lane& l) {
         l.collider->setEnabled(false);
         simulate(0.02f);
         l.root->setPosition(l.root->position() + glm::vec3(10, 0, 0));
         simulate(0.02f);
         l.collider->setEnabled(true);
       },
       15},
      {"it moved while its object was inactive",
       [this](Lane& l) {
         l.box->setActive(false);
         simulate(0.02f);
         l.holder->setLocalPosition({10, 0, 0});
         simulate(0.02f);
         l.box->setActive(true);
       },
       15},
  };
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(c.what);
    const float z = 10.0f * float(i);
    Lane lane;
    lane.root = &object("Root", {0, 0, z});
    lane.holder = &object("Holder", {0, 0, 0}, lane.root);
    lane.box = &object("Box", {5, 0, 0}, lane.holder);
    lane.collider = &lane.box->addComponent<eng::BoxCollider>();
    lane.mount = &object("Mount", {20, 0, z});
    simulate(0.04f);
    c.act(lane);
    simulate(0.02f);
    eng::RaycastHit hit;
    ASSERT_TRUE(world().raycast({c.x, 10, z}, {0, -1, 0}, 20.0f, hit));
    EXPECT_EQ(hit.collider, lane.collider);
    EXPECT_FALSE(world().raycast({5, 10, z}, {0, -1, 0}, 20.0f, hit)) << "still found where it was";
  }
}

TEST_F(PhysicsWorldTest, ACollisionReachesBothSidesOnceWithTheImpactAsItWas) {
  engine_->layers().setName(9, "Walls");
  eng::GameObject& wall = object("Wall", {0, 1, 0});
  wall.layer = 9;
  wall.addComponent<eng::BoxCollider>().size = {1, 2, 4};
  auto& wallLog = wall.addComponent<ContactLog>();
  eng::GameObject& ball = object("Ball", {-4, 1, 0});
  auto& body = addBall(ball, 10.0f);
  body.useGravity = false;
  auto& ballLog = ball.addComponent<ContactLog>();
  bringToLife();
  body.setVelocity({8, 0, 0});
  simulate(1.5f);

  ASSERT_EQ(ballLog.events, (std::vector<std::string>{"hit Wall"}));
  ASSERT_EQ(wallLog.events, (std::vector<std::string>{"hit Ball"}));
  const eng::Collision& seenByBall = ballLog.collisions[0];
  EXPECT_EQ(seenByBall.layer, 9);
  EXPECT_EQ(seenByBall.rigidBody, nullptr);
  // The wall stands still: relative to the ball it comes at 8 m/s.
  EXPECT_NEAR(seenByBall.relativeVelocity.x, -8.0f, 0.2f);
  ASSERT_FALSE(seenByBall.contacts.empty());
  EXPECT_NEAR(seenByBall.contacts[0].normal.x, -1.0f, 0.05f);  // out of the wall, into the ball
  EXPECT_LT(seenByBall.impulse.x, -1.0f);                      // the wall pushed the ball back
  const eng::Collision& seenByWall = wallLog.collisions[0];
  EXPECT_EQ(seenByWall.rigidBody, &body);
  EXPECT_NEAR(seenByWall.relativeVelocity.x, 8.0f, 0.2f);
  EXPECT_NEAR(seenByWall.contacts[0].normal.x, 1.0f, 0.05f);
}

TEST_F(PhysicsWorldTest, RayCastsKeepToTheirLayersAndSkipTriggersUnlessAsked) {
  engine_->layers().setName(10, "Roof");
  object("Ground").addComponent<eng::PlaneCollider>();
  eng::GameObject& roof = object("Roof", {0, 3, 0});
  roof.layer = 10;
  roof.addComponent<eng::BoxCollider>().size = {2, 0.2f, 2};
  eng::GameObject& zone = object("Zone", {0, 6, 0});
  zone.addComponent<eng::BoxCollider>().isTrigger = true;
  simulate(0.02f);

  struct Case {
    const char* what;
    eng::LayerMask mask;
    bool hitTriggers;
    const char* expectedObject;
    float expectedHeight;
  };
  const eng::LayerMask everything = eng::PhysicsWorld::kAllLayers;
  const eng::LayerMask noRoof = everything & ~(eng::LayerMask(1) << 10);
  const Case cases[] = {
      {"every layer", everything, false, "Roof", 3.1f},
      {"roof layer left out", noRoof, false, "Ground", 0.0f},
      {"triggers asked for", everything, true, "Zone", 6.5f},
  };
  for (const Case& c : cases) {
    eng::RaycastHit hit;
    ASSERT_TRUE(world().raycast({0, 10, 0}, {0, -1, 0}, 20.0f, hit, c.mask, nullptr, c.hitTriggers)) << c.what;
    EXPECT_EQ(hit.collider->gameObject().name, c.expectedObject) << c.what;
    EXPECT_NEAR(hit.point.y, c.expectedHeight, 1e-3f) << c.what;
    EXPECT_NEAR(hit.distance, 10.0f - c.expectedHeight, 1e-3f) << c.what;
    EXPECT_NEAR(hit.normal.y, 1.0f, 1e-4f) << c.what;
  }
  eng::RaycastHit miss;
  EXPECT_FALSE(world().raycast({0, 10, 0}, {0, 1, 0}, 20.0f, miss));
}

TEST_F(PhysicsWorldTest, PlaneGroundKeepsRayHeightsExactFarFromTheOrigin) {
  object("Ground").addComponent<eng::PlaneCollider>();
  simulate(0.02f);
  for (float x : {0.0f, 200.0f, 500.0f, 1500.0f, 5000.0f}) {
    eng::RaycastHit hit;
    ASSERT_TRUE(world().raycast({x, 1, -x}, {0, -1, 0}, 2.0f, hit)) << x;
    EXPECT_NEAR(hit.point.y, 0.0f, 1e-3f) << x;
  }
}

TEST_F(PhysicsWorldTest, ARayCastCanLookPastOneBody) {
  object("Ground").addComponent<eng::PlaneCollider>();
  eng::GameObject& crate = object("Crate", {0, 1, 0});
  crate.addComponent<eng::BoxCollider>();
  auto& body = crate.addComponent<eng::RigidBody>();
  simulate(0.02f);
  eng::RaycastHit hit;
  ASSERT_TRUE(world().raycast({0, 5, 0}, {0, -1, 0}, 10.0f, hit));
  EXPECT_EQ(hit.rigidBody, &body);
  ASSERT_TRUE(world().raycast({0, 5, 0}, {0, -1, 0}, 10.0f, hit, eng::PhysicsWorld::kDefaultRaycastLayers, &body));
  EXPECT_EQ(hit.collider->gameObject().name, "Ground");
}

// A car's wheel rays, cast inside the box it expects them in, hit what they hit without it:
// on stacked pieces (a resting crate exactly inside a moving one and a slab on the ground) the
// first piece met wins, so the order counts as well as the pieces; past the car's own body,
// over a trigger. The box lasts until the world steps; what rests round it outlasts the steps,
// until a resting piece is moved into the rays' way.
TEST_F(PhysicsWorldTest, RaysInsideAnExpectedBoxHitWhatTheyWouldWithoutIt) {
  object("Ground").addComponent<eng::PlaneCollider>();
  object("Slab", {0, 0.05f, 0}).addComponent<eng::BoxCollider>().size = {6, 0.1f, 6};
  eng::GameObject* crate = nullptr;
  for (const char* name : {"Crate", "Lift"}) {
    eng::GameObject& box = object(name, {1.5f, 0.5f, 0});
    box.addComponent<eng::BoxCollider>();
    if (name[0] == 'L') box.addComponent<eng::RigidBody>().isKinematic = true;
    else crate = &box;
  }
  object("Zone", {0, 1, 0}).addComponent<eng::BoxCollider>().isTrigger = true;
  eng::GameObject& car = object("Car", {0, 1.2f, 0});
  car.addComponent<eng::BoxCollider>().size = {2, 0.6f, 4};
  eng::RigidBody& body = car.addComponent<eng::RigidBody>();
  body.useGravity = false;
  simulate(0.1f);

  struct Ray {
    glm::vec3 origin, direction;
  };
  std::vector<Ray> rays;
  for (float x : {-1.5f, 0.0f, 1.4f, 1.5f, 1.6f})
    for (float z : {-1.5f, 0.0f, 1.5f}) rays.push_back({{x, 1.5f, z}, {0, -1, 0}});
  rays.push_back({{-1, 1.5f, -1}, {0.3f, -1, 0.2f}});
  auto castAll = [&] {
    std::vector<std::string> seen;
    for (const Ray& ray : rays) {
      eng::RaycastHit hit;
      if (!world().raycast(ray.origin, ray.direction, 1.5f, hit, eng::PhysicsWorld::kDefaultRaycastLayers, &body)) {
        seen.push_back("nothing");
        continue;
      }
      char figures[96];
      std::snprintf(figures, sizeof figures, " %a %a %a | %a %a %a | %a", hit.point.x, hit.point.y, hit.point.z,
                    hit.normal.x, hit.normal.y, hit.normal.z, hit.distance);
      seen.push_back(hit.collider->gameObject().name + figures);
    }
    return seen;
  };
  const std::vector<std::string> alone = castAll();
  world().expectRaysWithin({-2, -0.1f, -2}, {2, 1.5f, 2}, 5.0f);
  EXPECT_EQ(castAll(), alone);
  auto& broadphase = static_cast<eng::RayRegionBroadphase&>(*world().bullet().getBroadphase());
  EXPECT_TRUE(broadphase.regionCovers(btVector3(0, 1.5f, 0), btVector3(0, 0, 0))) << "the rays must not let it go";
  EXPECT_EQ(std::count_if(alone.begin(), alone.end(), [](const std::string& s) { return s.rfind("Lift", 0) == 0; }), 3)
      << "rays must land on the stacked pair";
  simulate(0.02f);
  EXPECT_FALSE(broadphase.regionCovers(btVector3(0, 1.5f, 0), btVector3(0, 0, 0)));

  int restingHeldFromBefore = 0;
  std::vector<std::string> last;
  for (int step = 0; step < 20; ++step) {
    if (step == 12) crate->setPosition({-1.5f, 0.5f, 0});
    last = castAll();
    if (broadphase.restingRegionCovers(btVector3(-2, -0.1f, -2), btVector3(2, 1.5f, 2))) ++restingHeldFromBefore;
    world().expectRaysWithin({-2, -0.1f, -2}, {2, 1.5f, 2}, 5.0f);
    EXPECT_EQ(castAll(), last) << "step " << step;
    simulate(0.02f);
  }
  EXPECT_GE(restingHeldFromBefore, 10);
  EXPECT_EQ(std::count_if(last.begin(), last.end(), [](const std::string& s) { return s.rfind("Crate", 0) == 0; }), 1)
      << "a ray must meet the crate where it was moved to";
}

// A ball swept sideways at 1 m height towards a wall 10 m off, past a trigger and a crate on
// a body, with the ray cast's filters.
TEST_F(PhysicsWorldTest, ASphereCastStopsItsCentreARadiusShortOfWhatItMeets) {
  engine_->layers().setName(10, "Wall");
  object("Ground").addComponent<eng::PlaneCollider>();
  eng::GameObject& wall = object("Wall", {10.5f, 2, 0});
  wall.layer = 10;
  wall.addComponent<eng::BoxCollider>().size = {1, 4, 4};
  object("Zone", {3, 1, 0}).addComponent<eng::BoxCollider>().isTrigger = true;
  eng::GameObject& crate = object("Crate", {6, 1, 0});
  crate.addComponent<eng::BoxCollider>();
  auto& body = crate.addComponent<eng::RigidBody>();
  body.useGravity = false;
  simulate(0.02f);

  const eng::LayerMask everything = eng::PhysicsWorld::kAllLayers;
  const eng::LayerMask noWall = everything & ~(eng::LayerMask(1) << 10);
  struct Case {
    const char* what;
    float radius;
    eng::LayerMask mask;
    const eng::RigidBody* ignore;
    bool hitTriggers;
    const char* expectedObject;  // null: nothing met
    float expectedDistance;
  } cases[] = {
      {"the crate first", 0.5f, everything, nullptr, false, "Crate", 5.0f},
      {"past the crate to the wall", 0.5f, everything, &body, false, "Wall", 9.5f},
      {"a wider ball stops sooner", 0.8f, everything, &body, false, "Wall", 9.2f},
      {"the trigger asked for", 0.5f, everything, nullptr, true, "Zone", 2.0f},
      {"the wall's layer left out", 0.5f, noWall, &body, false, nullptr, 0},
  };
  for (const Case& c : cases) {
    eng::RaycastHit hit;
    bool met = world().sphereCast({0, 1, 0}, c.radius, {2, 0, 0}, 20.0f, hit, c.mask, c.ignore, c.hitTriggers);
    ASSERT_EQ(met, c.expectedObject != nullptr) << c.what;
    if (!met) continue;
    EXPECT_EQ(hit.collider->gameObject().name, c.expectedObject) << c.what;
    EXPECT_NEAR(hit.distance, c.expectedDistance, 0.02f) << c.what;
    EXPECT_NEAR(hit.normal.x, -1.0f, 1e-3f) << c.what;
  }
  // A ball grazing the ground at the start does not stop there.
  eng::RaycastHit hit;
  ASSERT_TRUE(world().sphereCast({0, 0.5f, 0}, 0.5f, {1, 0, 0}, 20.0f, hit, everything, &body));
  EXPECT_EQ(hit.collider->gameObject().name, "Wall");
}

// Sweeps answer as Bullet's own sweep test does, to the last bit, whether or not they lie in a
// held region and while that region outlives steps: the ground, turned boxes, a twin pair of
// boxes in one place and a resting box inside a moving one (the first met wins a tie, so the
// order counts), a trigger passed over, a mesh. Then a resting box moved into the sweeps' way
// is met where it now stands.
TEST_F(PhysicsWorldTest, SweepsMeetWhatBulletsOwnSweepMeetsInAHeldRegionOrNot) {
  object("Ground").addComponent<eng::PlaneCollider>();
  std::mt19937 random(7);
  std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
  std::vector<std::string> names;
  for (int i = 0; i < 12; ++i) names.push_back("Box" + std::to_string(i));
  eng::GameObject* first = nullptr;
  for (const std::string& name : names) {
    eng::GameObject& box = object(name.c_str(), {unit(random) * 8, 0.6f + unit(random) * 0.5f, unit(random) * 8});
    box.setRotation(glm::quat(glm::vec3(unit(random) * 0.3f, unit(random) * 3, unit(random) * 0.3f)));
    box.addComponent<eng::BoxCollider>().size = {0.5f + std::abs(unit(random)) * 3, 0.4f + std::abs(unit(random)), 0.5f + std::abs(unit(random)) * 3};
    if (!first) first = &box;
  }
  for (const char* twin : {"TwinA", "TwinB"}) object(twin, {3, 0.5f, -3}).addComponent<eng::BoxCollider>();
  for (const char* name : {"Crate", "Lift"}) {
    eng::GameObject& box = object(name, {-3, 0.5f, 3});
    box.addComponent<eng::BoxCollider>();
    if (name[0] == 'L') box.addComponent<eng::RigidBody>().isKinematic = true;
  }
  auto& zone = object("Zone", {0, 1, 0}).addComponent<eng::BoxCollider>();
  zone.size = {4, 2, 4};
  zone.isTrigger = true;
  auto& ramp = object("Ramp", {5, 0, 5}).addComponent<eng::MeshCollider>();
  ramp.vertices = {{-2, 0, -2}, {2, 0, -2}, {2, 1.5f, 2}, {-2, 1.5f, 2}};
  ramp.indices = {0, 2, 1, 0, 3, 2};
  simulate(0.1f);

  struct Sweep {
    glm::vec3 origin, direction;
    float radius, length;
  };
  std::vector<Sweep> sweeps;
  for (int i = 0; i < 400; ++i)
    sweeps.push_back({{unit(random) * 6, 0.8f + unit(random) * 0.8f, unit(random) * 6},
                      {unit(random), unit(random) * 0.4f, unit(random)}, 0.2f + std::abs(unit(random)) * 0.6f,
                      0.5f + std::abs(unit(random)) * 9});
  for (glm::vec3 twin : {glm::vec3(3, 0.5f, -3), glm::vec3(-3, 0.5f, 3)})
    sweeps.push_back({twin + glm::vec3(0, 3, 0), {0, -1, 0}, 0.3f, 4});
  auto describe = [](bool met, const eng::Collider* collider, glm::vec3 point, glm::vec3 normal, float distance) {
    if (!met) return std::string("nothing");
    char figures[128];
    std::snprintf(figures, sizeof figures, " %a %a %a | %a %a %a | %a", point.x, point.y, point.z, normal.x, normal.y,
                  normal.z, distance);
    return (collider ? collider->gameObject().name : std::string("?")) + figures;
  };
  auto bullets = [&] {
    struct PastTriggers : btCollisionWorld::ClosestConvexResultCallback {
      using ClosestConvexResultCallback::ClosestConvexResultCallback;
      bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        return !(object->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE);
      }
    };
    std::vector<std::string> seen;
    for (const Sweep& s : sweeps) {
      glm::vec3 end = s.origin + s.direction * (s.length / glm::length(s.direction));  // as sphereCast reaches it
      btSphereShape ball(s.radius);
      PastTriggers result(btVector3(s.origin.x, s.origin.y, s.origin.z), btVector3(end.x, end.y, end.z));
      result.m_collisionFilterMask = -1;
      world().bullet().convexSweepTest(&ball, btTransform(btQuaternion::getIdentity(), result.m_convexFromWorld),
                                       btTransform(btQuaternion::getIdentity(), result.m_convexToWorld), result);
      glm::vec3 normal(result.m_hitNormalWorld.x(), result.m_hitNormalWorld.y(), result.m_hitNormalWorld.z());
      seen.push_back(describe(result.hasHit(), eng::PhysicsWorld::colliderOf(result.m_hitCollisionObject, -1),
                              {result.m_hitPointWorld.x(), result.m_hitPointWorld.y(), result.m_hitPointWorld.z()},
                              glm::dot(normal, normal) > 0 ? glm::normalize(normal) : normal, result.m_closestHitFraction * s.length));
    }
    return seen;
  };
  auto ours = [&] {
    std::vector<std::string> seen;
    for (const Sweep& s : sweeps) {
      eng::RaycastHit hit;
      bool met = world().sphereCast(s.origin, s.radius, s.direction, s.length, hit, eng::PhysicsWorld::kAllLayers);
      seen.push_back(describe(met, hit.collider, hit.point, hit.normal, hit.distance));
    }
    return seen;
  };
  auto& broadphase = static_cast<eng::RayRegionBroadphase&>(*world().bullet().getBroadphase());
  // Bullet's own sweep asks the same broadphase: whatever is held goes first.
  auto walkingTheTrees = [&] {
    broadphase.letRegionsGo();
    return bullets();
  };
  auto hold = [&] { world().expectSweepsWithin({-10, -2, -10}, {10, 4, 10}, 5.0f); };
  auto held = [&] { return broadphase.restingRegionCovers(btVector3(-12, -4, -12), btVector3(12, 6, 12)); };
  const std::vector<std::string> expected = walkingTheTrees();
  EXPECT_EQ(ours(), expected) << "walking the trees";
  const auto met = std::count_if(expected.begin(), expected.end(), [](const std::string& s) { return s != "nothing"; });
  EXPECT_GT(met, 100) << "the sweeps must meet things";
  EXPECT_LT(met, 380) << "and miss some";
  EXPECT_EQ(expected[expected.size() - 2].rfind("Twin", 0), 0u) << "a tie: " << expected[expected.size() - 2];
  EXPECT_EQ(expected.back().rfind("Lift ", 0), 0u) << "the moving box is met first: " << expected.back();
  hold();
  ASSERT_TRUE(held());
  EXPECT_EQ(ours(), expected) << "in the held region";

  // Over the first steps after a load the resting tree takes in the new pieces and rearranges
  // itself, which changes the order of the full walk; after that it keeps still and a region
  // outlasts the steps.
  bool lastedAStep = false;
  for (int i = 0; i < 30; ++i) {
    hold();
    simulate(0.02f);
    lastedAStep = held();
    const std::vector<std::string> answered = ours();
    EXPECT_EQ(answered, walkingTheTrees()) << "over step " << i;
  }
  EXPECT_TRUE(lastedAStep);
  hold();
  const std::vector<std::string> before = walkingTheTrees();
  hold();
  first->setPosition({0, 1.2f, 0});
  simulate(0.02f);
  EXPECT_FALSE(held()) << "a resting box moved";
  const std::vector<std::string> answered = ours();
  const std::vector<std::string> moved = walkingTheTrees();
  EXPECT_NE(moved, before);
  EXPECT_EQ(answered, moved);
}

// A body whose child collider sits on a layer that does not meet the ground: the child falls
// through the floor with its body while the body's other collider still lands on it.
TEST_F(PhysicsWorldTest, EachColliderOfABodyKeepsItsOwnLayer) {
  engine_->layers().setName(11, "Assister");
  engine_->layers().setCollides(11, 0, false);
  eng::GameObject& floor = object("Floor");
  floor.addComponent<eng::BoxCollider>().size = {20, 1, 20};
  eng::GameObject& car = object("Car", {0, 3, 0});
  car.addComponent<eng::BoxCollider>().center = {0, 1, 0};  // the body proper, 1 m above the origin
  car.addComponent<eng::RigidBody>().mass = 100;
  eng::GameObject& assister = object("Assister", {0, 0, 0}, &car);  // hangs 1 m below the body
  assister.layer = 11;
  assister.addComponent<eng::BoxCollider>().size = {0.5f, 0.5f, 0.5f};
  auto& log = car.addComponent<ContactLog>();
  simulate(2.0f);
  // The body's box rests on the floor (top at 0.5); the assister sinks into it unhindered.
  EXPECT_NEAR(car.position().y + 1.0f, 1.0f, 0.05f);
  EXPECT_EQ(log.events, (std::vector<std::string>{"hit Floor"}));
  ASSERT_EQ(log.collisions.size(), 1u);
  for (const eng::ContactPoint& contact : log.collisions[0].contacts) EXPECT_EQ(contact.thisCollider->layer(), 0);
}

TEST_F(PhysicsWorldTest, TriangleMeshGroundCarriesBodiesAndAnswersRays) {
  // Two triangles, a 40 m square ramp rising 4 m towards +z.
  eng::GameObject& ramp = object("Ramp");
  auto& mesh = ramp.addComponent<eng::MeshCollider>();
  mesh.vertices = {{-20, 0, -20}, {20, 0, -20}, {20, 4, 20}, {-20, 4, 20}};
  mesh.indices = {0, 2, 1, 0, 3, 2};
  eng::GameObject& ball = object("Ball", {0, 2.6f, 0});
  addBall(ball).mass = 2;
  simulate(0.04f);
  eng::RaycastHit hit;
  ASSERT_TRUE(world().raycast({5, 10, 10}, {0, -1, 0}, 20.0f, hit, eng::PhysicsWorld::kDefaultRaycastLayers, ball.getComponent<eng::RigidBody>()));
  EXPECT_EQ(hit.collider, &mesh);
  EXPECT_NEAR(hit.point.y, 3.0f, 1e-3f);
  EXPECT_NEAR(glm::dot(hit.normal, glm::normalize(glm::vec3(0, 10, -1))), 1.0f, 1e-4f);
  simulate(3.0f);
  EXPECT_LT(ball.position().z, -1.0f);  // rolled down the slope
  EXPECT_GT(ball.position().y, 2.0f + ball.position().z * 0.1f);  // on the surface, not through it
}

TEST_F(PhysicsWorldTest, ABadMeshIsReportedNamingTheObjectAndNotBuilt) {
  std::vector<std::string> errors;
  int sink = eng::log::addSink([&](eng::log::Level level, std::string_view line) {
    if (level == eng::log::Level::Error) errors.emplace_back(line);
  });
  eng::GameObject& broken = object("Broken Kerb");
  auto& mesh = broken.addComponent<eng::MeshCollider>();
  mesh.vertices = {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}};
  mesh.indices = {0, 1, 7};
  simulate(0.02f);
  eng::log::removeSink(sink);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("Broken Kerb"), std::string::npos) << errors[0];
  EXPECT_EQ(mesh.ownObject(), nullptr);
}

// Enough pieces side by side that the world rebuilds its tree and closes the holes that
// taken-away pieces leave: every piece still there follows its object and answers rays, none
// taken away does, and a ball dropped afterwards still lands on one.
TEST_F(PhysicsWorldTest, AWorldOfManyPiecesTakenAwayAndPutBackAnswersForExactlyThoseThere) {
  constexpr int kPieces = 5000;
  std::vector<eng::BoxCollider*> pieces;
  for (int i = 0; i < kPieces; ++i) {
    auto& box = object("Piece", {float(i), 0, 0}).addComponent<eng::BoxCollider>();
    box.size = {0.8f, 1, 0.8f};
    pieces.push_back(&box);
  }
  simulate(0.02f);
  // 3 in 4 taken away (destroyed, or 1 in 8 switched off and on again), in an order that
  // closes the holes while some are still to go.
  auto there = [](int i) { return i % 4 == 0 || i % 8 == 1; };
  for (int i = 0; i < kPieces; ++i) {
    if (i % 8 == 1) pieces[i]->setEnabled(false);
    else if (!there(i)) scene().destroy(pieces[i]->gameObject());
  }
  simulate(0.02f);
  for (int i = 0; i < kPieces; ++i)
    if (i % 8 == 1) pieces[i]->setEnabled(true);
  for (int i = 0; i < kPieces; ++i)
    if (there(i)) {
      eng::GameObject& piece = pieces[i]->gameObject();
      piece.setLocalPosition({piece.localPosition().x, 2, piece.localPosition().z});
    }
  eng::GameObject& ball = object("Ball", {4000, 5, 0});
  eng::RigidBody& body = addBall(ball);
  simulate(1.5f);

  int wrong = 0;
  for (int i = 0; i < kPieces; ++i) {
    eng::RaycastHit hit;
    bool hitOne = world().raycast({float(i), 10, 0.2f}, {0, -1, 0}, 20.0f, hit,
                                  eng::PhysicsWorld::kDefaultRaycastLayers, &body);
    if (hitOne != there(i) || (hitOne && (hit.collider != pieces[i] || std::abs(hit.point.y - 2.5f) > 1e-3f)))
      ++wrong;
  }
  EXPECT_EQ(wrong, 0);
  EXPECT_NEAR(ball.position().y, 3.0f, 0.05f);
}

// A load of many more pieces than the world held enters Bullet in one batch as the load ends.
// What was there before meets them: a falling ball lands on its piece, a sensor standing on a
// still body hears the piece it is in; and rays find the pieces before the world has stepped.
TEST_F(PhysicsWorldTest, ALoadOfManyPiecesMeetsWhatWasThereBefore) {
  eng::GameObject& ball = object("Ball", {700.2f, 3, 0});
  eng::RigidBody& body = addBall(ball);
  eng::GameObject& car = object("Car", {300, 0, 0});
  car.addComponent<eng::RigidBody>().isKinematic = true;
  eng::GameObject& sensor = object("Sensor", {0, 0.5f, 0}, &car);
  sensor.addComponent<eng::BoxCollider>().isTrigger = true;
  auto& sensorLog = sensor.addComponent<ContactLog>();
  simulate(0.1f);
  ASSERT_GT(ball.position().y, 2.5f);

  constexpr int kPieces = 6000;
  std::vector<eng::BoxCollider*> pieces;
  for (int i = 0; i < kPieces; ++i) {
    auto& box = object("Piece", {float(i), 0, 0}).addComponent<eng::BoxCollider>();
    box.size = {0.8f, 1, 0.8f};
    pieces.push_back(&box);
  }
  bringToLife();
  world().sceneLoaded();
  EXPECT_EQ(world().bullet().getNumCollisionObjects(), kPieces + 3);
  eng::RaycastHit hit;
  ASSERT_TRUE(world().raycast({4321, 5, 0}, {0, -1, 0}, 10.0f, hit, eng::PhysicsWorld::kDefaultRaycastLayers, &body));
  EXPECT_EQ(hit.collider, pieces[4321]);

  simulate(1.5f);
  EXPECT_NEAR(ball.position().y, 1.0f, 0.05f);  // on piece 700, whose top is at 0.5
  EXPECT_EQ(sensorLog.events, std::vector<std::string>{"enter Piece"});
}

// Pieces wait for Bullet's next call; one taken away while waiting never reaches it, and the
// rest enter in the order made, in a small world one by one as ever.
TEST_F(PhysicsWorldTest, PiecesWaitingToEnterAreFoundAtOnceAndThoseTakenAwayNever) {
  eng::GameObject& kept = object("Kept", {0, 0, 0});
  kept.addComponent<eng::BoxCollider>();
  eng::GameObject& gone = object("Gone", {5, 0, 0});
  gone.addComponent<eng::BoxCollider>();
  bringToLife();
  gone.setActive(false);
  EXPECT_EQ(world().bullet().getNumCollisionObjects(), 1);
  eng::RaycastHit hit;
  EXPECT_TRUE(world().raycast({0, 5, 0}, {0, -1, 0}, 10.0f, hit));
  EXPECT_FALSE(world().raycast({5, 5, 0}, {0, -1, 0}, 10.0f, hit));
  gone.setActive(true);
  EXPECT_TRUE(world().raycast({5, 5, 0}, {0, -1, 0}, 10.0f, hit));
  EXPECT_EQ(hit.collider->gameObject().name, "Gone");
}

}  // namespace
}  // namespace physics_test
