// The follow camera puts itself where each mode says, eases between views, lets a rig borrow
// it, and holds the car still on screen at any frame rate; the player camera cycles views.
#include "ExtrasFixture.h"

#include "engine/physics/BoxCollider.h"
#include "vehicle/CameraMath.h"
#include "vehicle/FollowCamera.h"
#include "vehicle/PlayerCamera.h"
#include "vehicle/WheelCollider.h"

namespace vehicle_test {
namespace {

// Holds the camera under test and the measurements shared by the tests. The helpers go through
// follow, so makeCamera must run before any of them, and again after an engine restart, which
// leaves both pointers stale.
class CameraTest : public ExtrasFixture {
 protected:
  // Puts the lens, the follower and the player camera on one object and points follow and player
  // at the new components. Returns the object for tests that move it, reparent it or read its
  // lens.
  eng::GameObject& makeCamera() {
    eng::GameObject& object = scene().createObject("Player Camera");
    object.tag = "MainCamera";
    object.addComponent<eng::Camera>();
    follow = &object.addComponent<veh::FollowCamera>();
    player = &object.addComponent<veh::PlayerCamera>();
    return object;
  }
  glm::vec3 cameraPosition() const { return follow->gameObject().position(); }
  glm::vec3 cameraForward() const { return follow->gameObject().forward(); }
  // How far off the line of sight a point is, in degrees.
  float degreesOffSight(glm::vec3 point) const {
    // The clamp keeps rounding from pushing the dot product just past 1, where acos gives NaN. The
    // point must not coincide with the camera, since a zero vector has no direction.
    return glm::degrees(std::acos(std::clamp(glm::dot(glm::normalize(point - cameraPosition()), cameraForward()), -1.0f, 1.0f)));
  }

