// SPDX-License-Identifier: GPL-3.0-or-later
#include "server/SqlConnection.h"

namespace bf::server {

std::unique_ptr<SqlConnection> connectSqlite(const std::string& path);
std::unique_ptr<SqlConnection> connectPostgres(const std::string& target);

int64_t SqlRow::integer(size_t i) const {
  const auto& c = columns.at(i);
  if (!c) return 0;
  try {
    return std::stoll(*c);
  } catch (const std::exception&) {
    throw SqlError("the database gave \"" + *c + "\" where a number was expected");
  }
}

std::string SqlRow::text(size_t i) const {
  return columns.at(i).value_or(std::string());
}

bool isPostgresTarget(const std::string& target) {
  return target.rfind("postgresql://", 0) == 0 || target.rfind("postgres://", 0) == 0;
}

std::unique_ptr<SqlConnection> connect(const std::string& target) {
  return isPostgresTarget(target) ? connectPostgres(target) : connectSqlite(target);
}

}  // namespace bf::server
