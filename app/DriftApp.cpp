#include "app/DriftApp.h"

#include <cstdio>

namespace drift {

int runDriftApp(int, char**) {
  std::fprintf(stderr, "drift: the game loop is being assembled\n");
  return 1;
}

}  // namespace drift
