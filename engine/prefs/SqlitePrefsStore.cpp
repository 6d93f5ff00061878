#include "engine/prefs/SqlitePrefsStore.h"

#include <sqlite3.h>

#include <algorithm>
#include <bit>
#include <chrono>
#include <cctype>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <limits>
#include <thread>

#include "engine/core/Log.h"
#include "engine/prefs/SqliteFailure.h"
#include "engine/prefs/WalCheckpointer.h"

namespace eng {
namespace {

namespace fs = std::filesystem;

constexpr const char* kSchema =
    "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, kind TEXT NOT NULL "
    "CHECK (kind IN ('int','float','string')), value NOT NULL) WITHOUT ROWID";

constexpr const char* kUpsert =
    "INSERT INTO prefs(key, kind, value) VALUES(?1, ?2, ?3) "
    "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value";

// The common write: a key that exists, with the kind it had. SQLite evaluates the CHECK on
// kind only where a statement sets kind, and it evaluates that IN list by building a
// temporary b-tree, page cache and all, on every run: the upsert spends more than half its
// time there, and the heap churn it causes halves the rate again when malloc gives the pages
// back to the system each time. Same parameter numbers as the upsert (?2 unused).
constexpr const char* kUpdateValue = "UPDATE prefs SET value = ?3 WHERE key = ?1";

// The companions SQLite keeps beside a database. Left behind next to a fresh prefs.db, a log
// or journal would be replayed into it, so each moves with its database or nothing starts.
constexpr const char* kCompanionSuffixes[] = {"-wal", "-shm", "-journal"};

// Errors that say the file itself is not a sound prefs database. Anything else (busy, full
// disk, I/O error, no permission) says nothing against the file, which is then left alone.
bool isDamage(int rc) {
  int primary = rc & 0xff;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

// CREATE statements compared as SQLite keeps them: case and spacing may differ.
std::string normalizedSql(std::string_view sql) {
  std::string out;
  for (char c : sql) {
    char lower = char(std::tolower(static_cast<unsigned char>(c)));
    if (std::isspace(static_cast<unsigned char>(c))) {
      if (!out.empty() && out.back() != ' ') out += ' ';
    } else if (lower == '(' || lower == ')' || lower == ',') {
      if (!out.empty() && out.back() == ' ') out.pop_back();
      out += lower;
      out += ' ';
    } else {
      out += lower;
    }
  }
  while (!out.empty() && (out.back() == ' ' || out.back() == ';')) out.pop_back();
  return out;
}

// Runs a statement to its end, collecting the first column of every row as text.
int queryColumn(sqlite3* db, const char* sql, std::vector<std::string>& rows) {
  sqlite3_stmt* stmt = nullptr;
  int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
  while (rc == SQLITE_OK || rc == SQLITE_ROW) {
    rc = sqlite3_step(stmt);
    if (rc == SQLITE_ROW) {
      auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
      rows.emplace_back(text ? text : "");
    }
  }
  sqlite3_finalize(stmt);  // its code repeats the step's, already in rc
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

std::string timeStamp() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
  return text;
}

bool pathTaken(const std::string& path) {
  std::error_code ec;
  return fs::exists(fs::symlink_status(path, ec));
}

// Renames dbPath (and its companions) to dbPath.LABEL-STAMP, adding -2, -3... when that name
// is taken, so that nothing is ever overwritten.
bool moveAside(const std::string& dbPath, std::string_view label, std::string& movedTo, std::string& error) {
  const std::string base = fmt::format("{}.{}-{}", dbPath, label, timeStamp());
  movedTo = base;
  for (int n = 2; pathTaken(movedTo) || pathTaken(movedTo + "-wal") || pathTaken(movedTo + "-journal"); ++n)
    movedTo = fmt::format("{}-{}", base, n);
  std::error_code ec;
  fs::rename(dbPath, movedTo, ec);
  if (ec) {
    error = fmt::format("cannot move {} aside to {}: {}", dbPath, movedTo, ec.message());
    return false;
  }
  for (const char* suffix : kCompanionSuffixes) {
    if (!pathTaken(dbPath + suffix)) continue;
    fs::rename(dbPath + suffix, movedTo + suffix, ec);
    if (ec) {
      error = fmt::format("moved {} to {} but cannot move {}{} with it: {}", dbPath, movedTo, dbPath,
                          suffix, ec.message());
      return false;
    }
  }
  return true;
}

// The checkpoint thread sometimes holds the log's write lock for a few microseconds: when it
// reads the log header while this connection is rewriting it, it takes the lock to read it
// again safely. A write that meets that lock retries with short sleeps, far below a frame;
// only a lock held much longer (another program writing prefs.db) makes the write fail.
int retryBriefly(void*, int attempts) {
  constexpr int kAttempts = 200;  // about 10 ms in all
  if (attempts >= kAttempts) return 0;
  if (attempts < 8)
    std::this_thread::yield();
  else
    std::this_thread::sleep_for(std::chrono::microseconds(50));
  return 1;
}

bool sameValue(const PrefValue& a, const PrefValue& b) {
  if (a.index() != b.index()) return false;
  // Bits, not ==: NaN would never compare equal, and 0.0 == -0.0 would hide a change.
  if (auto* f = std::get_if<float>(&a)) return std::bit_cast<std::uint32_t>(*f) == std::bit_cast<std::uint32_t>(std::get<float>(b));
  return a == b;
}

// The value of a row, when its stored type is the one its kind says.
std::optional<PrefValue> rowValue(std::string_view kind, sqlite3_stmt* row, int column, std::string& problem) {
  int type = sqlite3_column_type(row, column);
  if (kind == "int" && type == SQLITE_INTEGER) {
    sqlite3_int64 v = sqlite3_column_int64(row, column);
    if (v >= std::numeric_limits<std::int32_t>::min() && v <= std::numeric_limits<std::int32_t>::max())
      return PrefValue(std::int32_t(v));
    problem = fmt::format("the int {} does not fit in 32 bits", v);
    return std::nullopt;
  }
  if (kind == "float" && type == SQLITE_FLOAT) return PrefValue(float(sqlite3_column_double(row, column)));
  if (kind == "string" && type == SQLITE_TEXT) {
    auto* text = reinterpret_cast<const char*>(sqlite3_column_text(row, column));
    return PrefValue(std::string(text, std::size_t(sqlite3_column_bytes(row, column))));
  }
  static constexpr const char* typeNames[] = {"?", "INTEGER", "REAL", "TEXT", "BLOB", "NULL"};
  problem = fmt::format("its kind is '{}' but its value is stored as {}", kind,
                        type >= 1 && type <= 5 ? typeNames[type] : "?");
  return std::nullopt;
}

}  // namespace

std::unique_ptr<SqlitePrefsStore> SqlitePrefsStore::open(const std::string& profileDir, OpenReport& report) {
  return open(profileDir, report, Options{});
}

std::unique_ptr<SqlitePrefsStore> SqlitePrefsStore::open(const std::string& profileDir, OpenReport& report,
                                                         const Options& options) {
  report = {};
  std::error_code ec;
  fs::create_directories(profileDir, ec);
  if (ec) {
    report.error = fmt::format("cannot create the profile folder {}: {}", profileDir, ec.message());
    log::error(report.error);
    return nullptr;
  }
  auto lock = ProfileLock::acquire(profileDir, report.error);
  if (!lock) {
    log::error(report.error);
    return nullptr;
  }
  std::unique_ptr<SqlitePrefsStore> store(new SqlitePrefsStore(std::move(*lock), profileDir, options));
  if (!store->start(report)) return nullptr;
  return store;
}

SqlitePrefsStore::SqlitePrefsStore(ProfileLock lock, std::string profileDir, const Options& options)
    : lock_(std::move(lock)),
      profileDir_(std::move(profileDir)),
      dbPath_((fs::path(profileDir_) / "prefs.db").string()),
      options_(options) {}

SqlitePrefsStore::~SqlitePrefsStore() { disconnect(); }

// Connects to prefs.db, moving a damaged one aside first; then starts the checkpoint thread.
bool SqlitePrefsStore::start(OpenReport& report) {
  std::string reason;
  ConnectOutcome outcome = connect(reason, report.skippedRows);
  if (outcome == ConnectOutcome::Damaged) {
    std::string moveError;
    if (!moveAside(dbPath_, "damaged", report.movedTo, moveError)) {
      report.error = fmt::format("{} cannot be read ({}) and {}", dbPath_, reason, moveError);
      log::error(report.error);
      return false;
    }
    report.notice = fmt::format(
        "Your saved progress could not be read: {}. A fresh profile has started; the old file "
        "was moved to {}", reason, report.movedTo);
    log::error(report.notice);
    report.skippedRows = 0;
    outcome = connect(reason, report.skippedRows);
  }
  if (outcome != ConnectOutcome::Ready) {
    report.error = fmt::format("cannot open the preferences {}: {}", dbPath_, reason);
    log::error(report.error);
    return false;
  }
  // Two checkpoint intervals ahead: a request waits for a lull, and the log goes on
  // growing in the meantime.
  const WalCheckpointer::Headroom headroom{2 * options_.checkpointFrames, std::int64_t(kKeptLogBytes)};
  checkpointer_ = WalCheckpointer::start(dbPath_, headroom, reason);
  if (!checkpointer_) {
    report.error = reason;
    log::error(report.error);
    disconnect();
    return false;
  }
  return true;
}

// Opens prefs.db and proves it before writing anything to it: an existing file is only read
// (schema, quick_check, every row) until it has shown itself to be a sound prefs database.
SqlitePrefsStore::ConnectOutcome SqlitePrefsStore::connect(std::string& reason, int& skippedRows) {
  const bool existed = pathTaken(dbPath_);
  values_.clear();
  noteChange();
  walFrames_ = 0;
  nextCheckpointAt_ = options_.checkpointFrames;
  int rc = sqlite3_open_v2(dbPath_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                           nullptr);
  if (rc != SQLITE_OK) {
    reason = describeSqliteFailure(db_, rc);
    disconnect();
    return existed ? ConnectOutcome::Damaged : ConnectOutcome::Failed;
  }
  // Until the file is proven, closing must not checkpoint a log into it.
  rc = sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  if (rc == SQLITE_OK) rc = sqlite3_busy_handler(db_, &retryBriefly, nullptr);
  bool damaged = false;
  bool ok = rc == SQLITE_OK && prepareSchema(reason, damaged) && loadRows(reason, damaged, skippedRows);
  if (rc != SQLITE_OK) reason = describeSqliteFailure(db_, rc);
  if (ok) {
    rc = sqlite3_prepare_v3(db_, kUpsert, -1, SQLITE_PREPARE_PERSISTENT, &upsert_, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_prepare_v3(db_, kUpdateValue, -1, SQLITE_PREPARE_PERSISTENT, &updateValue_, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    if (rc != SQLITE_OK) {
      reason = describeSqliteFailure(db_, rc);
      ok = false;
    }
  }
  noteChange();  // the rows loaded
  if (!ok) {
    disconnect();
    values_.clear();
    return damaged ? ConnectOutcome::Damaged : ConnectOutcome::Failed;
  }
  // The hook replaces SQLite's automatic checkpoint (which the pragma has already turned off).
  sqlite3_wal_hook(db_, &SqlitePrefsStore::onWalCommit, this);
  return ConnectOutcome::Ready;
}

// Reads the schema; then switches to WAL and creates the table in an empty database.
bool SqlitePrefsStore::prepareSchema(std::string& reason, bool& damaged) {
  std::vector<std::string> objects, prefsSql, check;
  int rc = queryColumn(db_, "SELECT name FROM sqlite_schema", objects);
  if (rc == SQLITE_OK) rc = queryColumn(db_, "SELECT sql FROM sqlite_schema WHERE type = 'table' AND name = 'prefs'", prefsSql);
  if (rc == SQLITE_OK && !objects.empty()) rc = queryColumn(db_, "PRAGMA quick_check", check);
  if (rc != SQLITE_OK) {
    reason = describeSqliteFailure(db_, rc);
    damaged = isDamage(rc);
    return false;
  }
  if (!objects.empty()) {
    if (prefsSql.empty() || normalizedSql(prefsSql.front()) != normalizedSql(kSchema)) {
      reason = prefsSql.empty() ? "it has no prefs table" : "its prefs table has another shape";
      damaged = true;
      return false;
    }
    if (check.empty() || check.front() != "ok") {
      reason = fmt::format("the integrity check says: {}", check.empty() ? "nothing" : check.front());
      damaged = true;
      return false;
    }
  }
  std::vector<std::string> mode;
  rc = queryColumn(db_, "PRAGMA journal_mode=WAL", mode);
  if (rc == SQLITE_OK && (mode.empty() || mode.front() != "wal")) {
    reason = fmt::format("it cannot use a write-ahead log (journal mode stays {})", mode.empty() ? "?" : mode.front());
    return false;
  }
  if (rc == SQLITE_OK) rc = sqlite3_exec(db_, "PRAGMA synchronous=NORMAL; PRAGMA wal_autocheckpoint=0;", nullptr, nullptr, nullptr);
  if (rc == SQLITE_OK && objects.empty()) rc = sqlite3_exec(db_, kSchema, nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) {
    reason = describeSqliteFailure(db_, rc);
    damaged = isDamage(rc);
    return false;
  }
  return true;
}

// Loads every row into memory. A row whose value's type disagrees with its kind is skipped
// and logged but stays in the database: the next write of its key replaces it.
bool SqlitePrefsStore::loadRows(std::string& reason, bool& damaged, int& skippedRows) {
  sqlite3_stmt* stmt = nullptr;
  int rc = sqlite3_prepare_v2(db_, "SELECT key, kind, value FROM prefs", -1, &stmt, nullptr);
  while (rc == SQLITE_OK || rc == SQLITE_ROW) {
    rc = sqlite3_step(stmt);
    if (rc != SQLITE_ROW) break;
    auto* keyText = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
    std::string key(keyText ? keyText : "", std::size_t(sqlite3_column_bytes(stmt, 0)));
    auto* kindText = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1));
    std::string problem;
    if (auto value = rowValue(kindText ? kindText : "", stmt, 2, problem)) {
      values_.set(key, std::move(*value));
    } else {
      ++skippedRows;
      log::errorf("preferences: key '{}' in {} is ignored: {}", key, dbPath_, problem);
    }
  }
  sqlite3_finalize(stmt);
  if (rc != SQLITE_DONE) {
    reason = describeSqliteFailure(db_, rc);
    damaged = isDamage(rc);
    return false;
  }
  return true;
}

void SqlitePrefsStore::disconnect() {
  checkpointer_.reset();  // first, so that ours is the last connection and its close checkpoints
  // sqlite3_finalize repeats the last step's code, reported then.
  if (upsert_) sqlite3_finalize(upsert_);
  if (updateValue_) sqlite3_finalize(updateValue_);
  upsert_ = updateValue_ = nullptr;
  if (db_) {
    if (int rc = sqlite3_close(db_); rc != SQLITE_OK)
      log::errorf("preferences: closing {} failed: {}", dbPath_, sqlite3_errstr(rc));
  }
  db_ = nullptr;
}

const PrefValue* SqlitePrefsStore::find(std::string_view key) const { return values_.find(key); }

bool SqlitePrefsStore::write(std::string_view key, const PrefValue& value) {
  PrefValue* held = values_.find(key);
  if (held && sameValue(*held, value)) return true;
  const bool sameKind = held && held->index() == value.index();
  if (!storeRow(sameKind ? updateValue_ : upsert_, key, value)) return false;
  if (held)
    *held = value;
  else
    values_.set(key, value);
  noteChange();
  return true;
}

// The memory copy changes only once the transaction has committed, so that a refused commit
// leaves it as the disk has it. Every row goes through the upsert: a key written twice in one
// batch, or changing kind, must get the kind of its last value.
bool SqlitePrefsStore::writeAll(std::span<const PrefEntry> writes) {
  std::vector<const PrefEntry*> changes;
  for (const PrefEntry& entry : writes) {
    const PrefValue* held = values_.find(entry.key);
    if (!held || !sameValue(*held, entry.value)) changes.push_back(&entry);
  }
  if (changes.empty()) return true;
  if (changes.size() == 1) return write(changes.front()->key, changes.front()->value);
  if (!db_) {
    log::errorf("preferences: cannot store key '{}' and {} more: no database is open", changes.front()->key,
                changes.size() - 1);
    noteFailure("no profile database is open");
    return false;
  }
  if (!runTransactionStatement("BEGIN IMMEDIATE")) return false;
  for (const PrefEntry* entry : changes) {
    if (!storeRow(upsert_, entry->key, entry->value)) {
      rollBack();
      return false;
    }
  }
  if (!runTransactionStatement("COMMIT")) {
    rollBack();
    return false;
  }
  for (const PrefEntry* entry : changes) values_.set(entry->key, entry->value);
  noteChange();
  return true;
}

bool SqlitePrefsStore::runTransactionStatement(const char* sql) {
  int rc = sqlite3_exec(db_, sql, nullptr, nullptr, nullptr);
  if (rc == SQLITE_OK) return true;
  std::string why = describeSqliteFailure(db_, rc);
  log::errorf("preferences: {} failed in {}: {}", sql, dbPath_, why);
  noteFailure(std::move(why));
  return false;
}

// A failed statement or COMMIT may have ended the transaction already (SQLite rolls back by
// itself after a full disk or an I/O error); otherwise it is still open and is rolled back here.
void SqlitePrefsStore::rollBack() {
  if (sqlite3_get_autocommit(db_)) return;
  if (int rc = sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr); rc != SQLITE_OK)
    log::errorf("preferences: ROLLBACK failed in {}: {}", dbPath_, describeSqliteFailure(db_, rc));
}

// One statement, upsert or update: committed to the log when sqlite3_step returns, unless a
// transaction of writeAll is open.
bool SqlitePrefsStore::storeRow(sqlite3_stmt* stmt, std::string_view key, const PrefValue& value) {
  if (!stmt) {
    log::errorf("preferences: cannot store key '{}': no database is open", key);
    noteFailure("no profile database is open");
    return false;
  }
  // SQLITE_STATIC: the texts outlive the step, and every parameter is bound again next time.
  int rc = sqlite3_bind_text(stmt, 1, key.data(), int(key.size()), SQLITE_STATIC);
  if (rc == SQLITE_OK) rc = sqlite3_bind_text(stmt, 2, prefKindName(value), -1, SQLITE_STATIC);
  if (rc == SQLITE_OK) {
    if (auto* i = std::get_if<std::int32_t>(&value))
      rc = sqlite3_bind_int(stmt, 3, *i);
    else if (auto* f = std::get_if<float>(&value))
      rc = sqlite3_bind_double(stmt, 3, *f);  // a NaN binds as NULL, which NOT NULL refuses
    else {
      auto& s = std::get<std::string>(value);
      rc = sqlite3_bind_text(stmt, 3, s.data(), int(s.size()), SQLITE_STATIC);
    }
  }
  if (rc == SQLITE_OK) rc = sqlite3_step(stmt);
  sqlite3_reset(stmt);  // returns the step's error again, reported below
  // The memory copy said the row exists; should it not (changed behind the store's back),
  // the upsert puts it back.
  if (rc == SQLITE_DONE && stmt == updateValue_ && sqlite3_changes(db_) == 0) return storeRow(upsert_, key, value);
  if (rc != SQLITE_DONE) {
    std::string why = describeSqliteFailure(db_, rc);
    log::errorf("preferences: could not store key '{}' in {}: {} (code {})", key, dbPath_, why,
                sqlite3_extended_errcode(db_));
    noteFailure(std::move(why));
    return false;
  }
  return true;
}

// One request each time the log grows by another checkpointFrames, as SQLite's automatic
// checkpoint would run. Asking at every commit past the mark made the thread checkpoint (and
// fsync) back to back under a stream of writes, which halved the write rate: a stream never
// leaves the log fully copied, so it does not restart from frame 0 until the writes pause.
int SqlitePrefsStore::onWalCommit(void* self, sqlite3*, const char*, int frames) {
  auto* store = static_cast<SqlitePrefsStore*>(self);
  if (frames < store->walFrames_) store->nextCheckpointAt_ = store->options_.checkpointFrames;  // restarted
  store->walFrames_ = frames;
  if (!store->checkpointer_) return SQLITE_OK;
  store->checkpointer_->noteCommit(frames);
  if (frames >= store->nextCheckpointAt_) {
    store->checkpointer_->request();
    store->nextCheckpointAt_ = frames + store->options_.checkpointFrames;
  }
  return SQLITE_OK;
}

std::vector<PrefEntry> SqlitePrefsStore::entries() const { return values_.sortedEntries(); }

// RESTART leaves the log file as long as it is, and the next write starts it again from its
// first frame, rewriting pages the file already has. Appending to a file instead makes a write
// wait on the file system far more often (blocks to allocate, the journal): measured here
// under load, appended writes took up to 4-8 ms where rewritten ones stayed under 0.1 ms. A log
// that a long stream of writes left larger than kKeptLogBytes gives its space back (TRUNCATE).
void SqlitePrefsStore::quietMoment() {
  if (!db_ || walFrames_ == 0) return;
  std::error_code ec;
  const auto logBytes = fs::file_size(dbPath_ + "-wal", ec);
  const int mode = !ec && logBytes <= kKeptLogBytes ? SQLITE_CHECKPOINT_RESTART : SQLITE_CHECKPOINT_TRUNCATE;
  // BUSY: the background thread is at it.
  int rc = sqlite3_wal_checkpoint_v2(db_, "main", mode, nullptr, nullptr);
  if (rc == SQLITE_OK) {
    walFrames_ = 0;
    nextCheckpointAt_ = options_.checkpointFrames;
    if (mode == SQLITE_CHECKPOINT_TRUNCATE && checkpointer_) checkpointer_->reserveLogAhead(0);
  } else if (rc != SQLITE_BUSY)
    log::errorf("preferences: checkpoint of {} failed: {}", dbPath_, describeSqliteFailure(db_, rc));
}

bool SqlitePrefsStore::reset(OpenReport& report) {
  report = {};
  disconnect();  // the last close checkpoints, so the moved file holds every write
  std::string moveError;
  if (!moveAside(dbPath_, "reset", report.movedTo, moveError)) {
    report.error = moveError;
    log::error(report.error);
    OpenReport reopen;
    start(reopen);  // carry on with the old database if it is still in place
    return false;
  }
  if (!start(report)) return false;
  report.notice = fmt::format("The preferences were moved to {}; a fresh profile has started.", report.movedTo);
  log::info(report.notice);
  return true;
}

int SqlitePrefsStore::backgroundCheckpoints() const { return checkpointer_ ? checkpointer_->completed() : 0; }

}  // namespace eng
