// The durable store's promises seen from outside: what it reads back, what it leaves on disk,
// and what it refuses.
#include "engine/prefs/SqlitePrefsStore.h"

#include <gtest/gtest.h>

#include <bit>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <thread>

#include "engine/prefs/PrefsTestSupport.h"

namespace {

using eng::SqlitePrefsStore;
using prefs_test::ErrorCapture;
using prefs_test::RawDb;
using prefs_test::ScratchDir;

// Returns null after recording a failure, so callers check the pointer with ASSERT_TRUE before
// use. EXPECT is used here because gtest's ASSERT macros need a function returning void. The empty
// notice is part of the check: a plain open or reopen has nothing to tell the player.
std::unique_ptr<SqlitePrefsStore> openStore(const std::string& dir, SqlitePrefsStore::Options options = {}) {
  SqlitePrefsStore::OpenReport report;
  auto store = SqlitePrefsStore::open(dir, report, options);
  EXPECT_TRUE(store) << report.error;
  EXPECT_EQ(report.notice, "");
  return store;
}

// A log that is missing or cannot be examined counts as 0 bytes; the error_code overload keeps
// file_size from throwing.
std::uintmax_t walSize(const std::string& dir) {
  std::error_code ec;
  auto size = std::filesystem::file_size(dir + "/prefs.db-wal", ec);
  return ec ? 0 : size;
}

// The log's bytes: its size says little, as the store reserves the file's space ahead.
std::string walBytes(const std::string& dir) { return prefs_test::readBytes(dir + "/prefs.db-wal"); }

// The inner block destroys the first store before the second open, which would otherwise be
// refused because the profile is in use.
TEST(SqlitePrefsStore, ReadsSeeWritesAndEveryWriteSurvivesReopening) {
  ScratchDir dir;
  {
    auto store = openStore(dir.path());
    ASSERT_TRUE(store);
    EXPECT_TRUE(store->setInt("Currency", 10000));
    EXPECT_TRUE(store->setFloat("MasterVolume", 0.1f));
    EXPECT_TRUE(store->setString("BestScores", "AQUAAAA="));
    // The explicit length keeps 11 bytes: ten characters, the ninth of them a NUL, and the
    // literal's closing NUL. Built from the bare pointer, the string would stop after eight and
    // the test would miss text cut at a NUL.
    EXPECT_TRUE(store->setString("Quote", std::string("it's \"a\"\0b", 11)));
    EXPECT_TRUE(store->setInt("Currency", -7));  // overwrite
    EXPECT_EQ(store->getInt("Currency"), -7);
    EXPECT_EQ(store->getFloat("MasterVolume"), 0.1f);
    EXPECT_TRUE(store->hasKey("BestScores"));
    EXPECT_FALSE(store->hasKey("Diamond"));
    EXPECT_EQ(store->getInt("Diamond", 3), 3);
  }
  auto store = openStore(dir.path());
  ASSERT_TRUE(store);
  EXPECT_EQ(store->getInt("Currency"), -7);
  // Comparing bits asks for the very same float back, with no rounding on the way through SQLite's
  // 8-byte real.
  EXPECT_EQ(std::bit_cast<std::uint32_t>(store->getFloat("MasterVolume")), std::bit_cast<std::uint32_t>(0.1f));
  EXPECT_EQ(store->getString("BestScores"), "AQUAAAA=");
  EXPECT_EQ(store->getString("Quote"), std::string("it's \"a\"\0b", 11));
  std::vector<std::string> keys;
  for (auto& entry : store->entries()) keys.push_back(entry.key);
  // The order is by key, not by time of writing, and Currency appears once although it was written
  // twice.
  EXPECT_EQ(keys, (std::vector<std::string>{"BestScores", "Currency", "MasterVolume", "Quote"}));
}

TEST(SqlitePrefsStore, AKeyHoldingAnotherKindReadsAsTheDefault) {
  ScratchDir dir;
  {
    auto store = openStore(dir.path());
    ASSERT_TRUE(store);
    store->setString("SkipIntro", "yes");
    store->setFloat("levels", 2.0f);
    EXPECT_EQ(store->getInt("SkipIntro", 1), 1);
    EXPECT_EQ(store->getFloat("SkipIntro", 0.5f), 0.5f);
    EXPECT_EQ(store->getInt("levels", 1), 1);
    EXPECT_EQ(store->getString("levels", "none"), "none");
    store->setInt("levels", 3);  // a key may change kind: the row follows
    EXPECT_EQ(store->getFloat("levels", -1.0f), -1.0f);
  }
  auto store = openStore(dir.path());
  ASSERT_TRUE(store);
  EXPECT_EQ(store->getInt("SkipIntro", 1), 1);
  EXPECT_EQ(store->getInt("levels"), 3);
  // typeof shows that the value was replaced along with the kind; a row still holding the old 2.0
  // would give int|real.
  EXPECT_EQ(RawDb(dir.file("prefs.db")).rows("SELECT kind, typeof(value) FROM prefs WHERE key = 'levels'"),
            std::vector<std::string>{"int|integer"});
}

// `sqlite3 prefs.db 'select * from prefs'` must show the whole profile: one row a key, with
// its kind and its value stored in SQLite's own type for that kind.
TEST(SqlitePrefsStore, TheDatabaseHoldsTheDocumentedTable) {
  ScratchDir dir;
  auto store = openStore(dir.path());
  ASSERT_TRUE(store);
  store->setInt("Currency", 10000);
  store->setFloat("MasterVolume", 0.5f);
  store->setString("BestScores", "AQ==");

  RawDb raw(dir.file("prefs.db"));
  // The text is compared exactly, so even a change of spacing in the statement fails here. The
  // single row also shows that the schema holds no other table or index.
  EXPECT_EQ(raw.rows("SELECT sql FROM sqlite_schema"),
            std::vector<std::string>{
                "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, kind TEXT NOT NULL CHECK (kind IN "
                "('int','float','string')), value NOT NULL) WITHOUT ROWID"});
  // WAL mode is recorded in the database file itself, which is why a separate plain connection
  // reports it too.
  EXPECT_EQ(raw.rows("PRAGMA journal_mode"), std::vector<std::string>{"wal"});
  EXPECT_EQ(raw.rows("SELECT key, kind, typeof(value), value FROM prefs ORDER BY key"),
            (std::vector<std::string>{"BestScores|string|text|AQ==", "Currency|int|integer|10000",
                                      "MasterVolume|float|real|0.5"}));

  // Standard error is joined to the output, so a complaint from the shell shows up in the
  // comparison below.
  std::string command = "sqlite3 '" + dir.file("prefs.db") + "' 'select * from prefs order by key' 2>&1";
  // A shell that is absent and a popen that fails both leave null here and lead to the skip; the
  // checks above have run by then.
  FILE* shell = std::system("command -v sqlite3 >/dev/null") == 0 ? popen(command.c_str(), "r") : nullptr;
  if (!shell) GTEST_SKIP() << "the sqlite3 shell is not installed";
  std::string output;
  char buffer[256];
  while (std::fgets(buffer, sizeof buffer, shell)) output += buffer;
  pclose(shell);
  EXPECT_EQ(output, "BestScores|string|AQ==\nCurrency|int|10000\nMasterVolume|float|0.5\n");
}

TEST(SqlitePrefsStore, WritingTheValueAKeyHoldsLeavesTheDiskAlone) {
  ScratchDir dir;
  auto store = openStore(dir.path());
  ASSERT_TRUE(store);
  store->setInt("Currency", 5);
  store->setFloat("MusicVolume", 0.25f);
  store->setString("Name", "x");
  const std::string before = walBytes(dir.path());
  // readBytes gives an empty string for a file it cannot open, so without this check two failed
  // reads would compare as equal.
  ASSERT_FALSE(before.empty());
  for (int i = 0; i < 10; ++i) {
    EXPECT_TRUE(store->setInt("Currency", 5));
    EXPECT_TRUE(store->setFloat("MusicVolume", 0.25f));
    EXPECT_TRUE(store->setString("Name", "x"));
  }
  // The comparison sits inside EXPECT_TRUE so that a failure does not print two whole binary logs.
  EXPECT_TRUE(walBytes(dir.path()) == before);
  // The counter-check: a value differing only in sign must change the bytes, which proves that the
  // comparison can notice a write.
  store->setFloat("MusicVolume", -0.25f);
  EXPECT_FALSE(walBytes(dir.path()) == before);
}

TEST(SqlitePrefsStore, ARowWhoseValueDisagreesWithItsKindIsSkippedButKept) {
  ScratchDir dir;
  // The temporary store dies at the end of this statement, so the profile is closed before rows
  // are slipped in and is free for the open below.
  openStore(dir.path())->setInt("Currency", 10);
  {
    RawDb raw(dir.file("prefs.db"));
    // Each row meets the table's constraints, as the value column has no declared type, yet breaks
    // its kind: text for an int, an integer for a float, 10000000000 where a 32-bit int ends at
    // 2147483647, and a blob for a string.
    ASSERT_EQ(raw.exec("INSERT INTO prefs VALUES ('Diamond', 'int', 'lots'), ('MasterVolume', 'float', 1), "
                       "('TotalPoints', 'int', 10000000000), ('BestScores', 'string', x'01')"),
              "");
  }
  ErrorCapture errors;
  SqlitePrefsStore::OpenReport report;
  auto store = SqlitePrefsStore::open(dir.path(), report);
  ASSERT_TRUE(store) << report.error;
  EXPECT_EQ(report.skippedRows, 4);
  EXPECT_EQ(report.notice, "");
  for (const char* key : {"'Diamond'", "'MasterVolume'", "'TotalPoints'", "'BestScores'"}) EXPECT_TRUE(errors.any(key)) << key;
  EXPECT_EQ(store->getInt("Currency"), 10);
  EXPECT_FALSE(store->hasKey("Diamond"));
  EXPECT_EQ(store->getFloat("MasterVolume", 0.75f), 0.75f);
  // Currency and the four skipped rows: opening the profile deletes nothing it cannot read.
  EXPECT_EQ(RawDb(dir.file("prefs.db")).rows("SELECT count(*) FROM prefs"), std::vector<std::string>{"5"});

  EXPECT_TRUE(store->setInt("Diamond", 4));  // the next write of the key replaces the bad row
  EXPECT_EQ(RawDb(dir.file("prefs.db")).rows("SELECT value FROM prefs WHERE key = 'Diamond'"),
            std::vector<std::string>{"4"});
}

TEST(SqlitePrefsStore, ASecondOpenOfTheSameProfileIsRefusedWhileTheFirstLives) {
  ScratchDir dir;
  auto first = openStore(dir.path());
  ASSERT_TRUE(first);
  ErrorCapture errors;
  SqlitePrefsStore::OpenReport report;
  EXPECT_FALSE(SqlitePrefsStore::open(dir.path(), report));
  EXPECT_EQ(report.error, "another game is already running on profile " + dir.path());
  EXPECT_TRUE(errors.any(report.error));
  // This is the unique_ptr's reset, which destroys the store and so frees the profile, not the
  // store's own reset(report).
  first.reset();
  EXPECT_TRUE(SqlitePrefsStore::open(dir.path(), report)) << report.error;
}

TEST(SqlitePrefsStore, AProfileFolderThatCannotBeMadeIsReported) {
  ScratchDir dir;
  // A folder cannot be made beneath a plain file, whatever rights the user running the test has.
  prefs_test::writeBytes(dir.file("plain-file"), "x");
  ErrorCapture errors;
  SqlitePrefsStore::OpenReport report;
  EXPECT_FALSE(SqlitePrefsStore::open(dir.file("plain-file/profile"), report));
  EXPECT_NE(report.error.find(dir.file("plain-file/profile")), std::string::npos) << report.error;
}

TEST(SqlitePrefsStore, AWriteTheDatabaseRefusesReturnsFalseNamingTheKey) {
  ScratchDir dir;
  auto store = openStore(dir.path());
  ASSERT_TRUE(store);
  store->setInt("Currency", 1);
  RawDb other(dir.file("prefs.db"));
  ASSERT_EQ(other.exec("BEGIN IMMEDIATE"), "");  // holds the write lock: the store gets SQLITE_BUSY
  {
    ErrorCapture errors;
    EXPECT_FALSE(store->setInt("Currency", 2));
    EXPECT_FALSE(store->setString("Name", "Ann"));
    EXPECT_TRUE(errors.any("'Currency'"));
    EXPECT_TRUE(errors.any("'Name'"));
  }
  EXPECT_EQ(store->getInt("Currency"), 1);  // memory keeps what the disk has
  EXPECT_FALSE(store->hasKey("Name"));
  // Ending the empty transaction releases the lock, and the write after it shows that the earlier
  // refusals left the store usable.
  ASSERT_EQ(other.exec("COMMIT"), "");
  EXPECT_TRUE(store->setInt("Currency", 2));
}

TEST(SqlitePrefsStore, ResetMovesTheDatabaseAsideAndStartsEmpty) {
  ScratchDir dir;
  auto store = openStore(dir.path());
  ASSERT_TRUE(store);
  store->setInt("Currency", 123);
  SqlitePrefsStore::OpenReport report;
  // The store's own reset: the same object goes on working, now empty, while the old data stays
  // readable in the file named by movedTo.
  ASSERT_TRUE(store->reset(report)) << report.error;
  EXPECT_TRUE(store->entries().empty());
  EXPECT_NE(report.notice.find(report.movedTo), std::string::npos);
  EXPECT_TRUE(report.movedTo.starts_with(dir.file("prefs.db.reset-"))) << report.movedTo;
  EXPECT_EQ(RawDb(report.movedTo).rows("SELECT key, value FROM prefs"), std::vector<std::string>{"Currency|123"});

  EXPECT_TRUE(store->setInt("Diamond", 1));
  // The old store must go first. In the assignment below the right side runs before the old
  // pointer is released, so the open would find the profile still in use.
  store.reset();
  store = openStore(dir.path());
  ASSERT_TRUE(store);
  EXPECT_FALSE(store->hasKey("Currency"));
  EXPECT_EQ(store->getInt("Diamond"), 1);
}

TEST(SqlitePrefsStore, TheWriterHandsCheckpointsToTheBackgroundThread) {
  ScratchDir dir;
  auto store = openStore(dir.path(), {.checkpointFrames = 20});
  ASSERT_TRUE(store);
  // The values all differ because writing a value the key already holds would add nothing to the
  // log.
  for (int i = 0; i < 200; ++i) store->setInt("TotalPoints", i);
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  // The checkpoint runs on another thread, so the test polls for it and gives up after five
  // seconds instead of relying on one fixed sleep.
  while (store->backgroundCheckpoints() == 0 && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  EXPECT_GT(store->backgroundCheckpoints(), 0);
}

// The database file alone, copied away from its log, holds what a quiet moment copied into it.
std::vector<std::string> rowsWithoutTheLog(const ScratchDir& dir, const std::string& sql) {
  ScratchDir copy;
  // With no prefs.db-wal beside the copy, SQLite sees just what has been checkpointed into the
  // database file.
  std::filesystem::copy_file(dir.file("prefs.db"), copy.file("prefs.db"));
  return RawDb(copy.file("prefs.db")).rows(sql);
}

TEST(SqlitePrefsStore, AQuietMomentCopiesTheLogAndTheNextWritesRewriteItFromTheTop) {
  ScratchDir dir;
  auto store = openStore(dir.path());
  ASSERT_TRUE(store);
  for (int i = 0; i < 50; ++i) store->setInt("Key" + std::to_string(i), i);
  const auto logBytes = walSize(dir.path());
  EXPECT_GT(logBytes, 0u);
  store->quietMoment();
  // All 50 rows are in the database file as soon as quietMoment returns; there is no waiting here
  // as for the background thread.
  EXPECT_EQ(rowsWithoutTheLog(dir, "SELECT count(*) FROM prefs"), std::vector<std::string>{"50"});
  for (int i = 0; i < 20; ++i) store->setInt("Key" + std::to_string(i), 100 + i);
  EXPECT_EQ(walSize(dir.path()), logBytes) << "the writes after a quiet moment must reuse the log's pages";
  store.reset();
  auto reopened = openStore(dir.path());
  ASSERT_TRUE(reopened);
  // Key0 comes from the second round of writes and Key49 from the first, so rewriting the log from
  // the top lost neither.
  EXPECT_EQ(reopened->getInt("Key0"), 100);
  EXPECT_EQ(reopened->getInt("Key49"), 49);
}

// A write that grows the log file waits while a checkpoint syncs it, so the file's space is
// reserved ahead of the log. The zeros of the reserve must read as no frames: a copy taken
// while the store is open, as a crash would leave it, holds every write.
TEST(SqlitePrefsStore, WritesFillTheReservedLogWithoutGrowingIt) {
  ScratchDir dir;
  auto store = openStore(dir.path());
  ASSERT_TRUE(store);
  // Taken before the first write, so this size is the reserve alone.
  const auto reserved = walSize(dir.path());
  EXPECT_GT(reserved, 1000u * 4096u);
  for (int i = 0; i < 300; ++i) store->setInt("Key" + std::to_string(i), i);
  for (int i = 0; i < 300; ++i) store->setInt("Key" + std::to_string(i), 1000 + i);
  EXPECT_EQ(walSize(dir.path()), reserved);
  ScratchDir copy;
  // The shared-memory index is left behind, so SQLite has to rebuild it by scanning the copied
  // log, and that scan must stop where the zeros begin.
  for (const char* name : {"prefs.db", "prefs.db-wal"}) std::filesystem::copy_file(dir.file(name), copy.file(name));
  RawDb crashed(copy.file("prefs.db"));
  // The second round stored 1000 + i for i from 0 to 299, which sums to 300000 + 44850 = 344850. A
  // lost overwrite would leave a smaller sum.
  EXPECT_EQ(crashed.rows("SELECT count(*), sum(value) FROM prefs"),
            std::vector<std::string>{"300|" + std::to_string(300 * 1000 + 299 * 300 / 2)});
}

TEST(SqlitePrefsStore, AQuietMomentGivesBackTheSpaceOfALongLog) {
  ScratchDir dir;
  auto store = openStore(dir.path(), {.checkpointFrames = 1 << 20});  // no background checkpoint in the way
  ASSERT_TRUE(store);
  // The loop runs until the log outgrows the limit. Cycling through 64 keys keeps the table small,
  // while i gives each key a new value every time, so no write is skipped as unchanged.
  for (int i = 0; walSize(dir.path()) <= SqlitePrefsStore::kKeptLogBytes; ++i) store->setInt("Key" + std::to_string(i % 64), i);
  store->quietMoment();
  EXPECT_LE(walSize(dir.path()), SqlitePrefsStore::kKeptLogBytes) << "only the reserve for the next writes stays";
  EXPECT_EQ(rowsWithoutTheLog(dir, "SELECT count(*) FROM prefs"), std::vector<std::string>{"64"});
}

}  // namespace
