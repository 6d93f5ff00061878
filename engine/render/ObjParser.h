#pragma once
// Reads Wavefront OBJ text: positions, texture coordinates, normals and polygon faces (fanned
// into triangles, negative indices allowed). Each `usemtl` starts a sub-mesh, so a car body
// modelled with separate paint, glass and light materials gets one material slot for each.
// Faces without normals are shaded flat. Faults throw ContentError naming the file and line.
#include "engine/render/Mesh.h"

#include <string>
#include <string_view>

namespace eng {

class ObjParser {
 public:
  static Mesh parse(std::string_view text, const std::string& file);
};

}  // namespace eng
