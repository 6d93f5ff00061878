#include "engine/prefs/WalCheckpointer.h"

#include <sqlite3.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "engine/core/Log.h"

namespace eng {
namespace {

constexpr std::int64_t kLogHeaderBytes = 32;
constexpr std::int64_t kFrameHeaderBytes = 24;
constexpr std::int64_t kReserveStepBytes = 64 << 10;

int readPageSize(sqlite3* db, int& pageSize) {
  sqlite3_stmt* stmt = nullptr;
  int rc = sqlite3_prepare_v2(db, "PRAGMA page_size", -1, &stmt, nullptr);
  if (rc == SQLITE_OK) rc = sqlite3_step(stmt);
  if (rc == SQLITE_ROW) {
    pageSize = sqlite3_column_int(stmt, 0);
    rc = SQLITE_OK;
  }
  sqlite3_finalize(stmt);
  return rc;
}

}  // namespace

std::unique_ptr<WalCheckpointer> WalCheckpointer::start(const std::string& dbPath, Headroom headroom,
                                                        std::string& error) {
  sqlite3* db = nullptr;
  int pageSize = 0;
  int rc = sqlite3_open_v2(dbPath.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
  if (rc == SQLITE_OK)
    // Checkpoints sync the log and then the database; NORMAL keeps the writer's setting.
    rc = sqlite3_exec(db, "PRAGMA synchronous=NORMAL;", nullptr, nullptr, nullptr);
  if (rc == SQLITE_OK) rc = readPageSize(db, pageSize);
  if (rc != SQLITE_OK) {
    error = fmt::format("cannot open {} for checkpoints: {}", dbPath,
                        db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
    sqlite3_close(db);
    return nullptr;
  }
  std::unique_ptr<WalCheckpointer> checkpointer(
      new WalCheckpointer(db, dbPath + "-wal", headroom, int(kFrameHeaderBytes) + pageSize));
  checkpointer->reserveLogAhead(0);
  return checkpointer;
}

WalCheckpointer::WalCheckpointer(sqlite3* db, std::string logPath, Headroom headroom, int frameBytes)
    : db_(db), logPath_(std::move(logPath)), headroom_(headroom), frameBytes_(frameBytes), thread_([this] { run(); }) {}

WalCheckpointer::~WalCheckpointer() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_one();
  thread_.join();
  if (int rc = sqlite3_close(db_); rc != SQLITE_OK)
    log::errorf("preferences: closing the checkpoint connection failed: {}", sqlite3_errstr(rc));
}

// Without the mutex: the thread holds it between its waits, and when it is preempted there on
// a busy machine a writer taking it would wait out the scheduler's slice. A wake-up that
// slips between the thread's test and its wait is caught by the wait's time limit.
void WalCheckpointer::request() {
  requested_.store(true, std::memory_order_relaxed);
  wake_.notify_one();
}

int WalCheckpointer::completed() const {
  std::lock_guard lock(mutex_);
  return completed_;
}

void WalCheckpointer::run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    while (!wake_.wait_for(lock, kMissedRequestLimit,
                           [this] { return requested_.load(std::memory_order_relaxed) || stopping_; })) {
    }
    if (stopping_ || !waitForLull(lock)) return;
    requested_.store(false, std::memory_order_relaxed);
    lock.unlock();
    reserveLogAhead(logFrames_.load(std::memory_order_relaxed));
    checkpoint();
    lock.lock();
    ++completed_;
  }
}

bool WalCheckpointer::waitForLull(std::unique_lock<std::mutex>& lock) {
  for (;;) {
    const std::uint64_t before = commits_.load(std::memory_order_relaxed);
    // A request also signals wake_, but this predicate ignores it, so the gap runs its full
    // length.
    if (wake_.wait_for(lock, kQuietGap, [this] { return stopping_; })) return false;
    if (commits_.load(std::memory_order_relaxed) == before) return true;
  }
}

// Space allocated with fallocate, not written: no dirty pages for the checkpoint's fsync to
// write out. SQLite holds no POSIX locks on the log file itself (its locks are on the
// database and the index), so a descriptor of our own, closed again, drops none of them.
void WalCheckpointer::reserveLogAhead(int logFrames) const {
  if (headroom_.frames <= 0 || headroom_.maxBytes <= 0) return;
  const std::int64_t end = kLogHeaderBytes + std::int64_t(logFrames) * frameBytes_;
  // Whole steps, so that a log creeping past its reserve does not call for every few frames.
  std::int64_t size = end + std::min(std::int64_t(headroom_.frames) * frameBytes_, headroom_.maxBytes);
  size -= size % kReserveStepBytes;
  const int fd = ::open(logPath_.c_str(), O_RDWR | O_CLOEXEC);
  if (fd < 0) return;  // no log yet: SQLite makes it at the first write
  struct stat info {};
  int err = ::fstat(fd, &info) == 0 ? 0 : errno;
  if (err == 0 && size > info.st_size) err = ::posix_fallocate(fd, info.st_size, size - info.st_size);
  ::close(fd);
  // A full disk refuses the space; the writes then append as they would have without it.
  if (err != 0) log::errorf("preferences: reserving space for {} failed: {}", logPath_, std::strerror(err));
}

void WalCheckpointer::checkpoint() {
  // PASSIVE never waits for the writer: it copies what it can and leaves the rest for the
  // next request. BUSY only means another checkpoint (a quiet-moment one) is running.
  int rc = sqlite3_wal_checkpoint_v2(db_, "main", SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
  if (rc != SQLITE_OK && rc != SQLITE_BUSY)
    log::errorf("preferences: background checkpoint failed: {}", sqlite3_errmsg(db_));
}

}  // namespace eng
