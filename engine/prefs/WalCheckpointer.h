#pragma once
// Copies the write-ahead log of prefs.db back into the database on a thread of its own, so
// that no write on the main thread ever pays for a checkpoint (one takes 10-12 ms here, most
// of it in fsync). It has its own connection: SQLite connections opened without a mutex must
// not be shared between threads.
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

struct sqlite3;

namespace eng {

class WalCheckpointer {
 public:
  // Null with `error` set when the connection cannot be opened.
  static std::unique_ptr<WalCheckpointer> start(const std::string& dbPath, std::string& error);
  // Finishes a checkpoint under way, then stops the thread and closes the connection.
  ~WalCheckpointer();
  WalCheckpointer(const WalCheckpointer&) = delete;
  WalCheckpointer& operator=(const WalCheckpointer&) = delete;

  // Asks for one passive checkpoint soon. Cheap and never waits for a checkpoint: the thread
  // holds the mutex only to read its flags. Requests made while one runs merge into one more.
  void request();
  // Checkpoints run so far (tests use it to see that the writer asked for them).
  int completed() const;

 private:
  explicit WalCheckpointer(sqlite3* db);
  void run();
  void checkpoint();

  sqlite3* db_;
  mutable std::mutex mutex_;
  std::condition_variable wake_;
  bool requested_ = false;
  bool stopping_ = false;
  int completed_ = 0;
  std::thread thread_;  // last: it starts once every other member is ready
};

}  // namespace eng
