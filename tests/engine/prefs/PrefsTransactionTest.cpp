// Writes that belong together are stored together or not at all, in memory as on disk, and a
// refusal says why in words.
#include <sqlite3.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cmath>
#include <limits>

#include "engine/core/PrefsBatch.h"
#include "engine/prefs/PrefsTestSupport.h"
#include "engine/prefs/SqliteFailure.h"
#include "engine/prefs/SqlitePrefsStore.h"

namespace {

using eng::PrefEntry;
using eng::PrefValue;
using eng::SqlitePrefsStore;
using prefs_test::ErrorCapture;
using prefs_test::RawDb;
using prefs_test::ScratchDir;

std::unique_ptr<SqlitePrefsStore> openStore(const std::string& dir) {
  SqlitePrefsStore::OpenReport report;
  auto store = SqlitePrefsStore::open(dir, report);
  EXPECT_TRUE(store) << report.error;
  return store;
}

std::vector<std::string> diskRows(const ScratchDir& dir) {
  return RawDb(dir.file("prefs.db")).rows("SELECT key, kind, value FROM prefs ORDER BY key");
}

TEST(PrefsTransaction, ABatchIsStoredWholeAndAKeyListedTwiceKeepsItsLastValueAndKind) {
  ScratchDir dir;
  {
    auto store = openStore(dir.path());
    ASSERT_TRUE(store);
    store->setInt("Currency", 100);
    eng::PrefsBatch batch(*store);
    batch.setInt("Currency", 50).setInt("CarOwned", 1).setInt("Mixed", 3).setString("Mixed", "three");
    EXPECT_EQ(batch.getInt("Currency"), 50);     // the batch reads its own writes
    EXPECT_EQ(store->getInt("Currency"), 100);   // the store sees none before the commit
    EXPECT_EQ(batch.getInt("Mixed", -1), -1);    // its last value is a string now
    EXPECT_TRUE(batch.commit());
    EXPECT_TRUE(batch.empty());
    EXPECT_EQ(store->getInt("Currency"), 50);
    EXPECT_EQ(store->getString("Mixed"), "three");
  }
  EXPECT_EQ(diskRows(dir), (std::vector<std::string>{"CarOwned|int|1", "Currency|int|50", "Mixed|string|three"}));
}

// Each case makes one write of the batch or its commit fail; neither memory nor disk may keep
// any part of it, and the store names the reason.
TEST(PrefsTransaction, ARefusedBatchLeavesMemoryAndDiskAsTheyWere) {
  struct Case {
    const char* what;
    bool lockHeldElsewhere;
    float volume;
    const char* reasonPart;
  } cases[] = {
      {"a NaN, which the table refuses, as the last write", false, std::nanf(""), "NOT NULL"},
      {"another program holding the write lock", true, 0.5f, "another program"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchDir dir;
    auto store = openStore(dir.path());
    ASSERT_TRUE(store);
    store->setInt("Currency", 100);
    const auto before = diskRows(dir);
    RawDb other(dir.file("prefs.db"));
    if (c.lockHeldElsewhere) {
      ASSERT_EQ(other.exec("BEGIN IMMEDIATE"), "");
    }
    ErrorCapture errors;
    const int failuresBefore = store->failedWrites();
    std::vector<PrefEntry> writes = {
        {"Currency", PrefValue(std::int32_t(40))}, {"CarOwned", PrefValue(std::int32_t(1))}, {"Volume", PrefValue(c.volume)}};
    EXPECT_FALSE(store->writeAll(writes));
    EXPECT_EQ(store->getInt("Currency"), 100);
    EXPECT_FALSE(store->hasKey("CarOwned"));
    EXPECT_FALSE(store->hasKey("Volume"));
    EXPECT_EQ(store->failedWrites(), failuresBefore + 1);
    EXPECT_NE(store->lastFailure().find(c.reasonPart), std::string::npos) << store->lastFailure();
    if (c.lockHeldElsewhere) {
      ASSERT_EQ(other.exec("COMMIT"), "");
    }
    EXPECT_EQ(diskRows(dir), before);
    // The store is still usable: nothing was left half-open.
    EXPECT_TRUE(store->writeAll(std::vector<PrefEntry>{{"Currency", PrefValue(std::int32_t(41))},
                                                       {"CarOwned", PrefValue(std::int32_t(1))}}));
    EXPECT_EQ(diskRows(dir), (std::vector<std::string>{"CarOwned|int|1", "Currency|int|41"}));
  }
}

TEST(PrefsTransaction, TheMemoryStoreRefusesABatchWhole) {
  eng::MemoryPrefsStore store;
  store.setInt("Currency", 5);
  store.setRefuseWrites(true);
  eng::PrefsBatch batch(store);
  batch.setInt("Currency", 6).setInt("CarOwned", 1);
  EXPECT_FALSE(batch.commit());
  EXPECT_EQ(store.getInt("Currency"), 5);
  EXPECT_FALSE(store.hasKey("CarOwned"));
  EXPECT_EQ(store.failedWrites(), 1);
  EXPECT_FALSE(store.lastFailure().empty());
}

// The words a player reads for the failures a profile meets; the operating system's error
// number wins over SQLite's vaguer code ("disk I/O error" is all SQLite says of a full disk
// met while growing its shared-memory file).
TEST(PrefsTransaction, FailuresAreToldInWords) {
  struct Case {
    int code, systemErrno;
    const char* expected;
  } cases[] = {
      {SQLITE_FULL, 0, "the disk is full"},
      {SQLITE_IOERR_SHMSIZE, ENOSPC, "the disk is full"},
      {SQLITE_IOERR_WRITE, ENOSPC, "the disk is full"},
      {SQLITE_IOERR_WRITE, EDQUOT, "the disk is full"},
      {SQLITE_READONLY, 0, "read-only"},
      {SQLITE_CANTOPEN, EROFS, "read-only"},
      {SQLITE_CANTOPEN, EACCES, "no permission"},
      {SQLITE_IOERR_FSYNC, EIO, "read or write error"},
      {SQLITE_BUSY, 0, "another program"},
  };
  for (const Case& c : cases) {
    std::string words = eng::describeSqliteFailure(c.code, c.systemErrno, "disk I/O error");
    EXPECT_NE(words.find(c.expected), std::string::npos) << c.code << "/" << c.systemErrno << ": " << words;
    EXPECT_NE(words.find("disk I/O error"), std::string::npos) << "SQLite's own words stay, for the log";
  }
}

}  // namespace

namespace {

// Every warning line logged while it lives.
class WarningCapture {
 public:
  WarningCapture() {
    eng::log::setEchoToStderr(false);
    id_ = eng::log::addSink([this](eng::log::Level level, std::string_view line) {
      if (level == eng::log::Level::Warning) lines.emplace_back(line);
    });
  }
  ~WarningCapture() {
    eng::log::removeSink(id_);
    eng::log::setEchoToStderr(true);
  }
  int count(std::string_view part) const {
    int n = 0;
    for (auto& line : lines) n += line.find(part) != std::string::npos;
    return n;
  }
  std::vector<std::string> lines;

