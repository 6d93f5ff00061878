/*
 * Sends each line to standard error, to a log file if one is open, and to the registered sinks.
 * All of them live in one shared state guarded by a mutex.
 */
#include "engine/core/Log.h"

#include <cstdio>
#include <mutex>
#include <vector>

namespace eng::log {
namespace {

struct LogState {
  std::mutex mutex;  // the background scene loader may log while parsing
  FILE* file = nullptr;
  bool echo = true;
  int nextSinkId = 1;
  std::vector<std::pair<int, Sink>> sinks;
};

LogState& state() {
  // Built on first use, so logging also works during static initialisation.
  static LogState s;
  return s;
}

}  // namespace

const char* levelName(Level level) {
  switch (level) {
    case Level::Info: return "info";
    case Level::Warning: return "warning";
    case Level::Error: return "error";
  }
  return "?";
}

void write(Level level, std::string_view message) {
  auto& s = state();
  std::vector<std::pair<int, Sink>> sinks;
  {
    std::lock_guard lock(s.mutex);
    if (s.echo) std::fprintf(stderr, "[%s] %.*s\n", levelName(level), int(message.size()), message.data());
    if (s.file) {
      // The precision bounds the read, as a string_view need not end in a null; the flush hands
      // each line to the system at once.
      std::fprintf(s.file, "[%s] %.*s\n", levelName(level), int(message.size()), message.data());
      std::fflush(s.file);
    }
    // Copied so that sinks run unlocked: one that logs or removes itself would otherwise deadlock
    // on this mutex.
    sinks = s.sinks;
  }
  for (auto& [id, sink] : sinks) sink(level, message);
}

bool openFile(const std::string& path) {
  auto& s = state();
  std::lock_guard lock(s.mutex);
  if (s.file) std::fclose(s.file);
  // On failure this stays null and write skips the file.
  s.file = std::fopen(path.c_str(), "a");
  return s.file != nullptr;
}

void closeFile() {
  auto& s = state();
  std::lock_guard lock(s.mutex);
  if (s.file) std::fclose(s.file);
  s.file = nullptr;
}

void setEchoToStderr(bool echo) {
  auto& s = state();
  std::lock_guard lock(s.mutex);
  s.echo = echo;
}

int addSink(Sink sink) {
  auto& s = state();
  std::lock_guard lock(s.mutex);
  // Ids are not reused after removal.
  int id = s.nextSinkId++;
  s.sinks.emplace_back(id, std::move(sink));
  return id;
}

void removeSink(int id) {
  auto& s = state();
  std::lock_guard lock(s.mutex);
  std::erase_if(s.sinks, [id](auto& entry) { return entry.first == id; });
}

}  // namespace eng::log
