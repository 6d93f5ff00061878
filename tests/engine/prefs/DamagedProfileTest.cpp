// A prefs.db the store cannot trust is moved aside untouched, the player is told where it went,
// and the game goes on with a fresh profile.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <regex>

#include "engine/prefs/PrefsTestSupport.h"
#include "engine/prefs/SqlitePrefsStore.h"

namespace {

using eng::SqlitePrefsStore;
using prefs_test::ErrorCapture;
using prefs_test::RawDb;
using prefs_test::ScratchDir;

// A real profile of a few pages, closed cleanly so that everything is in prefs.db itself.
void writeRealProfile(const std::string& dir) {
  SqlitePrefsStore::OpenReport report;
  auto store = SqlitePrefsStore::open(dir, report);
  ASSERT_TRUE(store) << report.error;
  // At least 300 * 40 = 12000 bytes of values plus about 1700 of keys, enough to pass the 12288
  // bytes that the DamagedPages case needs. The store closes when it goes out of scope here.
  for (int i = 0; i < 300; ++i) store->setString("Key" + std::to_string(i), std::string(40, char('a' + i % 26)));
}

struct DamageCase {
  // Also becomes the end of the test's name, so it must be unique and hold only letters, digits or
  // underscores.
  const char* name;
  std::function<void(const std::string& dir)> make;  // leaves a bad DIR/prefs.db (and maybe more)
};

const DamageCase kDamageCases[] = {
    {"NotADatabase",
     [](const std::string& dir) {
       prefs_test::writeBytes(dir + "/prefs.db", std::string(3000, 'x') + "Currency=10000\n");
       // The log has to move along with its database, which the test checks below.
       prefs_test::writeBytes(dir + "/prefs.db-wal", "a log that goes with it");
     }},
    {"DamagedPages",
     [](const std::string& dir) {
       writeRealProfile(dir);
       std::string bytes = prefs_test::readBytes(dir + "/prefs.db");
       ASSERT_GT(bytes.size(), 3 * 4096u);
       // Page 1, with the SQLite header and the schema, stays intact, so the file still looks like
       // a database from its start. The size check above keeps these writes inside the string.
       for (std::size_t i = 4096; i < 3 * 4096; ++i) bytes[i] = char(0xA5 ^ i);  // pages 2 and 3
       prefs_test::writeBytes(dir + "/prefs.db", bytes);
     }},
    {"OtherTablesOnly",
     [](const std::string& dir) {
       // A sound SQLite file, but with no prefs table in it.
       ASSERT_EQ(RawDb(dir + "/prefs.db").exec("CREATE TABLE scores(name TEXT, points INT); "
                                              "INSERT INTO scores VALUES ('Ann', 10)"),
                 "");
     }},
    {"PrefsTableOfAnotherShape",
     [](const std::string& dir) {
       // The table has the expected name but other columns, so finding the name alone is not
       // enough to accept the file.
       ASSERT_EQ(RawDb(dir + "/prefs.db").exec("CREATE TABLE prefs(key TEXT PRIMARY KEY, value); "
                                              "INSERT INTO prefs VALUES ('Currency', 10)"),
                 "");
     }},
};

class DamagedProfile : public testing::TestWithParam<DamageCase> {};

TEST_P(DamagedProfile, IsMovedAsideIntactAndAFreshProfileStarts) {
  ScratchDir dir;
  GetParam().make(dir.path());
  // A failed ASSERT inside a make function only returns from that function; this stops the test as
  // well.
  ASSERT_FALSE(HasFatalFailure());
  // Read before the store opens, because opening moves these files away.
  const std::string original = prefs_test::readBytes(dir.file("prefs.db"));
  const bool hadLog = std::filesystem::exists(dir.file("prefs.db-wal"));
  const std::string originalLog = prefs_test::readBytes(dir.file("prefs.db-wal"));

  // Must exist before open() runs, to catch the error logged there.
  ErrorCapture errors;
  SqlitePrefsStore::OpenReport report;
  auto store = SqlitePrefsStore::open(dir.path(), report);
  ASSERT_TRUE(store) << report.error;

  EXPECT_TRUE(std::regex_match(report.movedTo, std::regex(".*/prefs\\.db\\.damaged-[0-9]{8}-[0-9]{6}")))
      << report.movedTo;
  EXPECT_NE(report.notice.find(report.movedTo), std::string::npos) << report.notice;
  EXPECT_NE(report.notice.find("fresh profile"), std::string::npos) << report.notice;
  EXPECT_TRUE(errors.any(report.notice));
  EXPECT_EQ(prefs_test::readBytes(report.movedTo), original);
  if (hadLog) {
    // SQLite looks for a log under the database's name plus "-wal", so the moved pair still
    // belongs together.
    EXPECT_EQ(prefs_test::readBytes(report.movedTo + "-wal"), originalLog);
  }

  EXPECT_TRUE(store->entries().empty());
  EXPECT_TRUE(store->setInt("Currency", 10000));
  // Closed first: in the assignment below open() runs before the old store is released, and the
  // profile would be opened while still in use.
  store.reset();
  store = SqlitePrefsStore::open(dir.path(), report);
  ASSERT_TRUE(store) << report.error;
  // The report is the one filled by the first open, so this also shows that a good open clears the
  // old notice.
  EXPECT_EQ(report.notice, "");
  EXPECT_EQ(store->getInt("Currency"), 10000);
}

INSTANTIATE_TEST_SUITE_P(Cases, DamagedProfile, testing::ValuesIn(kDamageCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DamagedProfileTwice, TheSecondMoveDoesNotOverwriteTheFirst) {
  ScratchDir dir;
  SqlitePrefsStore::OpenReport first, second;
  ErrorCapture errors;
  prefs_test::writeBytes(dir.file("prefs.db"), std::string(600, '1'));
  // The returned store is a temporary that is gone after this statement, so the fresh profile is
  // closed before prefs.db is overwritten again.
  ASSERT_TRUE(SqlitePrefsStore::open(dir.path(), first)) << first.error;
  prefs_test::writeBytes(dir.file("prefs.db"), std::string(600, '2'));
  ASSERT_TRUE(SqlitePrefsStore::open(dir.path(), second)) << second.error;
  // Two moves in quick succession still need separate names; the different fill characters then
  // show which file is which.
  ASSERT_NE(first.movedTo, second.movedTo);
  EXPECT_EQ(prefs_test::readBytes(first.movedTo), std::string(600, '1'));
  EXPECT_EQ(prefs_test::readBytes(second.movedTo), std::string(600, '2'));
}

}  // namespace
