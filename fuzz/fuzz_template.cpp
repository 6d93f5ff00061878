// A template file from the fuzzer, placed twice by a fixed scene (once under a parent), so
// that template references, overrides and nesting are all reached.
#include "FuzzContent.h"

namespace {
constexpr const char* kScene = R"({"objects": [
  {"name": "Placed", "template": "templates/Fuzz.json"},
  {"name": "Holder", "children": [{"name": "Inner", "template": "templates/Fuzz.json", "position": [1, 2, 3],
                                   "components": [{"type": "FuzzFields", "spawn": "templates/Fuzz.json", "target": "Holder"}]}]}
]})";
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Content& content = fuzz::content();
  static bool sceneWritten = false;
  if (!sceneWritten) content.write("scenes/Fuzz.json", kScene);
  sceneWritten = true;
  content.write("templates/Fuzz.json", fuzz::text(data, size));
  content.loadAndPlay();
  return 0;
}
