#pragma once
// The `drift` executable: the command line, the main loop (windowed or headless), scripts
// and the profile tools.
namespace drift {

int runDriftApp(int argc, char** argv);

}  // namespace drift
