#pragma once
// SQLite's failures told in words a player can act on. SQLite's own message for a full disk
// met while growing a file is often just "disk I/O error"; the operating system's error number
// behind it says what really happened.
#include <string>

struct sqlite3;

namespace eng {

// What went wrong for the result code rc of the last call on db, e.g. "the disk is full" or
// "the profile folder is read-only", followed by SQLite's own message in brackets.
std::string describeSqliteFailure(sqlite3* db, int rc);
// The same from the parts, for tests and for codes met without a connection.
std::string describeSqliteFailure(int extendedCode, int systemErrno, const char* sqliteMessage);

}  // namespace eng
