// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The databases a server test runs on: a SQLite file in a temporary folder, or a fresh database of the
// throwaway PostgreSQL cluster that CTest starts (tools/pg-test.sh, the fixture "postgres"). Without
// PostgreSQL installed, the PostgreSQL cases skip.
#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <string>

#include <unistd.h>

#include "EngineFixture.h"
#include "server/SqlConnection.h"

namespace bf::server::test {

// The cluster's URL, or "" when none runs.
inline std::string postgresClusterUrl() {
  std::ifstream in(BITFALL_TEST_PG_URL_FILE);
  std::string url;
  std::getline(in, url);
  return url;
}

// A new, empty database of the cluster for one test.
inline std::string freshPostgres() {
  static std::atomic<int> made{0};
  const std::string cluster = postgresClusterUrl();
  const std::string name = "t" + std::to_string(getpid()) + "_" + std::to_string(++made);
  connect(cluster)->query("CREATE DATABASE " + name);  // a name of our own making, never outside input
  return "postgresql:///" + name + cluster.substr(cluster.find('?'));
}

enum class Db { Sqlite, Postgres };
inline std::string dbName(const testing::TestParamInfo<Db>& i) {
  return i.param == Db::Sqlite ? "Sqlite" : "Postgres";
}

// A fresh database of the kind the test is for: its target (a file in `dir`, or a URL).
inline std::string freshTarget(Db kind, const bf::test::TempDir& dir) {
  if (kind == Db::Sqlite) return dir.str() + "/store.db";
  return freshPostgres();
}

#define BF_SKIP_WITHOUT_POSTGRES(kind)                                                                \
  if ((kind) == ::bf::server::test::Db::Postgres && ::bf::server::test::postgresClusterUrl().empty()) \
  GTEST_SKIP() << "no PostgreSQL cluster runs (tools/pg-test.sh found no PostgreSQL)"

}  // namespace bf::server::test
