// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/services/Sqlite.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <utility>

namespace bf::sql {

static_assert(kCorrupt == SQLITE_CORRUPT && kBusy == SQLITE_BUSY);

bool isDone(int code) {
  return code == SQLITE_OK || code == SQLITE_DONE || code == SQLITE_ROW;
}

bool isDamaged(int code) {
  // Extended codes carry the primary code in their low byte: 267 & 0xff is 11, SQLITE_CORRUPT.
  int primary = code & 0xff;
  return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

bool isBusy(int code) {
  int primary = code & 0xff;
  return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

Statement::Statement(sqlite3* db, const char* sqlText) {
  if (!db) {
    code_ = SQLITE_MISUSE;
    return;
  }
  code_ = sqlite3_prepare_v2(db, sqlText, -1, &stmt_, nullptr);
  if (code_ != SQLITE_OK) {
    sqlite3_finalize(stmt_);
    stmt_ = nullptr;
  }
}

Statement::~Statement() {
  sqlite3_finalize(stmt_);
}

Statement::Statement(Statement&& o) noexcept : stmt_(std::exchange(o.stmt_, nullptr)), code_(o.code_) {}

Statement& Statement::operator=(Statement&& o) noexcept {
  if (this != &o) {
    sqlite3_finalize(stmt_);
    stmt_ = std::exchange(o.stmt_, nullptr);
    code_ = o.code_;
  }
  return *this;
}

Statement& Statement::bind(int index, int64_t value) {
  if (stmt_) sqlite3_bind_int64(stmt_, index, value);
  return *this;
}

Statement& Statement::bind(int index, double value) {
  if (stmt_) sqlite3_bind_double(stmt_, index, value);
  return *this;
}

Statement& Statement::bind(int index, std::string_view text) {
  // SQLITE_TRANSIENT makes SQLite copy the text during the call, so the view need not outlive it.
  if (stmt_) sqlite3_bind_text(stmt_, index, text.data(), int(text.size()), SQLITE_TRANSIENT);
  return *this;
}

bool Statement::step() {
  if (!stmt_) return false;
  code_ = sqlite3_step(stmt_);
  return code_ == SQLITE_ROW;
}

int Statement::run() {
  while (step()) {
  }
  // Success normally ends in SQLITE_DONE rather than SQLITE_OK, so test the result with isDone().
  return code_;
}

int64_t Statement::int64At(int column) const {
  return stmt_ ? sqlite3_column_int64(stmt_, column) : 0;
}

double Statement::doubleAt(int column) const {
  return stmt_ ? sqlite3_column_double(stmt_, column) : 0.0;
}

std::string Statement::textAt(int column) const {
  if (!stmt_) return {};
  const unsigned char* t = sqlite3_column_text(stmt_, column);
  // The length is asked for after the text, so it counts the UTF-8 bytes just produced, and zero
  // bytes inside the text survive. A NULL column gives an empty string.
  return t ? std::string(reinterpret_cast<const char*>(t), size_t(sqlite3_column_bytes(stmt_, column)))
           : std::string();
}

void Statement::reset() {
  if (!stmt_) return;
  sqlite3_reset(stmt_);
  sqlite3_clear_bindings(stmt_);
}

Database::~Database() {
  close();
}

int Database::open(const std::string& path, int busyMs) {
  close();
  int code = sqlite3_open_v2(path.c_str(), &db_,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOFOLLOW, nullptr);
  if (code != SQLITE_OK) {
    openError_ = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(code);
    // SQLite says only "unable to open database file" when it refuses to follow a link.
    struct stat st {};
    if (::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode))
      openError_ =
          "it is a symbolic link, which the game does not follow: put the file itself there or remove "
          "the link";
    close();
    return code;
  }
  openError_.clear();
  sqlite3_extended_result_codes(db_, 1);
  setBusyTimeout(busyMs);
  return code;
}

void Database::setBusyTimeout(int ms) {
  if (db_) sqlite3_busy_timeout(db_, ms);
}

void Database::close() {
  // The v2 close lets statements outlive this object: SQLite frees the connection once the last of
  // them is finalized.
  if (db_) sqlite3_close_v2(db_);
  db_ = nullptr;
}

int Database::run(const char* sqlText) {
  Statement s = prepare(sqlText);
  if (!s.ok()) return s.code();
  return s.run();
}

int Database::textOf(const char* sqlText, std::string& out) {
  out.clear();
  Statement s = prepare(sqlText);
  if (!s.ok()) return s.code();
  if (!s.step()) return s.code();
  out = s.textAt(0);
  // The text is copied before stepping on, since a step invalidates the row; running to the end
  // also reports an error in a later row.
  return s.run();
}

std::string Database::errorMessage() const {
  if (db_) return sqlite3_errmsg(db_);
  return openError_.empty() ? "the database is not open" : openError_;
}

}  // namespace bf::sql
