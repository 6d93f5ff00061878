/*
 * Picks the default profile directory from the environment and opens a profile's preferences store
 * together with its log file.
 */
#include "app/Profile.h"

#include "engine/core/Log.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace drift {

std::string defaultProfileDir() {
  // A variable set to an empty string counts as unset; otherwise the path would become "/drift" at
  // the filesystem root.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/drift";
  if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/share/drift";
  return ".drift-profile";
}

std::unique_ptr<eng::SqlitePrefsStore> openProfile(const std::string& dir, std::string& notice) {
  eng::SqlitePrefsStore::OpenReport report;
  auto store = eng::SqlitePrefsStore::open(dir, report);
  if (!store) {
    std::fprintf(stderr, "drift: %s\n", report.error.c_str());
    return nullptr;
  }
  // A log that cannot be opened costs only a warning; the profile stays usable.
  if (!eng::log::openFile((std::filesystem::path(dir) / "drift.log").string()))
    eng::log::warningf("cannot write the log file in {}", dir);
  if (!report.notice.empty()) std::fprintf(stderr, "drift: %s\n", report.notice.c_str());
  notice = report.notice;
  return store;
}

}  // namespace drift
