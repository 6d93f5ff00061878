// OBJ text from the fuzzer: parsed, or refused with a ContentError; every index of what is
// parsed points at a vertex it has.
#include "engine/core/ContentError.h"
#include "engine/render/ObjParser.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  try {
    eng::Mesh mesh = eng::ObjParser::parse({reinterpret_cast<const char*>(data), size}, "fuzz.obj");
    for (std::uint32_t index : mesh.indices())
      if (index >= mesh.vertices().size()) std::abort();
    for (const eng::SubMesh& sub : mesh.subMeshes())
      if (std::uint64_t(sub.firstIndex) + sub.indexCount > mesh.indices().size()) std::abort();
  } catch (const eng::ContentError&) {
  }
  return 0;
}
