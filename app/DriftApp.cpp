/*
 * Turns the command line into HostOptions and hands them to one GameHost, whose run() gives the
 * process exit code. Parsing comes first, then the checks that need parsed values, then the two
 * subcommands, which return before a host is built. What remains is a game run, where the options
 * are adjusted for playback or a missing display before the host takes its copy.
 */
#include "app/DriftApp.h"

#include "app/GameHost.h"
#include "app/PrefsCommand.h"
#include "app/Profile.h"
#include "engine/core/Assets.h"
#include "engine/core/BuildList.h"

#include <CLI/CLI.hpp>

#include <cstdio>
#include <cstdlib>
#include <optional>

namespace drift {
namespace {

// Tabs separate the columns so that names with spaces stay in one field for a script. Content
// errors go to stderr with exit code 1, which keeps stdout to list rows.
int listScenes(const std::string& assetsRoot) {
  try {
    eng::Assets assets(assetsRoot);
    auto build = eng::BuildList::load(assets);
    for (auto& entry : build.entries()) std::printf("%d\t%s\t%s\n", entry.index, entry.name.c_str(), entry.kind.c_str());
    return 0;
  } catch (const eng::ContentError& e) {
    std::fprintf(stderr, "drift: bad content: %s\n", e.what());
    return 1;
  }
}

// No display at all: play headless rather than fail to open a window.
bool noDisplay() {
  // A variable set to an empty string counts as unset. A chosen SDL driver counts as a display,
  // since SDL may open a window without X or Wayland.
  const char* x = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  const char* driver = std::getenv("SDL_VIDEODRIVER");
  return (!x || !*x) && (!wayland || !*wayland) && (!driver || !*driver);
}

// "1024x768": both sides from 64 to 8192 pixels.
std::optional<glm::ivec2> parseWindowSize(const std::string& text) {
  int width = 0, height = 0;
  char tail = 0;
  // The trailing %c catches leftovers: "1024x768" fills two fields and passes, "1024x768p" fills
  // three and "1024x" only one, so both are refused.
  if (std::sscanf(text.c_str(), "%dx%d%c", &width, &height, &tail) != 2) return std::nullopt;
  if (width < 64 || height < 64 || width > 8192 || height > 8192) return std::nullopt;
  return glm::ivec2(width, height);
}

}  // namespace

int runDriftApp(int argc, char** argv) {
  CLI::App app{"Drift: a car drift game"};
  app.set_help_all_flag("--help-all");
  HostOptions options;
  options.profileDir = defaultProfileDir();
  options.assetsRoot = eng::Assets::findDefaultRoot(argc > 0 ? argv[0] : nullptr).string();
  // Negative means the option was not given; the check below refuses negative input, so 0 stays a
  // real limit.
  double seconds = -1;
  app.add_flag("--headless", options.headless, "run the same game loop without window or audio device");
  app.add_option("--profile", options.profileDir, "profile folder (prefs.db, log file)");
  app.add_option("--scene", options.scene, "start at this build index instead of 0")->check(CLI::NonNegativeNumber);
  app.add_option("--seconds", seconds, "stop after this many seconds of game time")->check(CLI::NonNegativeNumber);
  app.add_flag("--autopilot", options.autopilot, "the autopilot drives the player's car");
  app.add_option("--script", options.script, "play a script of inputs, then stop")->check(CLI::ExistingFile);
  app.add_option("--screenshot", options.screenshot, "write the last frame as PNG");
  std::string windowSize;
  app.add_option("--window-size", windowSize, "the window's size, WIDTHxHEIGHT (default 1280x720); also a headless run's screen")
      ->check([](const std::string& text) { return parseWindowSize(text) ? std::string() : "expected WIDTHxHEIGHT, as 1024x768"; });
  app.add_flag("--mobile-controls", options.mobileControls, "show the on-screen touch controls");
  app.add_option("--assets", options.assetsRoot, "content folder (default: the game's assets)");
  auto* seed = app.add_option("--seed", options.seed, "seed of the random numbers");
  app.add_option("--record-inputs", options.recordInputs, "record what the player does each frame into this file");
  auto* play = app.add_option("--play-inputs", options.playInputs,
                              "play a recording back headless, checking the car's pose each second");
  // A recording brings its own scene, autopilot and touch control settings, which would overwrite
  // these options. get_option throws for an unknown name, so this loop must come after the options
  // are added.
  for (const char* other : {"--script", "--autopilot", "--scene", "--record-inputs", "--mobile-controls"})
    play->excludes(app.get_option(other));
  play->excludes(seed);
  app.add_option("--telemetry", options.telemetry.csv, "write the race's telemetry, one CSV row per physics step");
  app.add_option("--telemetry-plot", options.telemetry.plot, "draw the race's speed and score graph into a PNG");

  auto* scenes = app.add_subcommand("scenes", "list the build order: index, name, kind");
  auto* prefs = app.add_subcommand("prefs", "read or change the stored profile");
  std::vector<std::string> prefsArgs;
  prefs->footer("drift prefs list | get KEY | set KEY int|float|string VALUE | reset --yes");
  prefs->allow_extras();
  // Parsing stops at the first word prefs does not know, so later words such as --yes or a
  // negative VALUE reach the prefs command untouched.
  prefs->prefix_command();

  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    // CLI11 also throws for --help; exit() prints the help or the error and returns the matching
    // code.
    return app.exit(e);
  }
  // Left unset without --seconds, because the host treats a run with no time limit differently.
  if (seconds >= 0) options.seconds = seconds;
  // The option's check has already accepted this text, so the parse yields a size here.
  if (!windowSize.empty()) options.windowSize = parseWindowSize(windowSize);

  if (scenes->parsed()) return listScenes(options.assetsRoot);
  if (prefs->parsed()) {
    for (auto& extra : prefs->remaining()) prefsArgs.push_back(extra);
    // `drift prefs --profile DIR list` as well as `drift --profile DIR prefs list`.
    std::vector<std::string> verbArgs;
    // For "--profile DIR list" the folder becomes DIR and only "list" is passed on. The joined
    // form drops the 10 characters of "--profile=". A final --profile with no value stays among
    // the verb's words.
    for (std::size_t i = 0; i < prefsArgs.size(); ++i) {
      if (prefsArgs[i] == "--profile" && i + 1 < prefsArgs.size())
        options.profileDir = prefsArgs[++i];
      else if (prefsArgs[i].rfind("--profile=", 0) == 0)
        options.profileDir = prefsArgs[i].substr(10);
      else
        verbArgs.push_back(prefsArgs[i]);
    }
    return runPrefsCommand(options.profileDir, verbArgs);
  }
  // Must precede the display check, or a playback on a machine without a display would be turned
  // into the demo.
  if (!options.playInputs.empty()) options.headless = true;
  if (!options.headless && noDisplay()) {
    // The demo: the autopilot drives the first race, unless a scene or script was chosen.
    std::fprintf(stderr, "drift: no display found; playing the headless demo instead\n");
    options.headless = true;
    options.autopilot = true;
    // Counts the option instead of testing for 0, so an explicit --scene 0 is kept.
    if (app.count("--scene") == 0 && options.script.empty()) options.scene = 1;
  }
  GameHost host(options);
  return host.run();
}

}  // namespace drift
