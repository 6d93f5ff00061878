/*
 * Runs passive WAL checkpoints on one background thread that has a SQLite connection to itself.
 * The writer only sets flags under mutex_ and signals wake_; run() sleeps on that condition, lets
 * waitForLull() watch the commit counter until it stands still, then drops the mutex for the
 * checkpoint. The connection is opened before the thread starts and closed after the join, so two
 * threads never use it at once.
 */
#include "engine/prefs/WalCheckpointer.h"

#include <sqlite3.h>

#include "engine/core/Log.h"

namespace eng {

std::unique_ptr<WalCheckpointer> WalCheckpointer::start(const std::string& dbPath, std::string& error) {
  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(dbPath.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
  if (rc == SQLITE_OK)
    // Checkpoints sync the log and then the database; NORMAL keeps the writer's setting.
    rc = sqlite3_exec(db, "PRAGMA synchronous=NORMAL;", nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) {
    error = fmt::format("cannot open {} for checkpoints: {}", dbPath,
                        db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
    // A failed open can still leave a handle to close, and closing null does nothing. The message
    // comes first because sqlite3_errmsg reads the handle.
    sqlite3_close(db);
    return nullptr;
  }
  return std::unique_ptr<WalCheckpointer>(new WalCheckpointer(db));
}

WalCheckpointer::WalCheckpointer(sqlite3* db) : db_(db), thread_([this] { run(); }) {}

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

void WalCheckpointer::request() {
  {
    std::lock_guard lock(mutex_);
    requested_ = true;
  }
  wake_.notify_one();
}

int WalCheckpointer::completed() const {
  std::lock_guard lock(mutex_);
  return completed_;
}

void WalCheckpointer::run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return requested_ || stopping_; });
    if (stopping_ || !waitForLull(lock)) return;
    // Cleared before the mutex is released, so a request made during the checkpoint gets another
    // run.
    requested_ = false;
    lock.unlock();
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

void WalCheckpointer::checkpoint() {
  // PASSIVE never waits for the writer: it copies what it can and leaves the rest for the
  // next request. BUSY only means another checkpoint (a quiet-moment one) is running.
  int rc = sqlite3_wal_checkpoint_v2(db_, "main", SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
  if (rc != SQLITE_OK && rc != SQLITE_BUSY)
    log::errorf("preferences: background checkpoint failed: {}", sqlite3_errmsg(db_));
}

}  // namespace eng
