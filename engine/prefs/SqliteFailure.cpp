/*
 * Words a failed SQLite call from three sources: the system's error number, the result code and
 * SQLite's message. The connection overload gathers them and hands them to the other, which
 * chooses. The system's reason wins where it applies, then the code's; the message follows in
 * brackets, or stands alone when neither is known.
 */
#include "engine/prefs/SqliteFailure.h"

#include <sqlite3.h>

#include <fmt/format.h>

#include <cerrno>

namespace eng {
namespace {

// The operating system's side, when it says more than SQLite's code does.
const char* fromErrno(int systemErrno) {
  switch (systemErrno) {
    case ENOSPC:
    case EDQUOT: return "the disk is full";
    case EROFS: return "the disk holding the profile is read-only";
    case EACCES:
    case EPERM: return "the game has no permission to write the profile folder";
    case EIO: return "the disk reported a read or write error";
    default: return nullptr;
  }
}

const char* fromCode(int extendedCode) {
  // The low byte is the primary code: SQLITE_IOERR_WRITE is 778, and 778 & 0xff gives 10,
  // SQLITE_IOERR.
  switch (extendedCode & 0xff) {
    case SQLITE_FULL: return "the disk is full";
    case SQLITE_READONLY: return "the profile's database is read-only";
    case SQLITE_PERM:
    case SQLITE_AUTH: return "the game has no permission to write the profile folder";
    case SQLITE_BUSY:
    case SQLITE_LOCKED: return "another program is using the profile's database";
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB: return "the profile's database is damaged";
    case SQLITE_CANTOPEN: return "the profile's database cannot be opened";
    case SQLITE_IOERR: return "the disk reported a read or write error";
    case SQLITE_NOMEM: return "the computer ran out of memory";
    default: return nullptr;
  }
}

}  // namespace

std::string describeSqliteFailure(int extendedCode, int systemErrno, const char* sqliteMessage) {
  const char* words = nullptr;
  // The error number is only meaningful for codes that come from a file operation.
  int primary = extendedCode & 0xff;
  if (primary == SQLITE_IOERR || primary == SQLITE_CANTOPEN || primary == SQLITE_FULL || primary == SQLITE_READONLY)
    words = fromErrno(systemErrno);
  // ENOSPC behind SQLITE_IOERR has already given "the disk is full"; an unlisted number falls back
  // to the code.
  if (!words) words = fromCode(extendedCode);
  std::string message = sqliteMessage && *sqliteMessage ? sqliteMessage : sqlite3_errstr(extendedCode);
  if (!words) return message;
  return fmt::format("{} ({})", words, message);
}

std::string describeSqliteFailure(sqlite3* db, int rc) {
  // Without a connection there is no error number; 0 matches no case in fromErrno, so the code
  // decides.
  if (!db) return describeSqliteFailure(rc, 0, nullptr);
  int code = sqlite3_extended_errcode(db);
  // The connection may have no error recorded although the caller holds one.
  if (code == SQLITE_OK) code = rc;
  return describeSqliteFailure(code, sqlite3_system_errno(db), sqlite3_errmsg(db));
}

}  // namespace eng
