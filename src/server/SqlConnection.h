// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One connection to the store's database, SQLite or PostgreSQL, behind the same small surface: a statement is
// constant SQL text written in our own code with numbered parameters ($1, $2, ...), and every value reaches
// the database as a bound parameter. Results come back as text (blobs as their bytes), which is all the store
// needs.
#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

namespace bf::server {

// A bound value: a whole number, text, or bytes (a replay).
struct Blob {
  std::string bytes;
};
using SqlValue = std::variant<int64_t, std::string, Blob>;

struct SqlRow {
  std::vector<std::optional<std::string>> columns;  // nullopt for NULL
  int64_t integer(size_t i) const;                  // 0 for NULL
  std::string text(size_t i) const;                 // "" for NULL
  bool isNull(size_t i) const { return !columns.at(i); }
};

// A failed statement or connection: the database's own message. A unique-key violation says so, so that the
// store can tell "that name is taken" from a fault.
class SqlError : public std::runtime_error {
 public:
  SqlError(const std::string& what, bool uniqueViolation = false)
      : std::runtime_error(what), uniqueViolation_(uniqueViolation) {}
  bool uniqueViolation() const { return uniqueViolation_; }

 private:
  bool uniqueViolation_;
};

enum class Dialect { Sqlite, Postgres };

class SqlConnection {
 public:
  virtual ~SqlConnection() = default;
  virtual Dialect dialect() const = 0;
  // Runs one statement; gives its rows (RETURNING rows too). Throws SqlError.
  virtual std::vector<SqlRow> query(const std::string& sql, const std::vector<SqlValue>& params = {}) = 0;
  // Runs several statements without parameters (migrations).
  virtual void script(const std::string& sql) = 0;
};

// Opens a connection: "postgresql://..." (or "postgres://...") for PostgreSQL, anything else is a SQLite
// file. Throws SqlError with the database's message.
std::unique_ptr<SqlConnection> connect(const std::string& target);
bool isPostgresTarget(const std::string& target);

}  // namespace bf::server
