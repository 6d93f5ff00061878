/*
 * Sets a car down on the scene's first active WaypointPath. The car's position is projected onto
 * the path, and the point and direction there give its new place and heading. OnCarReset is raised
 * last, so handlers find the car already moved, stopped and with its input cleared.
 */
#include "vehicle/TrackReset.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "vehicle/PathGeometry.h"
#include "vehicle/VehicleController.h"
#include "vehicle/WaypointPath.h"
#include "vehicle/WheelCollider.h"

#include <cmath>

namespace veh {

eng::Event<VehicleController*> TrackReset::OnCarReset;

namespace {
constexpr float kGroundSearchHeight = 5.0f;  // metres above the line the ground is looked for from
constexpr float kDropHeight = 0.05f;         // the car is set down this much above its resting height

// Height of the car's origin above the ground when it rests on its wheels half-way through their travel.
float restingHeight(const VehicleController& car) {
  // The first wheel stands for all of them, and a car without wheels gives 0. With radius 0.35,
  // suspension distance 0.2 and a mount 0.1 above the origin, the height is 0.35 + 0.1 - 0.1 =
  // 0.35.
  for (WheelCollider* wheel : car.wheels()) {
    float mount = car.gameObject().inverseTransformPoint(wheel->gameObject().position()).y;
    return wheel->radius + wheel->suspensionDistance * 0.5f - mount;
  }
  return 0.0f;
}

// Looks from 5 m above the point to 5 m below it, passing over the car's own body. Without a world
// or a hit, the point's own height serves as the ground.
float groundHeightAt(const glm::vec3& point, const eng::RigidBody* ignore) {
  eng::PhysicsWorld* world = eng::PhysicsWorld::current();
  eng::RaycastHit hit;
  if (world && world->raycast(point + glm::vec3(0, kGroundSearchHeight, 0), glm::vec3(0, -1, 0), 2 * kGroundSearchHeight,
                              hit, eng::PhysicsWorld::kDefaultRaycastLayers, ignore))
    return hit.point.y;
  return point.y;
}
}  // namespace

bool TrackReset::putBackOnTrack(VehicleController& car) {
  eng::Scene& scene = car.scene();
  WaypointPath* line = scene.findFirstActive<WaypointPath>();
  std::vector<glm::vec3> points = line ? line->points() : std::vector<glm::vec3>{};
  if (points.size() < 3) {
    eng::log::infof("no driving line in scene \"{}\": \"{}\" stays where it is", scene.name(), car.gameObject().name);
    return false;
  }
  PathGeometry path;
  path.build(points, line->closedLoop, 1.0f);
  eng::GameObject& object = car.gameObject();
  const float s = path.project(object.position());
  glm::vec3 position = path.pointAt(s);
  const glm::vec3 along = path.tangentAt(s);
  eng::RigidBody* body = car.rigidBody();
  position.y = groundHeightAt(position, body) + restingHeight(car) + kDropHeight;
  // Only the heading is taken, so the car is set down level even on a slope. A line along +X gives
  // 90 degrees, which turns +Z to +X.
  const glm::quat facing = glm::angleAxis(std::atan2(along.x, along.z), glm::vec3(0, 1, 0));
  object.setPositionAndRotation(position, facing);
  if (body) {
    body->setVelocity(glm::vec3(0.0f));
    body->setAngularVelocity(glm::vec3(0.0f));
  }
  car.input = VehicleInput{};
  eng::log::infof("\"{}\" put back on the track", object.name);
  if (OnCarReset.hasHandlers()) OnCarReset.raise(&car);
  return true;
}

}  // namespace veh
