#pragma once
// The spoilers the shop fits, shaped for each car and placed in the car's frame. Slot 0 is
// the part that is painted (or carries its own finish); slot 1, where a spoiler has one, is
// its black mounts.
#include "CarShape.h"
#include "MeshBuilder.h"

#include <string>
#include <vector>

namespace carparts {

struct SpoilerMesh {
  std::string name;  // file stem after the car's name, e.g. "Wing"
  MeshBuilder mesh;
};

// The two spoilers of a car: the first meant to be painted, the second with its own finish.
std::vector<SpoilerMesh> buildSpoilers(const CarShape& shape);

}  // namespace carparts
