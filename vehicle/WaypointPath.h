#pragma once
// A driving line placed in a scene: the object's children, in order, are its waypoints, and
// the line runs through them and (by default) from the last back to the first.
#include "engine/core/Component.h"
#include "engine/core/Fields.h"

#include <glm/glm.hpp>

#include <vector>

namespace veh {

class WaypointPath : public eng::Component {
 public:
  bool closedLoop = true;

  static void describeFields(eng::FieldList<WaypointPath>& f);

  // World positions of the active children, in order.
  std::vector<glm::vec3> points() const;
};

}  // namespace veh
