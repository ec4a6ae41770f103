// SPDX-License-Identifier: GPL-3.0-or-later
#include <sqlite3.h>

#include "server/SqlConnection.h"

namespace bf::server {
namespace {

class SqliteConnection : public SqlConnection {
 public:
  explicit SqliteConnection(const std::string& path) {
    if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                        nullptr) != SQLITE_OK) {
      std::string why = db_ ? sqlite3_errmsg(db_) : "out of memory";
      sqlite3_close(db_);
      throw SqlError("the database " + path + " cannot be opened: " + why);
    }
    // Several connections (threads, worker processes) share the file: readers never wait for the writer, and
    // a writer waits for another rather than failing.
    sqlite3_busy_timeout(db_, 10000);
    script("PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL; PRAGMA foreign_keys=ON;");
  }
  ~SqliteConnection() override { sqlite3_close(db_); }

  Dialect dialect() const override { return Dialect::Sqlite; }

  std::vector<SqlRow> query(const std::string& sql, const std::vector<SqlValue>& params) override {
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(db_, sql.c_str(), int(sql.size()), &raw, nullptr) != SQLITE_OK) fail("prepare");
    std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> stmt(raw, sqlite3_finalize);
    // "$N" is a named parameter to SQLite; it is bound by its name, so a statement may use them in any order.
    for (size_t i = 0; i < params.size(); ++i) {
      const std::string name = "$" + std::to_string(i + 1);
      const int at = sqlite3_bind_parameter_index(raw, name.c_str());
      if (at == 0) continue;
      int rc = std::visit(
          [&](const auto& v) {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, int64_t>)
              return sqlite3_bind_int64(raw, at, v);
            else if constexpr (std::is_same_v<T, std::string>)
              return sqlite3_bind_text(raw, at, v.data(), int(v.size()), SQLITE_TRANSIENT);
            else
              return sqlite3_bind_blob(raw, at, v.bytes.data(), int(v.bytes.size()), SQLITE_TRANSIENT);
          },
          params[i]);
      if (rc != SQLITE_OK) fail("bind");
    }
    std::vector<SqlRow> rows;
    for (;;) {
      int rc = sqlite3_step(raw);
      if (rc == SQLITE_DONE) break;
      if (rc != SQLITE_ROW) fail("run");
      SqlRow row;
      const int n = sqlite3_column_count(raw);
      for (int c = 0; c < n; ++c) {
        if (sqlite3_column_type(raw, c) == SQLITE_NULL) {
          row.columns.emplace_back();
          continue;
        }
        const void* p = sqlite3_column_blob(raw, c);
        const int size = sqlite3_column_bytes(raw, c);
        row.columns.emplace_back(std::string(static_cast<const char*>(p), p ? size_t(size) : 0));
      }
      rows.push_back(std::move(row));
    }
    return rows;
  }

  void script(const std::string& sql) override {
    char* message = nullptr;
    if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
      std::string why = message ? message : sqlite3_errmsg(db_);
      sqlite3_free(message);
      throw SqlError("SQLite: " + why);
    }
  }

 private:
  [[noreturn]] void fail(const char* what) {
    const int code = sqlite3_extended_errcode(db_);
    throw SqlError(std::string("SQLite could not ") + what + " a statement: " + sqlite3_errmsg(db_),
                   code == SQLITE_CONSTRAINT_UNIQUE || code == SQLITE_CONSTRAINT_PRIMARYKEY);
  }
  sqlite3* db_ = nullptr;
};

}  // namespace

std::unique_ptr<SqlConnection> connectSqlite(const std::string& path) {
  return std::make_unique<SqliteConnection>(path);
}

}  // namespace bf::server