  // Neither pointer owns its component; both are null until makeCamera.
  veh::FollowCamera* follow = nullptr;
  veh::PlayerCamera* player = nullptr;
};

TEST_F(CameraTest, EachModePutsTheCameraWhereItBelongs) {
  // A start away from the origin means a view that ignores the car's position cannot pass.
  veh::VehicleController& car = spawnCar({5, 0, -3}, 30);
  makeCamera();
  simulate(1.0f);
  const eng::GameObject& body = car.gameObject();
  const glm::vec3 carForward = veh::flatDirection(body.forward());

  follow->setMode(veh::CameraMode::Chase);
  simulate(1.0f);
  glm::vec3 offset = cameraPosition() - body.position();
  // The dot product with the flat heading is how far ahead of the car the camera sits, so behind
  // is negative.
  EXPECT_NEAR(glm::dot(offset, carForward), -follow->chaseDistance, 0.05f);
  EXPECT_NEAR(offset.y, follow->chaseHeight, 0.05f);
  EXPECT_LT(degreesOffSight(body.position() + glm::vec3(0, follow->lookHeight, 0)), 0.5f);

  follow->setMode(veh::CameraMode::Hood);
  simulate(1.0f);
  // The hood view is fixed to the body, tilt included, so it is compared through transformPoint
  // and the body's full forward direction, with a far tighter tolerance than the chase view.
  EXPECT_LT(glm::distance(cameraPosition(), body.transformPoint(follow->hoodOffset)), 1e-3f);
  EXPECT_GT(glm::dot(cameraForward(), body.forward()), 0.9999f);

  follow->setMode(veh::CameraMode::Top);
  simulate(1.0f);
  offset = cameraPosition() - body.position();
  EXPECT_NEAR(offset.y, follow->topHeight, 0.01f);
  EXPECT_NEAR(glm::dot(offset, carForward), -follow->topBehind, 0.01f) << "a little behind the car";
  // A downward part of 0.95 is within about 18 degrees of straight down.
  EXPECT_LT(cameraForward().y, -0.95f) << "looking steeply down";
  EXPECT_LT(degreesOffSight(body.position()), 0.5f);
  // Looking this steeply down, the camera's forward has little left on the ground to compare, so
  // its up direction shows which way the picture is turned.
  EXPECT_GT(glm::dot(veh::flatDirection(follow->gameObject().up()), carForward), 0.999f) << "the car's heading points up the screen";

  follow->setMode(veh::CameraMode::Orbit);
  simulate(1.0f);
  offset = cameraPosition() - body.position();
  EXPECT_NEAR(glm::length(glm::vec2(offset.x, offset.z)), follow->orbitDistance, 0.01f);
  EXPECT_NEAR(offset.y, follow->orbitHeight, 0.01f);
  const float angle = follow->orbitAngle();
  simulate(2.0f);
  // The remainder folds the difference into -180 to 180, so passing 360 does no harm: from 350 to
  // 10 gives -340, which becomes 20. It works only while the expected turn stays under 180
  // degrees.
  EXPECT_NEAR(std::remainder(follow->orbitAngle() - angle, 360.0f), 2.0f * follow->orbitSpeed, 0.5f) << "turns by itself";
  EXPECT_LT(degreesOffSight(body.position() + glm::vec3(0, follow->lookHeight, 0)), 0.5f);

  // Fixed stays where it is and keeps the car in sight as it drives off.
  follow->setMode(veh::CameraMode::Fixed);
  simulate(1.0f);
  const glm::vec3 standing = cameraPosition();
  simulate(3.0f, [&](float) { car.input = {.throttle = 1}; });
  // Shows that the car really drove off; with a parked car the next two checks would prove
  // nothing.
  EXPECT_GT(glm::distance(body.position(), standing), follow->orbitDistance + 2.0f);
  EXPECT_LT(glm::distance(cameraPosition(), standing), 1e-5f);
  EXPECT_LT(degreesOffSight(body.position() + glm::vec3(0, follow->lookHeight, 0)), 0.5f);
  // Driven out of its reach, the car gets a new camera by the road ahead: it is never lost.
  simulate(8.0f, [&](float) {
    car.input = {.throttle = 1};
    // Checked during the drive and not just after it, so losing the car for a moment fails too.
    EXPECT_LE(glm::distance(body.position(), cameraPosition()), follow->fixedMaxDistance + 1.0f);
  });
  EXPECT_GT(glm::distance(cameraPosition(), standing), 1.0f) << "the camera was placed again";
  EXPECT_LT(degreesOffSight(body.position() + glm::vec3(0, follow->lookHeight, 0)), 0.5f);
}

// The chase view of a car parked along a barrier with something behind it: a tyre stack low
// enough to look over, a wall it cannot, a stack pushed up against the car's tail.
TEST_F(CameraTest, TheChaseViewKeepsTheCarAndItsWheelsInSightPastObstacles) {
  struct Case {
    const char* what;
    glm::vec3 centre;  // of the obstacle's box, the car at the origin facing +Z
    glm::vec3 size;
    bool onABody;  // a prop that can be knocked over, rather than a fixed wall
  } cases[] = {
      {"tyre stack behind", {0, 0.41f, -3.4f}, {0.85f, 0.82f, 0.85f}, true},
      {"stack against the tail", {0, 0.41f, -2.6f}, {0.85f, 0.82f, 0.85f}, true},
      {"wall behind", {0, 2.0f, -4.5f}, {8.0f, 4.0f, 0.5f}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    restartEngine();
    veh::registerVehicleExtras(engine_->registry());
    veh::VehicleController& car = spawnCar();
    eng::GameObject& barrier = scene().createObject("Barrier");
    barrier.setPosition({1.6f, 2.0f, 0});
    auto& barrierBox = barrier.addComponent<eng::BoxCollider>();
    barrierBox.size = {0.6f, 4.0f, 30.0f};
    barrierBox.markChanged();  // made at its first size when it came alive
    eng::GameObject& obstacle = scene().createObject("Obstacle");
    obstacle.setPosition(c.centre);
    if (c.onABody) obstacle.addComponent<eng::RigidBody>().mass = 45;
    auto& obstacleBox = obstacle.addComponent<eng::BoxCollider>();
    obstacleBox.size = c.size;
    obstacleBox.markChanged();
    makeCamera();
    simulate(2.0f);

    const glm::vec3 lens = cameraPosition();
    const glm::vec3 focus = car.gameObject().position() + glm::vec3(0, follow->lookHeight, 0);
    auto blocker = [&](glm::vec3 target) -> std::string {
      eng::RaycastHit hit;
      if (!world_->raycast(lens, target - lens, glm::distance(lens, target), hit, eng::PhysicsWorld::kAllLayers, car.rigidBody()))
        return "";
      return hit.collider->gameObject().name;
    };
    EXPECT_EQ(blocker(focus), "") << "the car's middle seen";
    for (veh::WheelCollider* wheel : car.wheels()) EXPECT_EQ(blocker(wheel->wheelCenter()), "") << "a wheel seen";
    // The lens keeps its ball clear of the obstacle and stays on the track's side of the barrier.
    glm::vec3 nearest = glm::clamp(lens, c.centre - c.size * 0.5f, c.centre + c.size * 0.5f);
    EXPECT_GT(glm::distance(lens, nearest), follow->cameraRadius * 0.9f);
    EXPECT_LT(lens.x, 1.3f - follow->cameraRadius * 0.9f);
    EXPECT_LT(degreesOffSight(focus), 0.5f) << "still looking at the car";

    // With the obstacle gone the view eases back out to its own distance, not in one jump.
    const float pulledIn = glm::distance(glm::vec2(lens.x, lens.z), glm::vec2(focus.x, focus.z));
    const float heightBefore = lens.y;
    scene().destroy(obstacle);
    simulate(0.1f);
    glm::vec3 offset = cameraPosition() - car.gameObject().position();
    const bool stillEasing = std::abs(glm::length(glm::vec2(offset.x, offset.z)) - pulledIn) > 0.05f ||
                             std::abs(cameraPosition().y - heightBefore) > 0.05f;
    EXPECT_TRUE(stillEasing) << "the obstacle was in the way";
    EXPECT_GT(std::abs(glm::length(glm::vec2(offset.x, offset.z)) - follow->chaseDistance) +
                  std::abs(offset.y - follow->chaseHeight),
              0.1f)
        << "not back at once";
    simulate(4.0f);
    offset = cameraPosition() - car.gameObject().position();
    EXPECT_NEAR(-offset.z, follow->chaseDistance, 0.05f);
    EXPECT_NEAR(offset.y, follow->chaseHeight, 0.05f);
  }
}

TEST_F(CameraTest, TheChaseViewSwingsOutWithTheSlideAndFollowsTheNoseInReverse) {
  veh::VehicleController& car = spawnCar();
  makeCamera();
  simulate(1.0f);
  eng::RigidBody& body = *car.rigidBody();
  // Measured once for all the cases, which is valid because the loop below keeps the car from
  // turning.
  const glm::vec3 nose = veh::flatDirection(car.gameObject().forward());
  const glm::vec3 right = glm::cross(glm::vec3(0, 1, 0), nose);
  // Yaw in degrees between the view's heading on the ground and the car's nose.
  auto viewYawFromNose = [&] {
    // The view's heading runs from camera to car. Along the nose gives 0, and a swing towards
    // right gives a positive angle.
    glm::vec3 view = veh::flatDirection(car.gameObject().position() - cameraPosition());
    return glm::degrees(std::atan2(glm::dot(view, right), glm::dot(view, nose)));
  };
  // Only the first case may swing the view: travelShare says how much of the 45 degrees between
  // nose and travel it takes. Going backwards, or sideways at only 1 m/s, must leave it behind the
  // nose.
  struct Case {
    const char* what;
    glm::vec3 velocity;  // held on the car, m/s
    float yaw;           // degrees the view settles at
  } cases[] = {
      {"sliding at 45 degrees", (nose + right) * 10.0f, 45.0f * follow->travelShare},
      {"driving straight", nose * 15.0f, 0.0f},
      {"reversing slightly askew", (-nose + 0.3f * right) * 4.0f, 0.0f},
      {"at a crawl sideways", right * 1.0f, 0.0f},
  };
  for (const Case& c : cases) {
    // Velocity and spin are overwritten throughout so that the tyres cannot straighten the slide,
    // and two seconds let the view settle from the case before.
    simulate(2.0f, [&](float) {
      body.setVelocity(c.velocity);
      body.setAngularVelocity(glm::vec3(0.0f));
    });
    // Mixing the two directions is not quite the mixed angle; a few degrees either way.
    EXPECT_NEAR(viewYawFromNose(), c.yaw, 3.0f) << c.what;
  }
}

TEST_F(CameraTest, AFixedCameraZoomsOnTheCarAndNeverLetsItBrushPast) {
  veh::VehicleController& car = spawnCar();
  eng::GameObject& object = makeCamera();
  auto& lens = *object.getComponent<eng::Camera>();
  simulate(1.0f);
  follow->setMode(veh::CameraMode::Fixed);
  simulate(1.0f);  // the change of view eased in
  const eng::GameObject& body = car.gameObject();
  // Two metres beside the line the car will drive, 30 m ahead.
  object.setPosition(body.position() + veh::flatDirection(body.forward()) * 30.0f + glm::vec3(2.0f, 1.6f, 0));
  simulate(2.0f);  // the zoom eased in
  float far = lens.fieldOfView;
  // The angle that spans fixedFrameSize metres at the car's distance: a 10 m frame seen from 30 m
  // would need 2 * atan(5 / 30), about 19 degrees.
  EXPECT_NEAR(far, glm::degrees(2.0f * std::atan(0.5f * follow->fixedFrameSize / glm::distance(cameraPosition(), body.position()))), 1.0f);
  bool moved = false;
  const glm::vec3 first = cameraPosition();
  simulate(6.0f, [&](float) {
    car.input = {.throttle = 1};
    EXPECT_GE(glm::distance(cameraPosition(), body.position()), follow->fixedMinDistance - 1.0f);
    // Stays true once set, since the camera may be placed again at any moment of the drive.
    moved = moved || glm::distance(cameraPosition(), first) > 1.0f;
  });
  EXPECT_TRUE(moved) << "the car came too near and got a new camera";
  EXPECT_LT(degreesOffSight(body.position() + glm::vec3(0, follow->lookHeight, 0)), 0.5f);
  EXPECT_GT(far, 15.0f);
  // Close up, the same formula asks for very wide angles, 90 degrees for a 10 m frame at 5 m, so
  // the base angle has to act as the upper limit.
  EXPECT_LE(lens.fieldOfView, follow->baseFieldOfView + 0.01f);
}

// A roadside camera stands only where it sees the parked car: past a barrier along one side it
// takes the other, between two it leaves the chase view to stand in, and a barrier put between
// it and the car after it was placed sends it elsewhere within a look or two. Once the way is
// clear again the stand-in gives way to the roadside.
TEST_F(CameraTest, AFixedCameraNeverStandsWhereABarrierHidesTheCar) {
  enum Side { Right, Left, StandIn };
  struct Case {
    const char* what;
    std::vector<float> wallsFirst, wallsAfter;  // x of barriers along the road, the car at x 0 facing +Z
    Side first, after;
  } cases[] = {
      {"open road", {}, {}, Right, Right},
      {"barrier on the right", {3}, {}, Left, Left},
      {"barriers on both sides", {3, -3}, {}, StandIn, StandIn},
      {"a barrier comes between", {}, {3}, Right, Left},
      {"then one on the other side", {3}, {-3}, Left, StandIn},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    restartEngine();
    veh::registerVehicleExtras(engine_->registry());
    veh::VehicleController& car = spawnCar();
    std::vector<eng::GameObject*> walls;
    auto addWall = [&](float x) {
      eng::GameObject& wall = scene().createObject("Barrier");
      wall.setPosition({x, 1.5f, 0});
      auto& box = wall.addComponent<eng::BoxCollider>();
      box.size = {0.6f, 3.0f, 60.0f};
      box.markChanged();  // made at its first size when it came alive
      walls.push_back(&wall);
    };
    for (float x : c.wallsFirst) addWall(x);
    makeCamera();
    simulate(1.0f);
    follow->setMode(veh::CameraMode::Top);
    follow->nextMode();  // to the roadside, as the C key does
    simulate(0.1f);
    const glm::vec3 focus = car.gameObject().position() + glm::vec3(0, follow->lookHeight, 0);
    auto sideNow = [&] {
      glm::vec3 lens = cameraPosition();
      if (lens.z < focus.z) return StandIn;  // behind the car: the chase view
      return lens.x > 0 ? Right : Left;
    };
    auto seen = [&] {
      eng::RaycastHit hit;
      return !world_->raycast(cameraPosition(), focus - cameraPosition(), glm::distance(cameraPosition(), focus), hit,
                              eng::PhysicsWorld::kAllLayers, car.rigidBody());
    };
    EXPECT_EQ(follow->mode, veh::CameraMode::Fixed);
    EXPECT_EQ(sideNow(), c.first);
    EXPECT_TRUE(seen());
    EXPECT_LT(degreesOffSight(focus), 0.5f);
    for (float x : c.wallsAfter) addWall(x);
    simulate(2.5f * follow->fixedSightInterval);
    EXPECT_EQ(sideNow(), c.after);
    EXPECT_TRUE(seen());
    EXPECT_EQ(follow->mode, veh::CameraMode::Fixed) << "the cycle's view stays what it was";
    if (c.after != StandIn) continue;
    for (eng::GameObject* wall : walls) scene().destroy(*wall);
    simulate(2.5f * follow->fixedSightInterval);
    EXPECT_NE(sideNow(), StandIn) << "back by the road once it sees the car";
    EXPECT_TRUE(seen());
  }
}

TEST_F(CameraTest, DraggingThePointerTurnsTheOrbitUnlessItDrivesOnScreenControls) {
  for (bool onScreenControls : {false, true}) {
    SCOPED_TRACE(onScreenControls ? "on-screen controls" : "desktop");
    restartEngine();
    // A restarted engine needs the vehicle components registered again before a car or camera can
    // be made.
    veh::registerVehicleExtras(engine_->registry());
    veh::MobileControllerSettings::setMobileControlsEnabled(onScreenControls);
    spawnCar();
    makeCamera();
    follow->setMode(veh::CameraMode::Orbit);
    follow->orbitSpeed = 0;  // only the drag turns it
    simulate(0.5f);
    eng::Input& input = engine_->input();
    input.setPointerPosition({500, 500});
    input.setPointerButton(true);
    // One frame with the button down and the pointer still makes the press the starting point, so
    // only the moves below count as drag.
    engine_->runFrame(kStep);
    const float before = follow->orbitAngle();
    for (int i = 1; i <= 10; ++i) {
      input.setPointerPosition({500.0f + 10.0f * float(i), 500});
      engine_->runFrame(kStep);
    }
    input.setPointerButton(false);
    float turned = std::remainder(follow->orbitAngle() - before, 360.0f);
    // Ten moves of 10 add up to 100 units of drag. With on-screen controls the same gesture must
    // leave the orbit alone.
    EXPECT_NEAR(turned, onScreenControls ? 0.0f : 100 * follow->orbitDragSpeed, 1e-3f);
  }
}

TEST_F(CameraTest, TheCKeyStepsThroughTheModesInOrder) {
  veh::VehicleController& car = spawnCar();
  makeCamera();
  simulate(0.5f);
  // The camera starts in Chase, so the list begins with the mode after it and ends back at Chase,
  // a full round.
  const veh::CameraMode expected[] = {veh::CameraMode::Hood, veh::CameraMode::Orbit, veh::CameraMode::Top,
                                      veh::CameraMode::Fixed, veh::CameraMode::Chase};
  for (veh::CameraMode mode : expected) {
    // Press and release get a frame each, so that every pass is a new key press and not one long
    // hold.
    engine_->input().setKey("C", true);
    engine_->runFrame(kStep);
    engine_->input().setKey("C", false);
    engine_->runFrame(kStep);
    EXPECT_EQ(follow->mode, mode);
    // After the top view the fixed camera starts near the car, not 24 m above where it was.
    if (mode == veh::CameraMode::Fixed) {
      EXPECT_LT(glm::distance(cameraPosition(), car.gameObject().position()), follow->fixedMaxDistance);
    }
  }
}

TEST_F(CameraTest, TheCarHoldsStillOnScreenWhenFramesAndPhysicsStepsDoNotLineUp) {
  veh::VehicleController& car = spawnCar();
  makeCamera();
  simulate(1.0f);
  car.input = {.throttle = 1};
  for (int i = 0; i < 180; ++i) engine_->runFrame(1.0f / 60.0f);  // up to speed, heading settled
  const eng::GameObject& camera = follow->gameObject();
  // The car's position in the camera's own axes stays constant only if both move together, so
  // drift in distance, height or direction all show up as one number.
  glm::vec3 first = camera.inverseTransformPoint(car.gameObject().position());
  float worst = 0;
  for (int i = 0; i < 60; ++i) {
    engine_->runFrame(1.0f / 60.0f);  // a frame with no step, then one, then one...
    worst = std::max(worst, glm::distance(camera.inverseTransformPoint(car.gameObject().position()), first));
  }
  // A slow car would hardly wander even if camera and car were updated out of step, so the result
  // counts only at speed.
  EXPECT_GT(car.speed(), 30.0f);
  EXPECT_LT(worst, 0.02f) << "metres the car wandered in the view";
}

TEST_F(CameraTest, FieldOfViewWidensWithSpeed) {
  veh::VehicleController& car = spawnCar();
  eng::GameObject& object = makeCamera();
  simulate(1.0f);
  auto& lens = *object.getComponent<eng::Camera>();
  EXPECT_NEAR(lens.fieldOfView, follow->baseFieldOfView, 0.1f);
  accelerateTo(car, 120.0f);
  simulate(3.0f, [&](float) { car.input = {.throttle = 0.6f}; });
  // The widening grows in proportion to speed and stops at fullFieldOfViewSpeed: half that speed
  // gives half of speedFieldOfView.
  float share = std::clamp(car.speed() / follow->fullFieldOfViewSpeed, 0.0f, 1.0f);
  EXPECT_NEAR(lens.fieldOfView, follow->baseFieldOfView + follow->speedFieldOfView * share, 1.0f);
  // Guards the check above, which would also pass if speedFieldOfView were zero or the car had
  // barely moved.
  EXPECT_GT(lens.fieldOfView, follow->baseFieldOfView + 3.0f);
}

TEST_F(CameraTest, ARigHoldsTheCameraAndLettingGoEasesItBackBehindTheCar) {
  veh::VehicleController& car = spawnCar();
  eng::GameObject& camera = makeCamera();
  simulate(1.0f);
  eng::GameObject& rig = scene().createObject("Intro Rig");
  rig.setLocalPosition({40, 10, 40});
  camera.setParent(&rig, false);
  camera.setLocalPosition(glm::vec3(0.0f));
  camera.setLocalRotation(glm::quat(1, 0, 0, 0));
  simulate(1.0f);
  EXPECT_LT(glm::distance(camera.position(), rig.position()), 1e-5f) << "the rig places the camera, not the follower";

  camera.setParent(nullptr, true);
  engine_->runFrame(kStep);
  EXPECT_LT(glm::distance(camera.position(), rig.position()), 2.0f) << "no jump on release";
  simulate(follow->transitionTime + 0.1f);
  glm::vec3 offset = camera.position() - car.gameObject().position();
  EXPECT_NEAR(glm::dot(offset, car.gameObject().forward()), -follow->chaseDistance, 0.1f);
}

TEST_F(CameraTest, WithoutAPlayerVehicleTheCameraStaysWhereItWasLeft) {
  spawnCar();
  eng::GameObject& camera = makeCamera();
  simulate(1.0f);
  // The car stays in the scene and only stops being the player's, so the camera must not go on
  // following it.
  veh::VehicleManager::releasePlayerVehicle();
  const glm::vec3 left = camera.position();
  simulate(1.0f);
  EXPECT_LT(glm::distance(camera.position(), left), 1e-6f);
}

TEST_F(CameraTest, AutomaticCyclingSwitchesTheModeWhenTheTimerRunsOut) {
  spawnCar();
  makeCamera();
  simulate(0.5f);
  EXPECT_EQ(veh::PlayerCamera::active(), player);
  player->cycleInterval = 2.0f;
  player->cycleTimer = 1.0f;
  simulate(0.9f);
  EXPECT_EQ(follow->mode, veh::CameraMode::Chase) << "not before the timer runs out";
  player->autoCycle = true;
  std::vector<veh::CameraMode> seen;
  simulate(9.0f, [&](float) {
    // Records a mode only when it changes, so the list gives the order of the views, whatever the
    // frame count.
    if (seen.empty() || seen.back() != follow->mode) seen.push_back(follow->mode);
  });
  // Switches at 1 s, then every 2 s: at 1, 3, 5, 7 and 9 s.
  const std::vector<veh::CameraMode> expected{veh::CameraMode::Chase, veh::CameraMode::Orbit, veh::CameraMode::Fixed,
                                              veh::CameraMode::Top, veh::CameraMode::Hood};
  // The order differs from the C key's: here Chase is followed by Orbit, there by Hood.
  EXPECT_EQ(seen, expected);
  player->autoCycle = false;
  veh::CameraMode now = follow->mode;
  // Five seconds is more than two intervals, long enough for a timer still running to switch the
  // view.
  simulate(5.0f);
  EXPECT_EQ(follow->mode, now);
}

}  // namespace
}  // namespace vehicle_test
