// A build list from the fuzzer, read as the game reads it at start (with the project file),
// then each of its first scenes loaded and played, so that entries naming missing files,
// folders or files that are not scenes are reached too.
#include "FuzzContent.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  constexpr int kScenesTried = 3;
  fuzz::Content& content = fuzz::content();
  content.write("build.json", fuzz::text(data, size));
  try {
    content.engine().loadProjectSettings();
  } catch (const eng::ContentError& error) {
    if (fuzz::Content::verbose()) std::fprintf(stderr, "refused: %s\n", error.what());
    return 0;
  }
  for (int i = 0; i < kScenesTried && i < content.engine().build().count(); ++i) content.loadAndPlay(i);
  return 0;
}
