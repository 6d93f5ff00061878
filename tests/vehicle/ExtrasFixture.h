#pragma once
// The vehicle fixture plus the layer's cameras, recorder, input and autopilot, and small
// tracks built in code: a waypoint line with the ground under it.
#include "VehicleFixture.h"

#include "engine/render/Camera.h"
#include "engine/render/RegisterRenderComponents.h"
#include "engine/ui/RegisterUiComponents.h"
#include "vehicle/Autopilot.h"
#include "vehicle/MobileControllerSettings.h"
#include "vehicle/RegisterVehicleExtras.h"
#include "vehicle/WaypointPath.h"

#include <glm/gtc/constants.hpp>

#include <cmath>
#include <string>
#include <vector>

namespace vehicle_test {

class ExtrasFixture : public VehicleFixture {
 protected:
  ExtrasFixture() { veh::registerVehicleExtras(engine_->registry()); }

  // A closed line of waypoints as children of a new WaypointPath object.
  veh::WaypointPath& makePath(const std::vector<glm::vec3>& points) {
    eng::GameObject& line = scene().createObject("Racing Line");
    for (std::size_t i = 0; i < points.size(); ++i)
      scene().createObject("Waypoint " + std::to_string(i), &line).setLocalPosition(points[i]);
    return line.addComponent<veh::WaypointPath>();
  }

  // A stadium: two straights of `straight` metres joined by half circles of `radius`,
  // driven clockwise seen from above (right-hand bends) starting at the origin heading +Z.
  static std::vector<glm::vec3> oval(float straight, float radius, float spacing = 6.0f) {
    std::vector<glm::vec3> points;
    const float pi = glm::pi<float>();
    auto straightPart = [&](glm::vec3 from, glm::vec3 dir) {
      for (float d = 0; d < straight - 1e-3f; d += spacing) points.push_back(from + dir * d);
    };
    auto bend = [&](glm::vec3 centre, float startAngle) {
      int steps = std::max(4, int(pi * radius / spacing));
      for (int i = 0; i < steps; ++i) {
        float a = startAngle - pi * float(i) / float(steps);
        points.push_back(centre + glm::vec3(std::cos(a), 0, std::sin(a)) * radius);
      }
    };
    straightPart({0, 0, 0}, {0, 0, 1});
    bend({radius, 0, straight}, pi);
    straightPart({2 * radius, 0, straight}, {0, 0, -1});
    bend({radius, 0, 0}, 0);
    return points;
  }

  // A figure of eight: two circles of `radius` touching at the origin, the first bending
  // right and the second left, so both directions of drift are needed.
  static std::vector<glm::vec3> figureOfEight(float radius, int pointsPerLoop = 16) {
    std::vector<glm::vec3> points;
    const float pi = glm::pi<float>();
    for (int i = 0; i < pointsPerLoop; ++i) {  // right-hand loop round (radius, 0, 0)
      float a = pi - 2 * pi * float(i) / float(pointsPerLoop);
      points.push_back(glm::vec3(radius + radius * std::cos(a), 0, radius * std::sin(a)));
    }
    for (int i = 0; i < pointsPerLoop; ++i) {  // left-hand loop round (-radius, 0, 0)
      float a = 2 * pi * float(i) / float(pointsPerLoop);
      points.push_back(glm::vec3(-radius + radius * std::cos(a), 0, radius * std::sin(a)));
    }
    return points;
  }
};

}  // namespace vehicle_test
