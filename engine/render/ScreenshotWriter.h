#pragma once
// Encodes and writes screenshots on a worker thread: PNG compression takes several times as
// long as drawing and reading back a frame, and a player's frame must not wait for it.
// Opening the file happens at once, on the caller's thread, so that a path that cannot be
// written is still refused by the call that asked for it.
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace eng {

class ScreenshotWriter {
 public:
  ScreenshotWriter() = default;
  // Finishes every screenshot still waiting.
  ~ScreenshotWriter();
  ScreenshotWriter(const ScreenshotWriter&) = delete;
  ScreenshotWriter& operator=(const ScreenshotWriter&) = delete;

  // rgba: width * height * 4 bytes, rows from the top. False (with the reason logged) when
  // the pixels do not fit the size or the file cannot be created; the encoding and writing
  // that follow log their own failures.
  bool write(const std::string& path, int width, int height, std::vector<std::uint8_t> rgba);
  // Returns once every screenshot asked for so far is on disk (or has failed, logged).
  void waitUntilWritten();
  // Screenshots that failed after write() accepted them, since the start.
  int failures() const;

 private:
  struct Job {
    std::string path;
    std::FILE* file;
    int width, height;
    std::vector<std::uint8_t> rgba;
  };
  void work();
  static bool encode(Job& job);

  mutable std::mutex mutex_;
  std::condition_variable wake_, idle_;
  std::deque<Job> jobs_;
  bool busy_ = false;
  bool stopping_ = false;
  int failures_ = 0;
  std::thread worker_;  // started with the first screenshot
};

}  // namespace eng
