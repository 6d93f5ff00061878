#pragma once
// Copies the write-ahead log of prefs.db back into the database on a thread of its own, so
// that no write on the main thread ever pays for a checkpoint (one takes 10-12 ms here, most
// of it in fsync). It has its own connection: SQLite connections opened without a mutex must
// not be shared between threads.
//
// A checkpoint still touches what the writer needs: SQLite's in-process locks on the log
// index, and the file system journal that its fsync commits while the writer appends to the
// log. Measured here, writes that overlapped one sometimes waited 1-6 ms (the lock holder
// preempted on a busy machine; the writer's append waiting on the log's own writeback). So a
// requested checkpoint waits for a lull, kQuietGap without a commit: longer than a frame, so
// that a key written every frame (a slider being dragged) sees no checkpoint under it until
// it stops, while game writes, a few at a time, leave such lulls all the time. Under an endless
// stream of writes it waits for good, and loses nothing by it: the log cannot restart from
// frame 0 before a lull anyway, so checkpoints in the stream would not keep it from growing;
// quietMoment() (a scene load) or the end of the stream settles it.
//
// Under bursts of writes a checkpoint overlaps the next burst and the log does not restart,
// so the writer appends. An append that extends the log file waits on the file system while
// the checkpoint's fsync of that file allocates its blocks (measured: 1-7 ms per write, never
// preempted). So in each lull, before checkpointing, the thread reserves file space ahead of
// the log's end (reserveLogAhead): the writer's appends land inside the file's size and never
// extend it. The reserved tail is zeros, which SQLite reads as no frames.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

struct sqlite3;

namespace eng {

class WalCheckpointer {
 public:
  // Space reserved ahead of the log's end: `frames` frames, but never more than `maxBytes`.
  struct Headroom {
    int frames = 0;
    std::int64_t maxBytes = 0;
  };

  // Null with `error` set when the connection cannot be opened.
  static std::unique_ptr<WalCheckpointer> start(const std::string& dbPath, Headroom headroom, std::string& error);
  // Finishes a checkpoint under way, then stops the thread and closes the connection.
  ~WalCheckpointer();
  WalCheckpointer(const WalCheckpointer&) = delete;
  WalCheckpointer& operator=(const WalCheckpointer&) = delete;

  static constexpr std::chrono::milliseconds kQuietGap{20};
  // The longest a request made just as the thread goes to sleep waits to be seen.
  static constexpr std::chrono::milliseconds kMissedRequestLimit{250};

  // Asks for one passive checkpoint at the next lull in writes. Cheap and never waits: it
  // takes no lock. Requests made while one waits or runs merge into one more.
  void request();
  // Called by the writer after every commit (a plain store: there is only one writer) with the
  // log's length in frames, as SQLite reports it.
  void noteCommit(int logFrames) {
    logFrames_.store(logFrames, std::memory_order_relaxed);
    commits_.store(commits_.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
  }
  // Grows the log file to hold the headroom past `logFrames` frames; never shrinks it. Safe
  // from any thread.
  void reserveLogAhead(int logFrames) const;
  // Checkpoints run so far (tests use it to see that the writer asked for them).
  int completed() const;

 private:
  WalCheckpointer(sqlite3* db, std::string logPath, Headroom headroom, int frameBytes);
  void run();
  // False when the thread is stopping. Called and returns with the mutex held.
  bool waitForLull(std::unique_lock<std::mutex>& lock);
  void checkpoint();

  sqlite3* db_;
  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::atomic<bool> requested_{false};
  bool stopping_ = false;
  const std::string logPath_;
  const Headroom headroom_;
  const int frameBytes_;  // a frame's header and page
  std::atomic<std::uint64_t> commits_{0};
  std::atomic<int> logFrames_{0};
  int completed_ = 0;
  std::thread thread_;  // last: it starts once every other member is ready
};

}  // namespace eng
