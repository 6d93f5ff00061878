// A scene file from the fuzzer, loaded through the build list and played for two frames.
#include "FuzzContent.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Content& content = fuzz::content();
  content.write("scenes/Fuzz.json", fuzz::text(data, size));
  content.loadAndPlay();
  return 0;
}
