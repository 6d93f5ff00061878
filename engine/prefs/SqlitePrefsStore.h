#pragma once
// The durable preferences store: one SQLite database, prefs.db, in the profile folder.
//
//   CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL,
//                      kind TEXT NOT NULL CHECK (kind IN ('int','float','string')),
//                      value NOT NULL) WITHOUT ROWID;
//
// with the value stored as INTEGER, REAL or TEXT to match its kind, so that
// `sqlite3 prefs.db 'select * from prefs'` shows a player's whole profile.
//
// Contract (main thread only, like every PrefsStore):
// - Reads come from an in-memory copy loaded at open; they never touch the disk.
// - A write that returns true is committed (WAL, synchronous=NORMAL): a crash of the game,
//   even SIGKILL, never loses it. A write of the value a key already holds does nothing.
//   writeAll commits its writes in one transaction: a crash leaves all of them or none.
// - A refused write or commit leaves the memory copy as the disk has it, logs the keys and
//   notes the reason in words (lastFailure).
// - A write never runs a checkpoint. SQLite's automatic checkpoint is off; the writer asks a
//   background thread (WalCheckpointer) for one each time the log grows by
//   Options::checkpointFrames, which it runs at the next lull in writes; quietMoment() runs
//   one too. A write may wait up to about 10 ms for a lock, and then fails (retryBriefly).
//   The thread also keeps file space reserved ahead of the log's end, so that a write does not
//   grow the log file while a checkpoint syncs it (WalCheckpointer::reserveLogAhead).
// - One store per profile folder at a time, across processes (ProfileLock).
// - A prefs.db that is not a database, is damaged or has another schema is never written: it
//   is moved aside next to itself with a time stamp in its name and a fresh profile starts.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/PrefsStore.h"
#include "engine/prefs/PrefsCache.h"
#include "engine/prefs/ProfileLock.h"

struct sqlite3;
struct sqlite3_stmt;

namespace eng {

class WalCheckpointer;

class SqlitePrefsStore final : public PrefsStore {
 public:
  // What open (or reset) has to tell the caller, who shows the messages to the player; both
  // are in the log already.
  struct OpenReport {
    std::string error;    // why the store is not usable (open returned null, reset false)
    std::string notice;   // a database was moved aside: what happened and where it went
    std::string movedTo;  // the moved database's new path, empty when nothing moved
    int skippedRows = 0;  // rows ignored because their value's type disagrees with their kind
  };

  struct Options {
    // Log size, in frames (pages), past which the writer asks for a background checkpoint;
    // SQLite's own automatic checkpoint uses the same figure.
    int checkpointFrames = 1000;
  };

  // Creates the folder if needed, takes the profile lock and opens DIR/prefs.db. Null, with
  // report.error set, when another game holds the profile or the folder or database cannot be
  // used at all; a damaged database does not make it fail (see the contract above).
  static std::unique_ptr<SqlitePrefsStore> open(const std::string& profileDir, OpenReport& report);
  static std::unique_ptr<SqlitePrefsStore> open(const std::string& profileDir, OpenReport& report,
                                                const Options& options);
  ~SqlitePrefsStore() override;
  SqlitePrefsStore(const SqlitePrefsStore&) = delete;
  SqlitePrefsStore& operator=(const SqlitePrefsStore&) = delete;

  const PrefValue* find(std::string_view key) const override;
  bool write(std::string_view key, const PrefValue& value) override;
  bool writeAll(std::span<const PrefEntry> writes) override;
  std::vector<PrefEntry> entries() const override;
  // Checkpoints the whole log, so that the next write starts it again from the top; a scene
  // load is the time for it. A log grown past kKeptLogBytes is cut back to nothing (and its
  // space reserved again).
  void quietMoment() override;
  // About 2000 frames of 4 KiB pages: the space the checkpointer reserves ahead of a fresh log.
  static constexpr std::uintmax_t kKeptLogBytes = 8u << 20;

  // `drift prefs reset --yes`: moves prefs.db aside as prefs.db.reset-STAMP (it is never
  // deleted) and goes on with a fresh, empty profile. report.notice tells where it went.
  // False with report.error set when it could not; the store then refuses writes if it
  // could not reopen a database either.
  bool reset(OpenReport& report);

  const std::string& databasePath() const { return dbPath_; }
  // Background checkpoints run so far; tests use it to see that the writer asks for them.
  int backgroundCheckpoints() const;

 private:
  enum class ConnectOutcome { Ready, Damaged, Failed };

  SqlitePrefsStore(ProfileLock lock, std::string profileDir, const Options& options);
  bool start(OpenReport& report);
  ConnectOutcome connect(std::string& reason, int& skippedRows);
  bool prepareSchema(std::string& reason, bool& damaged);
  bool loadRows(std::string& reason, bool& damaged, int& skippedRows);
  void disconnect();
  bool storeRow(sqlite3_stmt* stmt, std::string_view key, const PrefValue& value);
  bool runTransactionStatement(const char* sql);
  void rollBack();
  static int onWalCommit(void* self, sqlite3* db, const char* dbName, int frames);

  ProfileLock lock_;
  std::string profileDir_;
  std::string dbPath_;
  Options options_;
  sqlite3* db_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;       // new keys and changes of kind
  sqlite3_stmt* updateValue_ = nullptr;  // a new value of the kind the key already holds
  int walFrames_ = 0;  // frames in the log after the last commit, as SQLite reported them
  int nextCheckpointAt_ = 0;  // log size at which the writer asks for the next checkpoint
  std::unique_ptr<WalCheckpointer> checkpointer_;
  PrefsCache values_;
};

}  // namespace eng
