/*
 * Accepts screenshots on the caller's thread and encodes them one at a time on a single worker.
 * write opens the file and queues a job that owns it; work takes jobs in order and encode closes
 * the file. mutex_ guards the queue, the flags and the failure count, wake_ tells the worker of
 * new jobs or the end, and idle_ tells waiters that the queue has drained.
 */
#include "engine/render/ScreenshotWriter.h"

#include "engine/core/Log.h"
#include "engine/render/PngWriter.h"

#include <filesystem>

namespace eng {

ScreenshotWriter::~ScreenshotWriter() {
  {
    std::lock_guard lock(mutex_);
    // Set under the lock, so the worker cannot miss it between testing its condition and going to
    // sleep.
    stopping_ = true;
  }
  wake_.notify_all();
  if (worker_.joinable()) worker_.join();
}

bool ScreenshotWriter::write(const std::string& path, int width, int height, std::vector<std::uint8_t> rgba) {
  // Widened before multiplying, since the product could overflow an int.
  if (width <= 0 || height <= 0 || rgba.size() < std::size_t(width) * std::size_t(height) * 4) {
    log::errorf("cannot write {}: {}x{} pixels but {} bytes", path, width, height, rgba.size());
    return false;
  }
  // A folder that cannot be made shows up as a failing fopen just below.
  std::error_code ignored;
  auto folder = std::filesystem::path(path).parent_path();
  if (!folder.empty()) std::filesystem::create_directories(folder, ignored);
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) {
    log::errorf("cannot write {}: the file cannot be created", path);
    return false;
  }
  {
    std::lock_guard lock(mutex_);
    jobs_.push_back({path, file, width, height, std::move(rgba)});
    if (!worker_.joinable()) worker_ = std::thread([this] { work(); });
  }
  wake_.notify_one();
  return true;
}

void ScreenshotWriter::waitUntilWritten() {
  std::unique_lock lock(mutex_);
  // An empty queue is not enough: the job being written has already left it, and busy_ stands for
  // it.
  idle_.wait(lock, [this] { return jobs_.empty() && !busy_; });
}

int ScreenshotWriter::failures() const {
  std::lock_guard lock(mutex_);
  return failures_;
}

void ScreenshotWriter::work() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
    if (jobs_.empty()) return;  // stopping, and nothing left to write
    Job job = std::move(jobs_.front());
    jobs_.pop_front();
    busy_ = true;
    // Encoding runs unlocked so that write can queue more meanwhile.
    lock.unlock();
    bool written = encode(job);
    lock.lock();
    busy_ = false;
    if (!written) ++failures_;
    if (jobs_.empty()) idle_.notify_all();
  }
}

bool ScreenshotWriter::encode(Job& job) {
  std::vector<std::uint8_t> png = PngWriter::encode(job.width, job.height, job.rgba);
  bool written = !png.empty() && std::fwrite(png.data(), 1, png.size(), job.file) == png.size();
  // fclose comes first in the expression so that it runs even after a failed write; it also
  // flushes, so its own failure counts.
  written = std::fclose(job.file) == 0 && written;
  if (!written) {
    log::errorf("cannot write {}: the image could not be encoded or the disk refused it", job.path);
    return false;
  }
  log::infof("screenshot written to {}", job.path);
  return true;
}

}  // namespace eng
