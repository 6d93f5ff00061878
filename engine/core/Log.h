#pragma once
// The diagnostic log: info, warning and error lines to standard error and, once a profile
// folder is known, to a log file in it. Tests can capture lines to check what was reported.
#include <fmt/format.h>

#include <functional>
#include <string>
#include <string_view>

namespace eng::log {

enum class Level { Info, Warning, Error };

void write(Level level, std::string_view message);
inline void info(std::string_view message) { write(Level::Info, message); }
inline void warning(std::string_view message) { write(Level::Warning, message); }
inline void error(std::string_view message) { write(Level::Error, message); }

template <class... Args>
void infof(fmt::format_string<Args...> format, Args&&... args) {
  write(Level::Info, fmt::format(format, std::forward<Args>(args)...));
}
template <class... Args>
void warningf(fmt::format_string<Args...> format, Args&&... args) {
  write(Level::Warning, fmt::format(format, std::forward<Args>(args)...));
}
template <class... Args>
void errorf(fmt::format_string<Args...> format, Args&&... args) {
  write(Level::Error, fmt::format(format, std::forward<Args>(args)...));
}

// Opens (appending) the log file; lines written before this only went to standard error.
bool openFile(const std::string& path);
void closeFile();
// Standard error output can be silenced (tests, benchmarks); the file and captures still get lines.
void setEchoToStderr(bool echo);

using Sink = std::function<void(Level, std::string_view)>;
// Adds a listener for every line; returns an id for removeSink. Main thread only.
int addSink(Sink sink);
void removeSink(int id);

const char* levelName(Level level);

}  // namespace eng::log