 private:
  int id_;
};

// A stored value the game cannot use reads as the default, and its key is named once however
// often it is read (components read keys every frame).
TEST(PrefsBadValues, AWrongKindOrOutOfRangeValueReadsAsTheDefaultAndIsNamedOnce) {
  eng::MemoryPrefsStore store;
  store.setString("Currency", "lots");
  store.setFloat("MasterVolume", 7.5f);
  store.setFloat("MusicVolume", std::nanf(""));
  store.setInt("ControllerType", 9);
  store.setInt("Diamond", 4);
  WarningCapture warnings;
  for (int frame = 0; frame < 3; ++frame) {
    EXPECT_EQ(store.getInt("Currency", 10000), 10000);
    EXPECT_EQ(store.getFloat("MasterVolume", 1.0f, 0.0f, 1.0f), 1.0f);
    EXPECT_EQ(store.getFloat("MusicVolume", 1.0f, 0.0f, 1.0f), 1.0f);
    EXPECT_EQ(store.getInt("ControllerType", 0, 0, 3), 0);
    EXPECT_EQ(store.getString("Diamond", "x"), "x");
    EXPECT_EQ(store.getInt("Diamond", 0, 0, 10), 4);
  }
  for (const char* key : {"'Currency'", "'MasterVolume'", "'MusicVolume'", "'ControllerType'", "'Diamond'"})
    EXPECT_EQ(warnings.count(key), 1) << key;
  EXPECT_EQ(warnings.lines.size(), 5u);
  EXPECT_EQ(warnings.count("holds a string where an int is read"), 1);
  EXPECT_EQ(warnings.count("outside 0 to 1"), 2);
  EXPECT_EQ(store.getInt("Absent", 3), 3);
  EXPECT_EQ(warnings.lines.size(), 5u) << "an absent key is normal";
}

}  // namespace
