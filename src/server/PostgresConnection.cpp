// SPDX-License-Identifier: GPL-3.0-or-later
#include <libpq-fe.h>

#include <memory>

#include "server/SqlConnection.h"

namespace bf::server {
namespace {

constexpr Oid kByteaOid = 17;

class PostgresConnection : public SqlConnection {
 public:
  explicit PostgresConnection(const std::string& target) : conn_(PQconnectdb(target.c_str())) {
    if (!conn_ || PQstatus(conn_) != CONNECTION_OK) {
      std::string why = conn_ ? PQerrorMessage(conn_) : "out of memory";
      PQfinish(conn_);
      // The target may hold a password: it is never repeated in a message.
      throw SqlError("PostgreSQL cannot be reached: " + trim(why));
    }
    PQsetNoticeProcessor(
        conn_, [](void*, const char*) {}, nullptr);
  }
  ~PostgresConnection() override { PQfinish(conn_); }

  Dialect dialect() const override { return Dialect::Postgres; }

  std::vector<SqlRow> query(const std::string& sql, const std::vector<SqlValue>& params) override {
    reconnectIfLost();
    std::vector<std::string> text(params.size());
    std::vector<const char*> values(params.size());
    std::vector<int> lengths(params.size()), formats(params.size());
    for (size_t i = 0; i < params.size(); ++i) {
      if (auto* n = std::get_if<int64_t>(&params[i])) {
        text[i] = std::to_string(*n);
      } else if (auto* s = std::get_if<std::string>(&params[i])) {
        text[i] = *s;
      } else {
        text[i] = std::get<Blob>(params[i]).bytes;
        formats[i] = 1;  // bytes as they are
      }
      values[i] = text[i].data();
      lengths[i] = int(text[i].size());
    }
    std::unique_ptr<PGresult, void (*)(PGresult*)> res(
        PQexecParams(conn_, sql.c_str(), int(params.size()), nullptr, values.data(), lengths.data(),
                     formats.data(), 0),
        PQclear);
    check(res.get());
    std::vector<SqlRow> rows;
    const int n = PQntuples(res.get()), cols = PQnfields(res.get());
    rows.reserve(size_t(n));
    for (int r = 0; r < n; ++r) {
      SqlRow row;
      for (int c = 0; c < cols; ++c) {
        if (PQgetisnull(res.get(), r, c)) {
          row.columns.emplace_back();
          continue;
        }
        const char* v = PQgetvalue(res.get(), r, c);
        if (PQftype(res.get(), c) == kByteaOid) {
          size_t size = 0;
          unsigned char* bytes = PQunescapeBytea(reinterpret_cast<const unsigned char*>(v), &size);
          if (!bytes) throw SqlError("PostgreSQL: a stored replay cannot be read back");
          row.columns.emplace_back(std::string(reinterpret_cast<char*>(bytes), size));
          PQfreemem(bytes);
        } else {
          row.columns.emplace_back(std::string(v, size_t(PQgetlength(res.get(), r, c))));
        }
      }
      rows.push_back(std::move(row));
    }
    return rows;
  }

  void script(const std::string& sql) override {
    reconnectIfLost();
    std::unique_ptr<PGresult, void (*)(PGresult*)> res(PQexec(conn_, sql.c_str()), PQclear);
    check(res.get());
  }

 private:
  // A database restarted or a connection dropped: the next statement connects again rather than every later
  // one failing (the one that met the drop has failed already, and said so).
  void reconnectIfLost() {
    if (PQstatus(conn_) == CONNECTION_BAD) PQreset(conn_);
  }
  static std::string trim(std::string s) {
    while (!s.empty() && (s.back() == '\n' || s.back() == ' ')) s.pop_back();
    return s;
  }
  void check(PGresult* res) {
    const auto status = PQresultStatus(res);
    if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK) return;
    const char* state = res ? PQresultErrorField(res, PG_DIAG_SQLSTATE) : nullptr;
    throw SqlError("PostgreSQL: " + trim(PQerrorMessage(conn_)), state && std::string(state) == "23505");
  }
  PGconn* conn_;
};

}  // namespace

std::unique_ptr<SqlConnection> connectPostgres(const std::string& target) {
  return std::make_unique<PostgresConnection>(target);
}

}  // namespace bf::server
