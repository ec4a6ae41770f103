// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A thin owner of one SQLite connection and its prepared statements. Every value reaches SQL as a bound
// parameter: SQL text is only ever a constant written in our own code.
#include <cstdint>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace bf::sql {

// SQLite result codes that callers tell apart.
inline constexpr int kCorrupt = 11;  // the content of the file is malformed
inline constexpr int kBusy = 5;      // another connection holds the file
bool isDone(int code);               // the statement ran to the end (or the call succeeded)
bool isDamaged(int code);            // the file is not a database, or its content is malformed
bool isBusy(int code);               // another connection holds a lock the call needed

class Statement {
 public:
  Statement() = default;
  Statement(sqlite3* db, const char* sqlText);
  ~Statement();
  Statement(Statement&& o) noexcept;
  Statement& operator=(Statement&& o) noexcept;
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  // False when the text did not prepare (code() says why).
  bool ok() const { return stmt_ != nullptr; }
  int code() const { return code_; }

  // Parameters are numbered from 1, as in "?1".
  Statement& bind(int index, int64_t value);
  Statement& bind(int index, double value);
  Statement& bind(int index, std::string_view text);

  // Runs to the next row: true when a row is ready to read; false when done or failed (code() tells which).
  bool step();
  // Runs to the end, ignoring rows; returns the final code.
  int run();
  int64_t int64At(int column) const;
  double doubleAt(int column) const;
  std::string textAt(int column) const;
  // Ready to bind and run again; bindings are cleared.
  void reset();

 private:
  sqlite3_stmt* stmt_ = nullptr;
  int code_ = 0;
};

class Database {
 public:
  Database() = default;
  ~Database();
  Database(const Database&) = delete;
  Database& operator=(const Database&) = delete;

  // Opens or creates the file (":memory:" for a database in memory only); returns the SQLite code. A call
  // that finds the file locked by another connection waits up to `busyMs` milliseconds for it, then fails as
  // busy.
  int open(const std::string& path, int busyMs);
  void setBusyTimeout(int ms);
  void close();
  bool isOpen() const { return db_ != nullptr; }

  Statement prepare(const char* sqlText) { return Statement(db_, sqlText); }
  // Prepares and runs a statement without parameters to its end; returns the final code.
  int run(const char* sqlText);
  // Runs a statement without parameters and puts the first column of its first row in `out` (empty with no
  // row); returns the final code.
  int textOf(const char* sqlText, std::string& out);
  // What the last failed call said.
  std::string errorMessage() const;

 private:
  sqlite3* db_ = nullptr;
  std::string openError_;
};

}  // namespace bf::sql
