/*
 * Gathers the positions of the object's active, undestroyed children into a new list on each call,
 * empty when there are none.
 */
#include "vehicle/WaypointPath.h"

#include "engine/core/GameObject.h"

namespace veh {

void WaypointPath::describeFields(eng::FieldList<WaypointPath>& f) { f.add("closedLoop", &WaypointPath::closedLoop); }

std::vector<glm::vec3> WaypointPath::points() const {
  std::vector<glm::vec3> list;
  for (const auto& child : gameObject().children())
    if (child->activeSelf() && !child->isDestroyed()) list.push_back(child->position());
  return list;
}

}  // namespace veh
